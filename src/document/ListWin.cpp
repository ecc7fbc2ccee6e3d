/*
 * Builds and sets up one document window, and links its menu items to its handlers. The
 * constructor creates the controls and registers the handlers, while InitApp fills the window
 * later: it creates the settings object, resets undo, values, settings and grid, then either
 * imports text or reads the document, and finally prepares the toolbar. Menu commands other than
 * those that act on the editor's own text run inside a TypedTextScope. The toolbar is re-enabled
 * after every command. SwapCutPaste decides whether Ctrl+X and Ctrl+V reach this window's items or
 * the standard ones.
 */
#include "document/ListWin.h"

#include <optional>
#include <set>
#include <string_view>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "controls/ListBoxEx.h"
#include "controls/CanvasHeader.h"
#include "history/ListWinUndo.h"
#include "settings/ListWinExec.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/ScrollBar.h"
#include "platform/Toolbar.h"
#include "storage/ListDocumentReader.h"
#include "util/Caution.h"

// The window is shown before any document is loaded, because the creator sets pIdxPath and the
// other properties and only then calls InitApp.
ListWin::ListWin() : fw::Window(fw::WindowKind::Document) {
  SetTitle("名称未設定");
  BuildControls();
  AddMenuHandlers();
  Show();
}

ListWin::~ListWin() = default;

bool ListWin::InitApp() {
  // The settings object reaches the grid, the header and the window through these plain pointers,
  // all owned by this window alongside it.
  pLw = std::make_unique<ListWinExec>();
  pLw->ListBoxS = ListBox1.get();
  pLw->pHead = head.get();
  pLw->pListWin = this;
  InitUndo();
  InitVal();
  InitPref();
  InitList();
  // A text import wins when both a path and pImport are set; LoadFileText has already told the
  // user when it fails.
  if (!pIdxPath.empty() && pImport) {
    if (!LoadFileText()) return false;
  } else if (!pIdxPath.empty()) {
    std::string why;
    if (!LoadFile(why)) {
      // An empty reason from LoadFile falls back to the generic cannot-open message.
      if (why.empty()) why = ListDocumentErrorMessage(ListDocumentError::CannotOpen);
      gCautionDlg1(nullptr, why, "");
      return false;
    }
    // The window's saved resources are applied only after a successful document read, never after
    // an import.
    LoadFileRscs();
  }
  InitToolbarStat();
  InitClass();
  // Removing line feeds changed the document without a log record, so the saved state stays out of
  // Undo's reach until the next save.
  if (pLF) {
    pCautionDlg1(this, "改行コード（LF）を検出したので、削除しました。", "");
    ChangedUnrecorded();
  }
  return true;
}

// In each pair only one item is visible and owns the shortcut, so a shortcut is never held by two
// items at once.
void ListWin::SwapCutPaste(bool windowActive) {
  fw::MenuBar& bar = MenuBar1();
  const struct {
    const char* standard;
    const char* own;
    const char* shortcut;
  } pairs[] = {{"EditCut", "EditCut2", "Ctrl+X"}, {"EditPaste", "EditPaste2", "Ctrl+V"}};
  for (const auto& p : pairs) {
    fw::MenuItem* standard = bar.Item(p.standard);
    fw::MenuItem* own = bar.Item(p.own);
    standard->Visible = !windowActive;
    standard->Shortcut = windowActive ? "" : p.shortcut;
    own->Visible = windowActive;
    own->Shortcut = windowActive ? p.shortcut : "";
  }
  // The free block paste: the Alt key is read when the paste runs.
  bar.Item("EditPaste2")->AltShortcut = windowActive ? "Ctrl+Alt+V" : "";
  bar.Changed();
}

