// The window's side of the shared menu bar: activation and deactivation with the Cut
// and Paste swap, the enabling pass for the document items, and the menu handlers that
// carry a command out here or pass it on to one operation.
#include <string>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "document/MenusEnabling.h"
#include "platform/Canvas.h"
#include "platform/KeyCodes.h"
#include "platform/ListBox.h"
#include "platform/System.h"
#include "util/Globals.h"

namespace {

// WinZoom_Action shows this with kZoomMainScreenWhy whenever the system reports other than one
// screen, then zooms anyway: the zoomed bounds always come from the main screen's available area,
// whichever screen the window is on.
const char* const kZoomMainScreen = "拡大にはメインスクリーンのサイズが適用されます。";
const char* const kZoomMainScreenWhy =
    "サブスクリーンに表示していてサイズが異なる場合は、ウィンドウ左上の拡大ボタンを使って下さい。";
// The ViewAppear item names what choosing it will do, so while the toolbar is shown it reads
// kHideToolbar; both Event_EnableMenuItems and ViewAppear_Action set it.
const char* const kShowToolbar = "ツールバーを表示";
const char* const kHideToolbar = "ツールバーを隠す";
// Space the window's title bar, and the toolbar when shown, take above its content.
constexpr int kZoomTopWithToolbar = 77;
// WinZoom_Action adds this to the screen's top and takes it from its height: with the toolbar
// shown on an available area of top 0 and height 900, the window gets top 77 and height 823.
constexpr int kZoomTopWithoutToolbar = 22;

}  // namespace

// The cell editor is reopened only for a focused cell that focus_ marks for it, and never while a
// block is shown or in a checkbox column (CellKind 1), which has no editor; the kept caret is then
// dropped, so it is not applied again.
void ListWin::Event_Activate() {
  App().MenuCheckDoc(pNo);
  int32_t row = focus_.PosCellRow(), col = focus_.PosCellCol();
  if (focus_.EditCellActivate() && row >= 0 && col >= 0 && !block_.Shown() && CellKind(col) != 1) {
    ListBox1->EditCell(row, col);
    if (fw::CellEditor* editor = ListBox1->ActiveCell()) {
      editor->SetSelStart(focus_.CellSst());
      editor->SetSelLength(focus_.CellSlen());
      editor->SetAlignment(SetCellAlign(col));
    }
    focus_.SetEditCell(true);
    focus_.DropKeptCaret();
  }
  // Paired with SwapCutPaste(false) in Event_Deactivate, so the swap holds only while this window
  // is active.
  SwapCutPaste(true);
  pActive = true;
  // Canvas1_Paint picks its shades from pActive, so the refresh follows the change of pActive.
  Canvas1->Refresh();
}

void ListWin::Event_Deactivate() {
  int32_t row = focus_.PosCellRow(), col = focus_.PosCellCol();
  fw::CellEditor* editor = ListBox1->ActiveCell();
  // The editor's selection start and length are kept in focus_ only for an open editor on a text
  // cell with no block shown and Option not held; in every other case any kept caret is dropped.
  if (row >= 0 && col >= 0 && !block_.Shown() && CellKind(col) != 1 && !fw::Keyboard::AsyncOptionKey() && editor) {
    focus_.KeepCaret(editor->SelStart(), editor->SelLength());
  } else {
    focus_.DropKeptCaret();
  }
  SwapCutPaste(false);
  ListBox1->xDrawMode = -1;
  pActive = false;
  Canvas1->Refresh();
}

// The pass only ever sets items to enabled, and names with no item in the bar are skipped; Paste
// counts as available only while a cell is being edited.
void ListWin::Event_EnableMenuItems() {
  fw::MenuBar& bar = MenuBar1();
  DocMenuState state;
  state.hasColumns = head->Column;
  state.headingIndex = ListBox1->myHeadingIndex;
  state.columnCount = ListBox1->ColumnCount();
  state.rowCount = ListBox1->ListCount();
  state.checkboxColumn = state.headingIndex >= 0 && CellKind(state.headingIndex) == 1;
  state.highlight = block_.Shown();
  state.editCell = focus_.EditCell();
  state.editorHasSelection = EditMenuCutX();
  state.clipboardHasText = focus_.EditCell() && EditMenuPasteX();
  state.findNext = gFindNext;
  for (const std::string& name : EnabledDocItems(state))
    if (fw::MenuItem* item = bar.Item(name)) item->Enabled = true;

  EnableUndoRedoItems();
  if (fw::MenuItem* item = bar.Item("ViewAppear")) item->Text = ToolbarShown() ? kHideToolbar : kShowToolbar;
  bar.Changed();
  EnableToolbarItems();
}

