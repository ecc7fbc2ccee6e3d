// Sorting the rows by the selected column and reordering the columns by heading. Both
// work out the new order first and then move the grid once; the undo record keeps the
// order itself, so undoing always puts back exactly what stood where.
#include <string>
#include <string_view>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "document/SortOrder.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "util/Globals.h"

void ListWin::SortA(bool textOrder) { SortRows(textOrder, true); }
void ListWin::SortD(bool textOrder) { SortRows(textOrder, false); }

void ListWin::SortRows(bool textOrder, bool ascending) {
  int32_t c = SelectedColumn();
  if (c < 0) {
    pCautionDlg1(this, kSelectColumn, "");
    return;
  }
  // A text still in the editor belongs to its row before the rows move.
  UnselectCell(false);
  int32_t rows = ListBox1->ListCount();
  std::vector<int32_t> order;
  const std::vector<std::string_view> texts = ListBox1->ColumnViews(c);
  if (textOrder) {
    order = TextRowOrder(texts, ascending);
  } else {
    std::vector<double> keys(rows);
    // The texts lie wherever their rows do; asking for those a little ahead early keeps
    // the pass from waiting on each in turn.
    constexpr int32_t kAhead = 16;
    for (int32_t r = 0; r < rows; ++r) {
      if (r + kAhead < rows) __builtin_prefetch(texts[r + kAhead].data());
      keys[r] = NumericSortKey(texts[r]);
    }
    order = NumericRowOrder(keys, ascending);
  }
  yyAddUndo(kUndoSortRows, UndoSortRows{c, ascending, textOrder, SortTagRowSet(order)}.Payload());
  pSort = textOrder;
  ApplyRowOrder(c, order);
  ListBox1->SetColumnSortDirection(c, ascending ? 1 : -1);
  wChanged(true);
}

std::string ListWin::SortTagRowSet(const std::vector<int32_t>& order) { return JoinOrder(order); }

void ListWin::ApplyRowOrder(int32_t column, const std::vector<int32_t>& order) {
  if (order.size() < 2) return;
  // The order is complete, so the rows move once, straight to their places.
  ListBox1->SetColumnSortDirection(column, 1);
  ListBox1->ReorderRows(order);
}

bool ListWin::ListBox1_CompareRows(int32_t row1, int32_t row2, int32_t column, int32_t& result) {
  if (pSort) return false;
  double a = NumericSortKey(ListBox1->CellView(row1, column));
  double b = NumericSortKey(ListBox1->CellView(row2, column));
  result = a < b ? -1 : a > b ? 1 : 0;
  return true;
}

void ListWin::SortTagRow(int32_t column, const std::string& orderText) {
  std::vector<int32_t> order;
  ListBox1->myHeadingIndex = column;
  pSort = false;
  if (!ParseOrder(orderText, ListBox1->ListCount(), order)) return;
  // The row now at position k stood at position order[k] before the sort.
  std::vector<int32_t> back(order.size());
  for (size_t k = 0; k < order.size(); ++k) back[order[k]] = static_cast<int32_t>(k);
  ApplyRowOrder(column, back);
}

void ListWin::SortCol(bool ascending, bool numeric) {
  int32_t n = DocColumnCount();
  std::vector<std::string> headings(n);
  for (int32_t i = 0; i < n; ++i) headings[i] = ListBox1->Heading(i);
  std::vector<int32_t> order;
  if (!HeadingOrder(headings, ascending, numeric, order)) return;
  // The edited cell's text goes into its own column before the columns move.
  UnselectCell(false);
  yyAddUndo(kUndoSortCols, UndoSortCols{ascending, numeric, SortTagColSet(order)}.Payload());
  ListBox1->SortColumn(n - 1, order);
  head->DrawCanvas();
  SetDone();
}

std::string ListWin::SortTagColSet(const std::vector<int32_t>& order) { return JoinOrder(order); }

void ListWin::SortTagCol(const std::string& orderText) {
  std::vector<int32_t> order;
  int32_t n = DocColumnCount();
  if (!ParseOrder(orderText, n, order) || n < 2) return;
  ListBox1->SortColumnR(n - 1, order);
  head->DrawCanvas();
  SetDone();
}
