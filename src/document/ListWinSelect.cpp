// The highlighted block, whole-row and whole-column selection, and the column under a
// horizontal position.
#include "controls/ListBoxEx.h"
#include "document/GridGeometry.h"
#include "document/ListWin.h"
#include "platform/Controls.h"
#include "platform/ScrollBar.h"

// Focus goes to the hidden field so that keys still reach xCellKeyDown with no editor open. A
// block that is one checkbox column gives focus_ that column for checking several cells at once.
void ListWin::SetHighLight(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
  block_.Set(row1, col1, row2, col2);
  ListBox1Refresh(-1, -1, 0, 0);
  DmyField->SetFocus();
  if (block_.IsOneColumn() && CellKind(block_.StCol()) == 1) focus_.SetMultiCheck(block_.StCol());
}

// Any value other than "row" selects the column.
void ListWin::SelRowCol(const std::string& which) {
  ListBoxEx& grid = *ListBox1;
  DmyField->SetFocus();
  if (which == "row") {
    block_.SetRow(focus_.Row(), grid.ColumnCount());
  } else {
    block_.SetColumn(focus_.Column(), grid.ListCount());
  }
  grid.xHighLight = 1;
  ListBox1Refresh(-1, -1, 0, 0);
  grid.SetListIndex(-1);
  block_.Picked();
}

// A grid with no scroll bar attached counts as scrolled to 0.
int32_t ListWin::GetListColNo(int32_t x) {
  const ListBoxEx& grid = *ListBox1;
  return ColumnAtX(x, grid.hScroll ? grid.hScroll->Value() : 0, grid.ColumnWidth);
}
