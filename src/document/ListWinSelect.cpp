// The highlighted block, whole-row and whole-column selection, and the column under a
// horizontal position.
#include "controls/ListBoxEx.h"
#include "document/GridGeometry.h"
#include "document/ListWin.h"
#include "platform/Controls.h"
#include "platform/ScrollBar.h"

void ListWin::SetHighLight(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
  const CellBlock b = BlockBetween(row1, col1, row2, col2);
  pHighStRow = b.firstRow;
  pHighStCol = b.firstCol;
  pHighEdRow = b.lastRow;
  pHighEdCol = b.lastCol;
  ListBox1Refresh(-1, -1, 0, 0);
  DmyField->SetFocus();
  if (pHighStCol == pHighEdCol && CellKind(pHighStCol) == 1) pMultiCheck = pHighStCol;
}

void ListWin::SelRowCol(const std::string& which) {
  ListBoxEx& grid = *ListBox1;
  DmyField->SetFocus();
  if (which == "row") {
    pHighStRow = pHighEdRow = pRow;
    pHighStCol = 0;
    pHighEdCol = grid.ColumnCount() - 1;
  } else {
    pHighStRow = 0;
    pHighEdRow = grid.ListCount() - 1;
    pHighStCol = pHighEdCol = pColumn;
  }
  pHighLight = true;
  grid.xHighLight = 1;
  ListBox1Refresh(-1, -1, 0, 0);
  grid.SetListIndex(-1);
  pRCsel = true;
}

int32_t ListWin::GetListColNo(int32_t x) {
  const ListBoxEx& grid = *ListBox1;
  return ColumnAtX(x, grid.hScroll ? grid.hScroll->Value() : 0, grid.ColumnWidth);
}
