#pragma once
// The application object: one per process, reached everywhere through App(). It owns
// the Window-menu counters, the add-on count, the toolbar table and order, and the
// recent-files list. Its methods live in the file of the concern they serve:
//   App.cpp             start-up sequence, quit, About and home page items
//   MenuHandlers.cpp    the application's menu handlers and their registration
//   MenuEnabling.cpp    the application's menu enabling
//   OpenDocuments.cpp   new and stored documents, the head check, the start-up action
//   WindowRegistry.cpp  the window registry and the Window menu
//   RecentFiles.cpp     the recent-files list, its submenu and its file
// and, for the services of other subsystems, in prefs/, toolbar/, transfer/, print/.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/AtomicFile.h"
#include "toolbar/ToolbarItem.h"

class ListWin;
class Window1;
namespace fw { struct ShellResult; }

// One entry of the recent-files list.
struct RecentEntry {
  std::string Path;    // the document's absolute path, as stored in the file "recent"
  std::string Name;    // the document's name without its extension
  std::string Suffix;  // "" or " -- " and the name of the folder holding the file
  std::string Caption() const { return Name + Suffix; }
};

class App : public fw::Application {
 public:
  App();
  ~App() override;

  int32_t pWcnt = 0;   // Window-menu slots used since the menu was last emptied
  int32_t pWEcnt = 0;  // document windows open
  int32_t pAcnt = 0;   // add-on items in the Add-on menu
  std::vector<ToolbarItem> pToolbarItem;  // indexed by item id, built at start-up
  std::vector<int32_t> pToolbarOrder = std::vector<int32_t>(10, 0);
  std::vector<RecentEntry> pRecentDict;  // newest first

  // Events.
  void Event_Open() override;
  void Event_Close() override;
  void Event_NewDocument() override;
  void Event_OpenDocument(const std::string& path) override;
  void Event_EnableMenuItems() override;

  // Menu handlers (registered by ApplicationAddMenuHandlers).
  bool AppleAbout_Action();
  bool EditPref_Action();
  bool FileNew_Action();
  bool FileOpen_Action();
  bool AppleHome_Action();
  bool WinDoc_Action(int32_t index);
  bool FilePageSetup_Action();
  bool FileQuit_Action();
  bool EditKey_Action();
  bool AddonName_Action(int32_t index);
  bool FileImport_Action();
  bool AddonInfo_Action();
  bool ViewCustomize_Action();
  bool HelpReadme_Action();
  bool FileRecentItem_Action(int32_t index);
  bool FileRecentClear_Action();

  // Start-up and quit.
  void InitApp();
  void InitVal();
  int32_t GetOSver();
  void RegisterMyHelpBook();
  void CloseApp();

  // Documents.
  void GenWinOpen();
  void GenWinDoc(const std::string& path);
  int32_t ChkWinOpenS(const std::string& path);
  void GenWinDoc2S(const std::string& path);
  bool GenWinDoc2SHead(const std::string& path);

  // Window registry and Window menu.
  void MenuAddDoc(const std::string& title, int32_t kind);
  void MenuDelDoc(int32_t slot);
  void MenuCheckDoc(int32_t slot);
  void MenuRenameDoc(int32_t slot, const std::string& title);
  int32_t MenuCurrentNo();
  // The document the Window menu checks (the one the user works in), or null.
  ListWin* MenuCurrentDoc();

  // Recent files.
  void MenuAddRecent(const std::string& path, const std::string& name);
  void OpenRecent();
  void OpenRecent2();
  void SaveRecent();
  void MenuClearRecent();

  // Preferences, colours and key assignments (prefs/).
  void InitColor();
  void InitColorTxt();
  void InitPref();
  void OpenPref();
  void OpenPrefDefault();
  void SavePref();
  void InitShortCut();
  void OpenShortCut();
  void SaveShortCut();
  void ShowPrefDlg();
  void ShowShortCutDlg();
  std::string ShowShortCutDlgDecode(int32_t index);

  // Toolbar (toolbar/).
  void InitToolbarItem();
  void InitToolbarOrder();
  void OpenToolbarItem();
  void SaveToolbarItem();
  void ShowToolbarCustomDlg();

  // Text import and add-ons (transfer/).
  void InitPlugins();
  // An add-on's information line from its query's result, or the fallback line when the
  // query failed or was not run (a folder add-on).
  std::string InitPluginsInfo(const fw::FolderItem& item, const fw::ShellResult* query);
  void Plugins(int32_t index);
  void ShowAddonInfo();
  void ShowImportDlg();
  void PluginsImport(int32_t index);
  void PluginsImportExec(int32_t index, int32_t separator, bool head, const std::string& encoding,
                         bool cutD, bool cutZ, bool bsc);
  // Imports the add-on's output, saved in `output`, and removes it.
  void PluginsImportOut(int32_t index, const fw::FolderItem& output, int32_t separator, bool head,
                        bool cutD, bool cutZ, bool bsc, const std::string& inputName);
  void ShowImportDlgTxt(int32_t separatorCode, bool head, const std::string& encoding, bool cutD, bool cutZ,
                        bool bsc, bool withFileDialog, const std::string& fileName);
  // One "100" per column of the widest line, joined by ","; "" when the file has no
  // column or cannot be read (why then says so). Counted by the rule of importMode.
  std::string ShowImportDlgTxtHR(const std::string& path, int32_t separatorCode, const std::string& encoding,
                                 bool bsc, int32_t importMode, fw::FileResult& why);

  // Printing (print/).
  void SetupPrinter();

  // Help, home page and about box.
  void GenAboutPanel();
  void ConnectHP();

  // The default window, made by the start-up routine; shown exactly while no document
  // window is open. A start that opens documents shows it only once they were tried and
  // none opened: a window shown for a moment and gone would take the keyboard as the
  // program starts.
  void CreateDefaultWindow(bool documentsToCome = false);
  Window1* DefaultWindow() const { return window1_.get(); }
  void DefaultWindowFollowDocuments();

 private:
  std::unique_ptr<Window1> window1_;
};

// The application object.
class App& App();

// Registers the application's sixteen menu handlers; start-up calls it once.
void ApplicationAddMenuHandlers();