void ListWin::AddMenuHandlers() {
  const struct {
    const char* name;
    bool (ListWin::*handler)();
  } handlers[] = {
      {"TableAddCol", &ListWin::TableAddCol_Action},
      {"TableAddRow", &ListWin::TableAddRow_Action},
      {"TableDelRow", &ListWin::TableDelRow_Action},
      {"TableDelCol", &ListWin::TableDelCol_Action},
      {"TableInsCol", &ListWin::TableInsCol_Action},
      {"TableInsRow", &ListWin::TableInsRow_Action},
      {"TableDelAll", &ListWin::TableDelAll_Action},
      {"TableGenCol", &ListWin::TableGenCol_Action},
      {"TableGenRow", &ListWin::TableGenRow_Action},
      {"OpSetCol", &ListWin::OpSetCol_Action},
      {"OpSortA", &ListWin::OpSortA_Action},
      {"OpSortD", &ListWin::OpSortD_Action},
      {"OpAutoIns", &ListWin::OpAutoIns_Action},
      {"TableDelAllRow", &ListWin::TableDelAllRow_Action},
      {"FileClose", &ListWin::FileClose_Action},
      {"FileSave", &ListWin::FileSave_Action},
      {"FileSaveAs", &ListWin::FileSaveAs_Action},
      {"FilePrint", &ListWin::FilePrint_Action},
      {"OpClrCol", &ListWin::OpClrCol_Action},
      {"OpClrAll", &ListWin::OpClrAll_Action},
      {"OpSetDoc", &ListWin::OpSetDoc_Action},
      {"OpFind", &ListWin::OpFind_Action},
      {"OpFindNext", &ListWin::OpFindNext_Action},
      {"FileExport", &ListWin::FileExport_Action},
      {"OpSortAn", &ListWin::OpSortAn_Action},
      {"OpSortDn", &ListWin::OpSortDn_Action},
      {"EditCopy", &ListWin::EditCopy_Action},
      {"EditClear", &ListWin::EditClear_Action},
      {"OpCalc", &ListWin::OpCalc_Action},
      {"OpResetColW", &ListWin::OpResetColW_Action},
      {"OpSortColAn", &ListWin::OpSortColAn_Action},
      {"OpSortColA", &ListWin::OpSortColA_Action},
      {"OpSortColD", &ListWin::OpSortColD_Action},
      {"OpSortColDn", &ListWin::OpSortColDn_Action},
      {"EditPaste2", &ListWin::EditPaste2_Action},
      {"WinBringAllFront", &ListWin::WinBringAllFront_Action},
      {"WinCollapse", &ListWin::WinCollapse_Action},
      {"WinZoom", &ListWin::WinZoom_Action},
      {"ViewAppear", &ListWin::ViewAppear_Action},
      {"EditUndo", &ListWin::EditUndo_Action},
      {"EditRedo", &ListWin::EditRedo_Action},
      {"EditCut2", &ListWin::EditCut2_Action},
  };
  // These work on the editor's own text and its history, which the typed-text scope
  // would otherwise take for the cell's.
  const std::set<std::string_view> editorOwn = {"EditUndo", "EditRedo", "EditCut2", "EditPaste2", "EditClear"};
  // The toolbar follows whatever a menu command did to the grid.
  for (const auto& h : handlers) {
    // Each lambda captures the member-function pointer and whether the command is editor-own; only
    // the other commands get a TypedTextScope.
    AddMenuHandler(h.name, [this, fn = h.handler, own = editorOwn.contains(h.name)] {
      std::optional<TypedTextScope> typed;
      if (!own) typed.emplace(*this);
      const bool handled = (this->*fn)();
      // Ending the scope here puts the command's result back into the open editor before the
      // toolbar reads the state.
      typed.reset();
      EnableToolbarItems();
      return handled;
    });
  }
}

bool ListWin::FileClose_Action() {
  // The item counts as handled even when the close question cancels the close.
  TryClose();
  return true;
}

// The clipboard's commands.
bool ListWin::FilePrint_Action() {
  PrintFile();
  return false;
}
// Each clipboard item returns whatever its EditMenu function reports.
bool ListWin::EditCopy_Action() { return EditMenuCopy(); }
bool ListWin::EditClear_Action() { return EditMenuClear(); }
bool ListWin::EditPaste2_Action() { return EditMenuPaste(); }
bool ListWin::EditCut2_Action() { return EditMenuCut(); }
