// The pointer over the grid: the status line, the pointer shape over link cells, a press
// outside the cells, and the grid's contextual menu.
#include <numeric>

#include "controls/ListBoxEx.h"
#include "document/GridGeometry.h"
#include "document/ListWin.h"
#include "platform/Controls.h"
#include "platform/Cursor.h"
#include "platform/KeyCodes.h"
#include "platform/Menu.h"
#include "platform/ScrollBar.h"
#include "settings/ListWinExec.h"

namespace {

// The cell under the pointer at (x, y), 1-based as the status line shows it; -1, -1
// outside the cells. Rows are found where the grid draws them, each at its own height.
struct PointedCell {
  int32_t row = -1, column = -1;
};
PointedCell CellUnderPointer(const ListBoxEx& grid, int32_t x, int32_t y, int32_t scrollX) {
  const int32_t row = grid.RowFromY(y);
  if (row < 0 || x > grid.totWidth) return {};
  return {row + 1, PointerColumn(x + scrollX, grid.ColumnWidth)};
}

}  // namespace

bool ListWin::ListBox1_MouseDown(int32_t x, int32_t y) {
  ListBoxEx& grid = *ListBox1;
  if (focus_.EditCell() && fw::Keyboard::IsContextualClick()) {
    fw::MenuItem& root = ContextualMenu1.Root();
    while (root.Count() > 0) root.Remove(root.Child(0));
    // The link item opens the cell under the pointer, which is what the user pointed at.
    const PointedCell under = CellUnderPointer(grid, x, y, hscrollbar->Value());
    focus_.SetLink(under.row - 1, under.column - 1);
    if (under.column >= 1 && CellKind(under.column - 1) == 2) ContextualMenu1.AddItem("アクセス");
    ContextualMenu1.AddItem("行を選択");
    ContextualMenu1.AddItem("列を選択");
    if (fw::MenuItem* chosen = ContextualMenu1.Popup()) ContextualMenu1_Action(chosen->Text);
  }
  const int64_t W = std::accumulate(grid.ColumnWidth.begin(), grid.ColumnWidth.end(), int64_t{0});
  if (x > W || grid.RowFromY(y) < 0) UnselectCell(true);
  return false;
}

void ListWin::ListBox1_MouseMove(int32_t x, int32_t y) {
  ListBoxEx& grid = *ListBox1;
  if (grid.ColumnWidth.empty()) return;
  const PointedCell under = CellUnderPointer(grid, x, y, hscrollbar->Value());
  const int32_t row = under.row, column = under.column;
  if (row < 0) fw::ApplyCursor(grid.Peer(), fw::MouseCursor::Arrow);
  if (row != focus_.PosY() || column != focus_.PosX()) {
    StaticText1->SetText(StatusText(column, row, pRCinfo));
    if (row != -1) {
      const bool finger = CellKind(column - 1) == 2 && !grid.CellView(row - 1, column - 1).empty() &&
                          fw::Keyboard::AsyncOptionKey();
      fw::ApplyCursor(grid.Peer(), finger ? fw::MouseCursor::PointingFinger : fw::MouseCursor::Arrow);
    }
  }
  focus_.PointAt(row, column);
}

void ListWin::ListBox1_MouseExit() {
  StaticText1->SetText(StatusText(-1, -1, pRCinfo));
  // The pointer is outside the cells: back over the cell it left, the status line names
  // that cell again.
  focus_.PointAt(-1, -1);
}

void ListWin::ContextualMenu1_Action(const std::string& item) {
  TypedTextScope typed(*this);
  if (item == "列設定...") {
    ShowColPrefDlg();
  } else if (item == "自動挿入...") {
    ShowAutoInsDlg();
  } else if (item == "列の値を合計") {
    pLw->Calc(block_.Shown(), block_.StRow(), block_.EdRow(), block_.StCol(), block_.EdCol());
  } else if (item == "昇順にソート") {
    SortA(true);
  } else if (item == "昇順にソート（数値）") {
    SortA(false);
  } else if (item == "降順にソート") {
    SortD(true);
  } else if (item == "降順にソート（数値）") {
    SortD(false);
  } else if (item == "全てチェックする") {
    CheckAllCell(true);
  } else if (item == "全てクリアする") {
    CheckAllCell(false);
  } else if (item == "行を選択") {
    SelRowCol("row");
  } else if (item == "列を選択") {
    SelRowCol("col");
  } else if (item == "アクセス") {
    if (focus_.LinkRow() >= 0 && focus_.LinkCol() >= 0) ExecInetAction(focus_.LinkRow(), focus_.LinkCol());
  }
}
