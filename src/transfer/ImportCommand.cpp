// The text import command: the options dialog in the shape of the rule in force, the
// Open dialog, the column count, and the new untitled window.
#include <memory>

#include "app/App.h"
#include "document/ListWin.h"
#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "transfer/ListWinImport.h"
#include "transfer/TextImport.h"
#include "transfer/TextImportReader.h"
#include "util/Caution.h"
#include "util/FileNames.h"
#include "util/FileTypes.h"
#include "util/Globals.h"

namespace {

constexpr const char* kNoColumns = "列のないデータは開けません。";
constexpr const char* kCannotOpen = "ファイルを開けませんでした。";

// The document folder of the preferences, or the home folder when it names none.
std::string ImportStartFolder() {
  // An empty preference, a missing path, or a path naming a file all fall back to the home folder.
  const fw::FolderItem folder(gPrefS[19]);
  if (!gPrefS[19].empty() && folder.Exists() && folder.Directory()) return folder.AbsolutePath();
  return fw::SpecialFolder::Home().AbsolutePath();
}

// Returns the chosen path. ShowImportDlgTxt takes an empty result as a cancel.
std::string AskForTextFile() {
  fw::FileDialog dialog(fw::FileDialogKind::Open);
  dialog.Title = "開く";
  dialog.Filter = {FileTypes::pTextFile};
  dialog.FilterCaption = "テキストファイル";
  dialog.InitialFolder = ImportStartFolder();
  fw::Modal::Run(dialog);
  return dialog.Result;
}

}  // namespace

// Puts the file's display name in corner brackets, followed by the reason text carried in the
// result. LoadFileText also reports its read failures through this.
void ShowImportFailure(const std::string& path, const fw::FileResult& why) {
  gCautionDlg1(nullptr, kCannotOpen, "「" + fw::FolderItem(path).DisplayName() + "」" + why.message);
}

// Reads the file once and turns the column count into the width list, then registers a new ListWin
// in gIwinS and gIcntS before InitApp. Each of these failures returns null after a caution: a
// failed read, zero columns, or a failed setup. The read rows travel in settings.pRead, so
// LoadFileText takes them over instead of reading the file a second time.
std::shared_ptr<ListWin> ImportTextIntoNewWindow(const std::string& path, TextImportSettings settings) {
  // One pass counts the columns and makes the rows, which the new window takes over.
  auto read = std::make_shared<ImportedRows>(ReadImportRows(path, settings));
  if (!read->result) {
    ShowImportFailure(path, read->result);
    return nullptr;
  }
  // ImportWidthList gives "" for a zero count, which is how a file without columns is caught here.
  // Example: 3 columns become "100,100,100".
  settings.pImportHeadString = ImportWidthList(read->columns);
  if (settings.pImportHeadString.empty()) {
    gCautionDlg1(nullptr, kNoColumns, "");
    return nullptr;
  }
  settings.pRead = std::move(read);
  auto window = std::make_shared<ListWin>();
  // The window is registered before InitApp. The rollback below relies on it still being the last
  // entry.
  gIwinS.push_back(window);
  ++gIcntS;
  window->pNo = App().pWcnt;
  window->pIdxPath = fw::FolderItem(path).AbsolutePath();
  window->pImport = true;
  window->pImportSettings = std::make_shared<TextImportSettings>(std::move(settings));
  // A window that could not be set up leaves nothing behind.
  if (!window->InitApp()) {
    window->Close();
    // Pops and decrements only while this window is still last in gIwinS. Otherwise the list and
    // count are left as they are.
    if (gIwinS.back() == window) {
      gIwinS.pop_back();
      --gIcntS;
    }
    return nullptr;
  }
  window->SetTitle(gExtractBody(fw::FolderItem(path).DisplayName()));
  App().MenuAddDoc(window->Title(), 1);
  return window;
}

void App::ShowImportDlg() {
  class ListWinImport& dialog = ListWinImport();
  // gPref[12] == 1 selects the new rule, the same test NewRule applies to pImportMode.
  if (gPref[12] == 1) dialog.ShowNewRuleShape();
  else dialog.ShowOldRuleShape();
  dialog.ShowModal();
  if (dialog.pReturn) {
    // This path always shows the file dialog, so the empty file name is never used.
    ShowImportDlgTxt(dialog.SeparatorCode(), dialog.CheckBox1.Value(), dialog.PopupMenu1.Text(),
                     dialog.CheckBox2.Value(), dialog.CheckBox3.Value(), dialog.CheckBox4.Value(), true, "");
  }
  dialog.Close();
}

void App::ShowImportDlgTxt(int32_t separatorCode, bool head, const std::string& encoding, bool cutD, bool cutZ,
                           bool bsc, bool withFileDialog, const std::string& fileName) {
  std::string path;
  if (withFileDialog) {
    path = AskForTextFile();
    if (path.empty()) return;
  } else {
    path = fw::SpecialFolder::Preferences().Child(gPrefName).Child(fileName).AbsolutePath();
  }
  TextImportSettings settings;
  settings.pImportSep = separatorCode;
  settings.pImportHead = head;
  settings.pEnc = encoding;
  settings.pCutD = cutD;
  settings.pCutZ = cutZ;
  settings.pBsc = bsc;
  // A file taken from the preferences folder is always read under the old rule (0). A file the
  // user picks follows gPref[12].
  settings.pImportMode = withFileDialog ? gPref[12] : 0;
  ImportTextIntoNewWindow(path, std::move(settings));
}

// Counts columns without opening a window. It returns the width list, or "" when why reports a
// failure. The heading, quote and zero options keep their TextImportSettings defaults. Example: a
// count of 2 returns "100,100".
std::string App::ShowImportDlgTxtHR(const std::string& path, int32_t separatorCode, const std::string& encoding,
                                    bool bsc, int32_t importMode, fw::FileResult& why) {
  TextImportSettings settings;
  settings.pImportSep = separatorCode;
  settings.pEnc = encoding;
  settings.pBsc = bsc;
  settings.pImportMode = importMode;
  const int32_t count = CountImportColumns(path, settings, why);
  return why ? ImportWidthList(count) : std::string();
}