// False when no editor is open, and for an editor whose selection is empty.
bool ListWin::EditMenuCutX() {
  fw::CellEditor* editor = ListBox1->ActiveCell();
  return editor && editor->SelLength() > 0;
}

// ---- Handlers that pass the command on.

bool ListWin::TableAddCol_Action() {
  ListAddCol("", "");
  EnableToolbarItems();
  return false;
}
bool ListWin::TableGenCol_Action() {
  ListGenCol();
  EnableToolbarItems();
  return false;
}
bool ListWin::TableInsCol_Action() { ListInsCol("", ""); return false; }
bool ListWin::TableDelCol_Action() { ListRemoveCol(); return false; }
bool ListWin::TableAddRow_Action() { ListAddRow(""); return false; }
bool ListWin::TableGenRow_Action() { ListGenRow(); return false; }
bool ListWin::TableInsRow_Action() { ListInsRow(""); return false; }
bool ListWin::TableDelRow_Action() { ListRemoveRow(); return false; }
bool ListWin::TableDelAllRow_Action() { ListDelAllRow(); return false; }
bool ListWin::TableDelAll_Action() { ListDelAll(); return false; }
bool ListWin::OpSortColA_Action() { SortCol(true, false); return false; }
bool ListWin::OpSortColAn_Action() { SortCol(true, true); return false; }
bool ListWin::OpSortColD_Action() { SortCol(false, false); return false; }
bool ListWin::OpSortColDn_Action() { SortCol(false, true); return false; }
bool ListWin::OpResetColW_Action() { ResetColWidth(); return false; }
bool ListWin::OpSortA_Action() { SortA(true); return false; }
bool ListWin::OpSortAn_Action() { SortA(false); return false; }
bool ListWin::OpSortD_Action() { SortD(true); return false; }
bool ListWin::OpSortDn_Action() { SortD(false); return false; }
bool ListWin::OpClrCol_Action() { ListClearCol(); return false; }
bool ListWin::OpClrAll_Action() { ListClearAll(); return false; }

// ---- Handlers carried out here.

bool ListWin::ViewAppear_Action() {
  // The text is chosen from the state before the toggle: a toolbar that was shown is now hidden,
  // so the item reads kShowToolbar.
  bool shown = ToolbarShown();
  SetToolbarShown(!shown);
  if (fw::MenuItem* item = MenuBar1().Item("ViewAppear")) item->Text = shown ? kShowToolbar : kHideToolbar;
  MenuBar1().Changed();
  return true;
}

bool ListWin::WinCollapse_Action() {
  Minimize();
  return true;
}

// Null entries and this window itself are skipped in the loop; showing this one last puts it in
// front.
bool ListWin::WinBringAllFront_Action() {
  // Every open document window comes forward, as the program comes to the front: a
  // minimised one stays where it is. This one ends in front, as it was.
  for (const std::shared_ptr<ListWin>& w : gIwinS)
    if (w && w.get() != this && !w->IsClosed() && !w->Minimized()) w->Show();
  Show();
  return true;
}

// Zoom toggles: when pZoom is set, the saved bounds come back and the flag clears; otherwise the
// current bounds are saved first, then the window fills the main screen below the title-bar space.
bool ListWin::WinZoom_Action() {
  if (pZoom) {
    SetBounds(pZoomX, pZoomY, pZoomW, pZoomH);
    pZoom = false;
    return false;
  }
  if (fw::ScreenCount() != 1) pCautionDlg1(this, kZoomMainScreen, kZoomMainScreenWhy);
  pZoomX = Left();
  pZoomY = Top();
  pZoomW = Width();
  pZoomH = Height();
  int t = ToolbarShown() ? kZoomTopWithToolbar : kZoomTopWithoutToolbar;
  fw::ScreenRect screen = fw::MainScreenAvailable();
  SetBounds(screen.Left, screen.Top + t, screen.Width, screen.Height - t);
  pZoom = true;
  return false;
}
