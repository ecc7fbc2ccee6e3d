// Column operations of the grid: every per-column array, the headings, the widths and
// the cells move together, so the arrays always describe the columns they stand beside.
#include <algorithm>
#include <numeric>

#include "controls/ColumnFields.h"
#include "controls/ListBoxEx.h"
#include "storage/ColumnInfoWord.h"
#include "util/FieldEscape.h"

namespace {
template <typename T>
void GatherInto(std::vector<T>& values, const std::vector<int>& order) {
  std::vector<T> old(values.begin(), values.end());
  for (size_t k = 0; k < order.size() && k < values.size(); ++k) values[k] = old[order[k]];
}

bool IsPermutation(int last, const std::vector<int>& order) {
  if (last < 0 || static_cast<int>(order.size()) < last + 1) return false;
  std::vector<bool> seen(last + 1, false);
  for (int k = 0; k <= last; ++k) {
    int v = order[k];
    if (v < 0 || v > last || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}
}  // namespace

void ListBoxEx::SetWidthsText() {
  std::string text;
  for (int i = 0; i < ColumnCount(); ++i) {
    if (i > 0) text += ",";
    text += std::to_string(i < static_cast<int>(ColumnWidth.size()) ? ColumnWidth[i] : 0);
  }
  SetColumnWidths(text);
}

void ListBoxEx::SetDefaultEntries(int c) {
  ColumnWidth[c] = ColumnWidthDefault;
  tAlign[c] = 0;
  tAlignOff[c] = 0;
  tAlignOffA[c] = false;
  tColors[c] = Color{};
  myBold[c] = myItalic[c] = myUnderline[c] = false;
  myCellKind[c] = 0;
}

void ListBoxEx::ReadSettings(int c, const std::string& settings) {
  auto f = SplitColumnFields(settings);
  // Held within what a document can store, as its reader does: a damaged settings line
  // (an undo snapshot's) must not take the grid's arithmetic past what an int holds.
  ColumnWidth[c] = std::clamp(ColumnFieldInt(ColumnField(f, 1)), 0, kColumnWidthMax);
  const int align = ColumnFieldInt(ColumnField(f, 2));
  tAlign[c] = align >= 0 && align <= 3 ? align : 0;
  tAlignOff[c] = std::clamp(ColumnFieldInt(ColumnField(f, 3)), 0, 63);
  tAlignOffA[c] = ColumnFieldBool(ColumnField(f, 4));
  tColors[c] = Color{ColumnFieldInt(ColumnField(f, 5)), ColumnFieldInt(ColumnField(f, 6)),
                         ColumnFieldInt(ColumnField(f, 7))};
  myBold[c] = ColumnFieldBool(ColumnField(f, 8));
  myItalic[c] = ColumnFieldBool(ColumnField(f, 9));
  myUnderline[c] = ColumnFieldBool(ColumnField(f, 10));
  myCellKind[c] = ColumnFieldInt(ColumnField(f, 11));
  SetHeading(c, UnescapeValue(ColumnField(f, 12)));
}

void ListBoxEx::FillCells(int c, const std::string& cells) {
  auto values = SplitColumnFields(cells);
  bool checkBox = myCellKind[c] == 1;
  for (int r = 0; r < ListCount(); ++r) {
    std::string_view value = ColumnField(values, r + 1);
    if (checkBox) SetCellCheck(r, c, ColumnFieldBool(value));
    else if (HasEscapes(value)) SetCell(r, c, UnescapeValue(value));
    else SetCell(r, c, value);
  }
}

void ListBoxEx::AddColumn(const std::string& settings, const std::string& cells) {
  SetColumnCount(ColumnCount() + 1);
  AppendColumnEntry(settings, cells);
}

void ListBoxEx::AddColumn0(const std::string& settings, const std::string& cells) {
  SetColumnCount(1);
  AppendColumnEntry(settings, cells);
}

void ListBoxEx::AppendColumnEntry(const std::string& settings, const std::string& cells) {
  RedimArrays(ListCount() - 1, static_cast<int>(ColumnWidth.size()));
  int entry = static_cast<int>(ColumnWidth.size()) - 1;
  if (settings.empty()) SetDefaultEntries(entry);
  else ReadSettings(entry, settings);
  SetWidthsText();
  CalcColWidth();
  ResetScroll();
  if (!cells.empty()) FillCells(ColumnCount() - 1, cells);
}

void ListBoxEx::InsertColumn(int column, const std::string& settings, const std::string& cells) {
  SetColumnCount(ColumnCount() + 1);
  int last = ColumnCount() - 1;
  RedimArrays(ListCount() - 1, last);
  // The new, empty last column rotates into place; every column from `column` on moves
  // one right with its cells, checks, attributes and heading (not yet its width).
  RotateColumnCells(last, column);
  auto rotateRight = [&](auto& values) {
    std::rotate(values.begin() + column, values.begin() + last, values.begin() + last + 1);
  };
  rotateRight(myBold);
  rotateRight(myItalic);
  rotateRight(myUnderline);
  rotateRight(myCellKind);
  rotateRight(tColors);
  rotateRight(tAlign);
  rotateRight(tAlignOff);
  rotateRight(tAlignOffA);
  for (int j = last; j > column; --j) SetHeading(j, Heading(j - 1));

  int savedWidth = ColumnWidth[column];
  int w;
  if (settings.empty()) {
    SetDefaultEntries(column);
    w = ColumnWidthDefault;
    SetHeading(column, std::to_string(column));
  } else {
    ReadSettings(column, settings);
    w = ColumnWidth[column];
  }
  ColumnWidth[column] = savedWidth;
  if (!cells.empty()) FillCells(column, cells);
  ColumnWidth.insert(ColumnWidth.begin() + column, w);
  ColumnWidth.pop_back();
  totWidth += w;
  SetWidthsText();
  ResetScroll();
}

void ListBoxEx::SetColumnPrefs(int column, const std::string& settings, const std::string& cells) {
  ReadSettings(column, settings);
  SetWidthsText();
  CalcColWidth();
  ResetScroll();
  if (cells.empty()) {
    bool checkBox = myCellKind[column] == 1;
    for (int r = 0; r < ListCount(); ++r) {
      if (checkBox) SetCellCheck(r, column, false);
      else SetCell(r, column, "");
    }
  } else {
    FillCells(column, cells);
  }
}

void ListBoxEx::RemoveColumn(int column) {
  int n = ColumnCount();
  int last = n - 1;
  int w = ColumnWidth[column];
  ColumnWidth.erase(ColumnWidth.begin() + column);
  if (column < last) {
    RotateColumnCells(column, last);
    auto eraseAt = [&](auto& values) { values.erase(values.begin() + column); };
    eraseAt(myBold);
    eraseAt(myItalic);
    eraseAt(myUnderline);
    eraseAt(myCellKind);
    eraseAt(tColors);
    eraseAt(tAlign);
    eraseAt(tAlignOff);
    eraseAt(tAlignOffA);
    for (int j = column; j < last; ++j) SetHeading(j, Heading(j + 1));
  }
  // The cells of the last column go with it.
  SetColumnCount(n - 1);
  RedimArrays(ListCount() - 1, n - 2);
  SetWidthsText();
  totWidth -= w;
  ResetScroll();
  // No command may act on a column that is gone: a selection past the last column is
  // dropped rather than left pointing beyond the grid.
  if (myHeadingIndex >= ColumnCount()) myHeadingIndex = -1;
}

void ListBoxEx::GatherColumns(const std::vector<int>& order) {
  PermuteColumnCells(order);
  GatherInto(myBold, order);
  GatherInto(myItalic, order);
  GatherInto(myUnderline, order);
  GatherInto(myCellKind, order);
  GatherInto(tColors, order);
  GatherInto(tAlign, order);
  GatherInto(tAlignOff, order);
  GatherInto(tAlignOffA, order);
  GatherInto(ColumnWidth, order);
  std::vector<std::string> headings(order.size());
  for (size_t k = 0; k < order.size(); ++k) headings[k] = Heading(order[k]);
  for (size_t k = 0; k < order.size(); ++k) SetHeading(static_cast<int>(k), headings[k]);
}

void ListBoxEx::MoveColumnDown(int source, int target) {
  // Column c takes the contents of column c + 1, for c from source to target - 1.
  std::vector<int> order(ColumnCount());
  std::iota(order.begin(), order.end(), 0);
  for (int c = source; c < target; ++c) order[c] = c + 1;
  GatherColumns(order);
}

void ListBoxEx::MoveColumnUp(int source, int target) {
  std::vector<int> order(ColumnCount());
  std::iota(order.begin(), order.end(), 0);
  for (int c = source; c > target; --c) order[c] = c - 1;
  GatherColumns(order);
}

void ListBoxEx::MoveColumn(int source, int target) {
  // A rotation of the columns between source and target, done in one pass over the rows.
  std::vector<int> order(ColumnCount());
  std::iota(order.begin(), order.end(), 0);
  if (source < target)
    std::rotate(order.begin() + source, order.begin() + source + 1, order.begin() + target + 1);
  else if (target < source)
    std::rotate(order.begin() + target, order.begin() + source, order.begin() + source + 1);
  if (source != target) GatherColumns(order);
  SetWidthsText();
}

void ListBoxEx::SortColumn(int last, const std::vector<int>& order) {
  // Anything but a permutation of all the columns would lose a column; it is refused.
  if (last != ColumnCount() - 1 || !IsPermutation(last, order)) return;
  GatherColumns(std::vector<int>(order.begin(), order.begin() + last + 1));
  SetWidthsText();
}

void ListBoxEx::SortColumnR(int last, const std::vector<int>& order) {
  if (last != ColumnCount() - 1 || !IsPermutation(last, order)) return;
  std::vector<int> inverse(last + 1);
  for (int k = 0; k <= last; ++k) inverse[order[k]] = k;
  GatherColumns(inverse);
  SetWidthsText();
}
