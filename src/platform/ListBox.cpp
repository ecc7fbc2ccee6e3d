/*
 * Keeps a grid of rows with per-column headings, widths, sort directions and attributes, and draws
 * it through a ListBoxView peer. Per-cell formats override the column's attributes; `overrides_`
 * counts them so that attribute lookups skip the rows while none exist, and `ownHeights_` counts
 * rows with a height of their own so that geometry stays a multiplication until one does. Rows
 * come one at a time, in bulk from flat cell lists, or whole from a ListRows built elsewhere,
 * whose arenas move in with the rows. Each change to rows fixes up the selection, the last index
 * and the open editor, then calls RowsChanged, UpdateScrollRange and Redraw. The peer reports
 * presses and editor changes through the Peer methods, and the Event methods pass them on to
 * whichever callbacks are set.
 */
#include "platform/ListBox.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <utility>

#include "platform/Picture.h"
#include "platform/System.h"
#include "platform/qt/ListBoxRows.h"
#include "platform/qt/ListBoxView.h"

namespace fw {

using detail::CellAttr;
using detail::Row;

namespace {
// Turns a CellAttr into the int that indexes `columnAttrs_` and the row format calls.
constexpr int A(CellAttr a) { return static_cast<int>(a); }
// For these a value of 0 means "as the column says".
bool ZeroMeansColumn(int attr) {
  return attr == A(CellAttr::Type) || attr == A(CellAttr::Alignment) ||
         attr == A(CellAttr::BorderRight) || attr == A(CellAttr::BorderBottom);
}
// Used for empty or unparsable width pieces and for columns past the end of the width list.
constexpr int kDefaultColumnWidth = 100;
}  // namespace

// Starts as one column: every attribute vector holds a single 0, the heading is empty and sorting
// is ascending.
ListBox::ListBox(Window& owner) : Control(owner) {
  // Indexed as [attribute][column], with one vector per CellAttr.
  columnAttrs_.assign(detail::kCellAttrCount, std::vector<int>(1, 0));
  headings_.assign(1, "");
  sortDirections_.assign(1, 1);
  SetColumnWidths("100");
  view_ = new ListBoxView(*this);
  AttachPeer(view_);
}

ListBox::~ListBox() = default;

// Forgetting the edit cell here keeps CloseEditor and ActiveCell away from the peer once it is
// gone; later calls check `view_` before they reach it.
void ListBox::DropPeer() {
  view_ = nullptr;
  editRow_ = editColumn_ = -1;
  Control::DropPeer();
}

// ---- columns ----

void ListBox::SetColumnCount(int count) {
  // Negative counts become zero.
  count = std::max(0, count);
  // Only a shrink cuts cells off the rows.
  if (count < columnCount_)
    for (Row& row : rows_) row.Truncate(count);
  // Truncating may drop cell formats, so the count is rebuilt from the rows. With no overrides
  // there is nothing to lose, and the scan is skipped.
  if (count < columnCount_ && overrides_ > 0) {
    overrides_ = 0;
    for (const Row& row : rows_) overrides_ += static_cast<int>(row.FormatCount());
  }
  columnCount_ = count;
  headings_.resize(count);
  // New columns get attribute 0, an empty heading and an ascending sort.
  for (auto& attr : columnAttrs_) attr.resize(count, 0);
  sortDirections_.resize(count, 1);
  if (headingIndex_ >= count) headingIndex_ = -1;
  // By this point HasCell already rejects the dropped column, so SetCell does not store the
  // editor's text.
  if (editColumn_ >= count) CloseEditor();
  Redraw();
}

// Parses a comma-separated list of pixel widths. Leading spaces are trimmed, and from_chars reads
// a leading decimal int. For example, "50, ,abc,-5" gives 50, 100, 100, 0. Because the loop runs
// while start <= size, "" gives one width of 100 and "50," gives 50 and 100.
void ListBox::SetColumnWidths(const std::string& widths) {
  columnWidths_ = widths;
  widths_.clear();
  size_t start = 0;
  while (start <= widths.size()) {
    size_t comma = widths.find(',', start);
    if (comma == std::string::npos) comma = widths.size();
    std::string_view piece(widths.data() + start, comma - start);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    int value = kDefaultColumnWidth;
    if (!piece.empty()) {
      // from_chars stops at the first non-digit, so "80px" reads as 80.
      auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
      if (ec != std::errc()) value = kDefaultColumnWidth;
    }
    widths_.push_back(std::max(0, value));
    start = comma + 1;
  }
  Redraw();
}

// Columns outside the column count have width 0. Columns past the parsed list get the default.
int ListBox::ColumnWidthPixels(int column) const {
  if (column < 0 || column >= columnCount_) return 0;
  return column < static_cast<int>(widths_.size()) ? widths_[column] : kDefaultColumnWidth;
}

std::string ListBox::Heading(int column) const {
  return column >= 0 && column < columnCount_ ? headings_[column] : std::string();
}

void ListBox::SetHeading(int column, const std::string& text) {
  if (column >= 0 && column < columnCount_) headings_[column] = text;
}

// ---- rows ----

int ListBox::ListCount() const { return static_cast<int>(rows_.size()); }

void ListBox::AddRow() { AddRows(1); }

// New rows are empty; lastIndex_ moves to the final row.
void ListBox::AddRows(int count) {
  if (count <= 0) return;
  rows_.resize(rows_.size() + count);
  RowsChanged();
  lastIndex_ = ListCount() - 1;
  UpdateScrollRange();
  Redraw();
}

// `cells` holds whole rows in row-major order, `columns` per row. A trailing partial row is
// ignored: 7 cells with 3 columns make 2 rows. Cells past columnCount_ are not stored.
void ListBox::AddRowsFromCells(const std::vector<std::string_view>& cells, int columns) {
  if (columns <= 0 || cells.size() < static_cast<size_t>(columns)) return;
  const size_t count = cells.size() / columns;
  const int stored = std::min(columns, columnCount_);
  // Grown by doubling, so that filling in many pieces moves the rows only a few times.
  if (rows_.capacity() < rows_.size() + count)
    rows_.reserve(std::max(rows_.size() + count, 2 * rows_.capacity()));
  // The blocks come from the newest arena, which rows made in bulk share.
  if (arenas_.empty()) arenas_.push_back(std::make_unique<detail::RowArena>());
  detail::RowArena& arena = *arenas_.back();
  std::string text;
  // With zero columns `stored` is 0, and the max keeps the vector size valid.
  std::vector<uint32_t> ends(std::max(stored, 0));
  for (size_t r = 0; r < count; ++r) {
    const std::string_view* values = cells.data() + r * columns;
    text.clear();
    // Each row's cells are joined into one text, and ends holds the cumulative end offsets:
    // "ab","c" gives "abc" with ends {2,3}.
    for (int c = 0; c < stored; ++c) {
      text.append(values[c]);
      ends[c] = static_cast<uint32_t>(text.size());
    }
    rows_.emplace_back(text, ends.data(), stored, arena);
  }
  RowsChanged();
  lastIndex_ = ListCount() - 1;
  UpdateScrollRange();
  Redraw();
}

// An index at or past the end appends instead.
void ListBox::InsertRow(int row) {
  if (row < 0) return;
  if (row >= ListCount()) {
    AddRow();
    return;
  }
  // Closing the editor stores its text before the row indices below it shift.
  if (editRow_ >= row) CloseEditor();
  rows_.insert(rows_.begin() + row, Row());
  RowsChanged();
  lastIndex_ = row;
  // The selection follows its row down by one.
  if (listIndex_ >= row) ++listIndex_;
  UpdateScrollRange();
  Redraw();
}

// The counters are updated before the erase because they track this row's format entries and
// height.
void ListBox::RemoveRow(int row) {
  if (row < 0 || row >= ListCount()) return;
  if (editRow_ >= row) CloseEditor();
  overrides_ -= static_cast<int>(rows_[row].FormatCount());
  if (rows_[row].Height() > 0) --ownHeights_;
  rows_.erase(rows_.begin() + row);
  RowsChanged();
  // Removing the selected row clears the selection; rows below it move up by one.
  if (listIndex_ == row) listIndex_ = -1;
  else if (listIndex_ > row) --listIndex_;
  if (lastIndex_ >= ListCount()) lastIndex_ = ListCount() - 1;
  UpdateScrollRange();
  Redraw();
}

// shrink_to_fit and the swap with an empty vector release the memory of rows and prefix sums.
// Arenas go only after the rows whose blocks they hold.
void ListBox::DeleteAllRows() {
  CloseEditor();
  rows_.clear();
  rows_.shrink_to_fit();
  arenas_.clear();
  tops_ = std::vector<int64_t>();
  RowsChanged();
  overrides_ = 0;
  ownHeights_ = 0;
  listIndex_ = lastIndex_ = -1;
  scrollRow_ = 0;
  UpdateScrollRange();
  Redraw();
}

// Takes the rows and their arenas, leaving `rows` empty with a fresh arena so it can be filled
// again.
void ListBox::SetRows(ListRows&& rows) {
  CloseEditor();
  // The old rows go before the arenas their blocks may lie in.
  rows_ = std::move(rows.rows_);
  rows.rows_.clear();
  arenas_.clear();
  // The donor's main arena joins the list, and the donor gets a new one.
  arenas_.push_back(std::exchange(rows.arena_, std::make_unique<detail::RowArena>()));
  for (auto& arena : rows.joined_) arenas_.push_back(std::move(arena));
  rows.joined_.clear();
  overrides_ = 0;
  ownHeights_ = 0;
  // The counters are rebuilt by a scan, since the new rows may carry formats and heights.
  for (const Row& row : rows_) {
    overrides_ += static_cast<int>(row.FormatCount());
    ownHeights_ += row.Height() > 0;
  }
  RowsChanged();
  listIndex_ = -1;
  lastIndex_ = ListCount() - 1;
  scrollRow_ = 0;
  UpdateScrollRange();
  Redraw();
}

// order[i] is the old index of the row that ends up at i. Anything other than a permutation of
// 0..n-1, or fewer than two rows, leaves the rows untouched. Row formats and heights move with the
// rows, so both counters stay right.
void ListBox::ReorderRows(const std::vector<int>& order) {
  const int n = ListCount();
  if (static_cast<int>(order.size()) != n || n < 2) return;
  std::vector<bool> seen(n, false);
  for (int from : order) {
    if (from < 0 || from >= n || seen[from]) return;
    seen[from] = true;
  }
  CloseEditor();
  // Each row moves once, cycle by cycle, in place.
  std::vector<bool>& done = seen;
  std::fill(done.begin(), done.end(), false);
  for (int start = 0; start < n; ++start) {
    if (done[start]) continue;
    // Traced for order {2,0,1}: old row 0 is held, row 2 goes to 0, row 1 goes to 2, and the held
    // row lands at 1, giving old rows 2, 0, 1.
    Row held = std::move(rows_[start]);
    int at = start;
    while (true) {
      done[at] = true;
      const int from = order[at];
      if (from == start) {
        rows_[at] = std::move(held);
        break;
      }
      rows_[at] = std::move(rows_[from]);
      at = from;
    }
  }
  // The selected row stays selected wherever it went.
  if (listIndex_ >= 0)
    listIndex_ = static_cast<int>(std::find(order.begin(), order.end(), listIndex_) - order.begin());
  RowsChanged();
  Redraw();
}

// The arena exists from the start so Append can place text in it.
ListRows::ListRows() : arena_(std::make_unique<detail::RowArena>()) {}
ListRows::~ListRows() = default;
ListRows::ListRows(ListRows&&) noexcept = default;
ListRows& ListRows::operator=(ListRows&& other) noexcept {
  if (this == &other) return *this;
  // The old rows let go of their texts before the arenas that hold them go.
  rows_.clear();
  rows_ = std::move(other.rows_);
  arena_ = std::move(other.arena_);
  joined_ = std::move(other.joined_);
  return *this;
}
// Reserves the rows and passes the whole reserved block to AdviseHugePages.
void ListRows::Reserve(size_t rows) {
  rows_.reserve(rows);
  AdviseHugePages(rows_.data(), rows_.capacity() * sizeof(detail::Row));
}
// `ends` holds cumulative end offsets into `text`, one per cell, as in AddRowsFromCells.
void ListRows::Append(std::string_view text, const uint32_t* ends, int count) {
  rows_.emplace_back(text, ends, count, *arena_);
}
// Acts on the most recently appended row; with no rows it does nothing.
void ListRows::SetLastCheck(int column, bool value) {
  if (!rows_.empty()) rows_.back().SetCheck(column, value);
}
// Negative heights become 0, which RowHeightAt reads as the default height. Rows out of range are
// ignored.
void ListRows::SetHeight(size_t row, int height) {
  if (row < rows_.size()) rows_[row].SetHeight(std::max(0, height));
}
size_t ListRows::Count() const { return rows_.size(); }
// The moved rows still lie in `more`'s arenas, so those are kept in joined_. `more` is left empty
// with a fresh arena. Appending to itself does nothing.
void ListRows::Append(ListRows&& more) {
  if (&more == this) return;
  const size_t need = rows_.size() + more.rows_.size();
  if (rows_.capacity() < need) rows_.reserve(std::max(need, 2 * rows_.capacity()));
  for (Row& row : more.rows_) rows_.push_back(std::move(row));
  more.rows_.clear();
  joined_.push_back(std::exchange(more.arena_, std::make_unique<detail::RowArena>()));
  for (auto& arena : more.joined_) joined_.push_back(std::move(arena));
  more.joined_.clear();
}
std::string_view ListRows::Cell(size_t row, int column) const {
  return row < rows_.size() ? rows_[row].Cell(column) : std::string_view();
}

// ---- cells ----

bool ListBox::HasCell(int row, int column) const {
  return row >= 0 && row < ListCount() && column >= 0 && column < columnCount_;
}

std::string ListBox::Cell(int row, int column) const { return std::string(CellView(row, column)); }

// Out-of-range cells give an empty view.
std::string_view ListBox::CellView(int row, int column) const {
  if (!HasCell(row, column)) return {};
  return rows_[row].Cell(column);
}

// Always returns one view per row; an out-of-range column gives all empty views.
std::vector<std::string_view> ListBox::ColumnViews(int column) const {
  const int n = ListCount();
  std::vector<std::string_view> views;
  views.reserve(n);
  AdviseHugePages(views.data(), views.capacity() * sizeof(std::string_view));
  views.resize(n);
  if (column < 0 || column >= columnCount_) return views;
  // Rows lie anywhere in memory once sorted; asking for those a little ahead early
  // keeps the pass from waiting on each in turn.
  constexpr int kAhead = 16;
  for (int r = 0; r < n; ++r) {
    if (r + kAhead < n) rows_[r + kAhead].Prefetch();
    views[r] = rows_[r].Cell(column);
  }
  return views;
}

// All `count` entries are cleared first, so entries past columnCount_, or for a missing row, read
// as empty.
void ListBox::RowViews(int row, std::string_view* views, int count) const {
  std::fill(views, views + std::max(count, 0), std::string_view());
  const int n = ListCount();
  if (row < 0 || row >= n) return;
  // Rows lie anywhere in memory once sorted; the pass reads them in turn.
  constexpr int kAhead = 8;
  if (row + kAhead < n) rows_[row + kAhead].Prefetch();
  rows_[row].Cells(views, std::min(count, columnCount_));
}

void ListBox::SetCell(int row, int column, std::string_view text) {
  if (!HasCell(row, column)) return;
  rows_[row].SetCell(column, text);
  InvalidateCell(row, column);
}

// The count is cut to the columns left: first column 2 of 5 with count 10 sets 3 cells.
void ListBox::SetCells(int row, int firstColumn, const std::string_view* texts, int count) {
  if (!HasCell(row, firstColumn) || count <= 0) return;
  rows_[row].SetCells(firstColumn, texts, std::min(count, columnCount_ - firstColumn));
  Redraw();
}

bool ListBox::CellCheck(int row, int column) const {
  if (!HasCell(row, column)) return false;
  return rows_[row].Check(column);
}

void ListBox::SetCellCheck(int row, int column, bool value) {
  if (!HasCell(row, column)) return;
  rows_[row].SetCheck(column, value);
  InvalidateCell(row, column);
}

std::string ListBox::CellTag(int row, int column) const {
  if (!HasCell(row, column)) return {};
  return rows_[row].Tag(column);
}

void ListBox::SetCellTag(int row, int column, const std::string& tag) {
  if (!HasCell(row, column)) return;
  rows_[row].SetTag(column, tag);
}

// A row of -1 (as ColumnType passes) or out of range gives the column's value. With no overrides
// anywhere, the row is not searched.
int ListBox::CellAttr(int row, int column, int attr) const {
  if (column < 0 || column >= columnCount_) return 0;
  if (overrides_ > 0 && row >= 0 && row < ListCount()) {
    if (const detail::CellOverride* f = rows_[row].FindFormat(column, attr)) return f->value;
  }
  return columnAttrs_[attr][column];
}

// SetFormat's result is added to overrides_ to keep the count of stored entries. asColumn makes it
// drop the entry instead of storing one. For example, with a column alignment of 2, setting a cell
// to 2 or to 0 leaves no entry, and the cell shows 2.
void ListBox::SetCellAttr(int row, int column, int attr, int value) {
  if (!HasCell(row, column)) return;
  // A cell's value equal to its column's, or "default", needs no entry of its own.
  bool asColumn = value == columnAttrs_[attr][column] || (value == 0 && ZeroMeansColumn(attr));
  overrides_ += rows_[row].SetFormat(column, attr, value, asColumn);
  InvalidateCell(row, column);
}

// Every cell entry for this attribute in this column is dropped, so the new column value shows in
// all cells. DropFormats returns how many went.
void ListBox::SetColumnAttr(int column, int attr, int value) {
  if (column < 0 || column >= columnCount_) return;
  columnAttrs_[attr][column] = value;
  if (overrides_ > 0) {
    for (Row& row : rows_) overrides_ -= row.DropFormats(column, attr);
  }
  Redraw();
}

int ListBox::CellType(int r, int c) const { return CellAttr(r, c, A(CellAttr::Type)); }
void ListBox::SetCellType(int r, int c, int v) { SetCellAttr(r, c, A(CellAttr::Type), v); }
int ListBox::CellAlignment(int r, int c) const { return CellAttr(r, c, A(CellAttr::Alignment)); }
void ListBox::SetCellAlignment(int r, int c, int v) { SetCellAttr(r, c, A(CellAttr::Alignment), v); }
int ListBox::CellAlignmentOffset(int r, int c) const {
  return CellAttr(r, c, A(CellAttr::AlignmentOffset));
}
void ListBox::SetCellAlignmentOffset(int r, int c, int v) {
  SetCellAttr(r, c, A(CellAttr::AlignmentOffset), v);
}
bool ListBox::CellBold(int r, int c) const { return CellAttr(r, c, A(CellAttr::Bold)) != 0; }
void ListBox::SetCellBold(int r, int c, bool v) { SetCellAttr(r, c, A(CellAttr::Bold), v); }
bool ListBox::CellItalic(int r, int c) const { return CellAttr(r, c, A(CellAttr::Italic)) != 0; }
void ListBox::SetCellItalic(int r, int c, bool v) { SetCellAttr(r, c, A(CellAttr::Italic), v); }
bool ListBox::CellUnderline(int r, int c) const {
  return CellAttr(r, c, A(CellAttr::Underline)) != 0;
}
void ListBox::SetCellUnderline(int r, int c, bool v) {
  SetCellAttr(r, c, A(CellAttr::Underline), v);
}
int ListBox::CellBorderRight(int r, int c) const { return CellAttr(r, c, A(CellAttr::BorderRight)); }
void ListBox::SetCellBorderRight(int r, int c, int v) {
  SetCellAttr(r, c, A(CellAttr::BorderRight), v);
}
int ListBox::CellBorderBottom(int r, int c) const {
  return CellAttr(r, c, A(CellAttr::BorderBottom));
}
void ListBox::SetCellBorderBottom(int r, int c, int v) {
  SetCellAttr(r, c, A(CellAttr::BorderBottom), v);
}
// Passing row -1 reads the column's value alone.
int ListBox::ColumnType(int c) const { return CellAttr(-1, c, A(CellAttr::Type)); }
void ListBox::SetColumnType(int c, int v) { SetColumnAttr(c, A(CellAttr::Type), v); }
void ListBox::SetColumnAlignment(int c, int v) { SetColumnAttr(c, A(CellAttr::Alignment), v); }
void ListBox::SetColumnAlignmentOffset(int c, int v) {
  SetColumnAttr(c, A(CellAttr::AlignmentOffset), v);
}
void ListBox::SetColumnBold(int c, bool v) { SetColumnAttr(c, A(CellAttr::Bold), v); }
void ListBox::SetColumnItalic(int c, bool v) { SetColumnAttr(c, A(CellAttr::Italic), v); }
void ListBox::SetColumnUnderline(int c, bool v) { SetColumnAttr(c, A(CellAttr::Underline), v); }
void ListBox::SetColumnBorderRight(int c, int v) { SetColumnAttr(c, A(CellAttr::BorderRight), v); }
void ListBox::SetColumnBorderBottom(int c, int v) {
  SetColumnAttr(c, A(CellAttr::BorderBottom), v);
}

// Moves the cells of column `from` to `to`, shifting those in between. Headings, widths and
// attributes stay in place. With 4 columns, 1→3 gives the order 0,2,3,1 and 3→1 gives 0,3,1,2; the
// order is then handed to Row::Gather.
void ListBox::RotateColumnCells(int from, int to) {
  if (from < 0 || to < 0 || from >= columnCount_ || to >= columnCount_ || from == to) return;
  std::vector<int> order(columnCount_);
  std::iota(order.begin(), order.end(), 0);
  if (from < to) std::rotate(order.begin() + from, order.begin() + from + 1, order.begin() + to + 1);
  else std::rotate(order.begin() + to, order.begin() + from, order.begin() + from + 1);
  PermuteColumnCells(order);
}

void ListBox::PermuteColumnCells(const std::vector<int>& order) {
  // Only the size is checked here.
  if (static_cast<int>(order.size()) != columnCount_) return;
  CloseEditor();
  for (Row& row : rows_) row.Gather(order);
  Redraw();
}

void ListBox::ClearColumnCells(int column, bool checksToo) {
  if (column < 0 || column >= columnCount_) return;
  for (Row& row : rows_) {
    row.SetCell(column, {});
    if (checksToo) row.SetCheck(column, false);
  }
  Redraw();
}

// Clears only the cells a row already stores, so short rows are not lengthened. Checks are cleared
// for each column whose checksToo entry is true; a shorter vector covers fewer columns.
void ListBox::ClearAllCells(const std::vector<bool>& checksToo) {
  const std::vector<std::string_view> empty(columnCount_);
  for (Row& row : rows_) {
    const int stored = std::min(row.CellCount(), columnCount_);
    if (stored > 0) row.SetCells(0, empty.data(), stored);
    for (int c = 0; c < std::min<int>(columnCount_, checksToo.size()); ++c)
      if (checksToo[c]) row.SetCheck(c, false);
  }
  Redraw();
}

// ---- font, heights, selection, scrolling ----

void ListBox::SetTextFont(const std::string& font) {
  textFont_ = font;
  Redraw();
}

void ListBox::SetTextSize(int size) {
  textSize_ = size;
  Redraw();
}

void ListBox::SetDefaultRowHeight(int height) {
  // RowFromY divides by this height, so it is kept at 1 or above.
  defaultRowHeight_ = std::max(1, height);
  RowsChanged();
  UpdateScrollRange();
  Redraw();
}

int ListBox::RowHeightAt(int row) const {
  // A row height of 0 means the default height.
  if (row >= 0 && row < ListCount() && rows_[row].Height() > 0) return rows_[row].Height();
  return defaultRowHeight_;
}

void ListBox::SetRowHeightAt(int row, int height) {
  if (row < 0 || row >= ListCount()) return;
  height = std::max(0, height);
  // Counts rows that have a height of their own: 0→20 adds one, 20→0 removes one, 20→30 changes
  // nothing.
  ownHeights_ += (height > 0) - (rows_[row].Height() > 0);
  rows_[row].SetHeight(height);
  RowsChanged();
  UpdateScrollRange();
  Redraw();
}

void ListBox::SetListIndex(int row) {
  // Any index out of range deselects. Change fires only when the selection actually changes.
  if (row < -1 || row >= ListCount()) row = -1;
  if (row == listIndex_) return;
  listIndex_ = row;
  Redraw();
  Event_Change();
}

// Returns the first row from which the remaining rows fit the viewport. With a 100-pixel view and
// ten 30-pixel rows, three rows use 90 pixels, a fourth would need 120, and the result is 7. If
// every row fits, the result is 0.
int ListBox::ScrollPositionMax() const {
  int viewHeight = view_ ? view_->viewport()->height() : Height();
  int used = 0, row = ListCount();
  // Walk back from the end only as far as one screen of rows.
  while (row > 0) {
    int h = RowHeightAt(row - 1);
    if (used + h > viewHeight) break;
    used += h;
    --row;
  }
  return row;
}

void ListBox::SetScrollPosition(int row) {
  row = std::clamp(row, 0, std::max(0, ScrollPositionMax()));
  if (row == scrollRow_) return;
  scrollRow_ = row;
  if (view_) view_->SyncScrollBar();
  Redraw();
}

void ListBox::SetScrollPositionX(int x) {
  x = std::max(0, x);
  if (x == scrollX_) return;
  scrollX_ = x;
  if (view_) view_->PlaceEditor();
  Redraw();
}

void ListBox::UpdateScrollRange() {
  // After rows or heights shrink, the top row is pulled back so the view does not scroll past the
  // last screenful.
  if (scrollRow_ > ScrollPositionMax()) scrollRow_ = std::max(0, ScrollPositionMax());
  if (view_) view_->SyncScrollBar();
}

// ---- sorting ----

int ListBox::ColumnSortDirection(int column) const {
  // Columns out of range read as ascending.
  return column >= 0 && column < columnCount_ ? sortDirections_[column] : 1;
}

void ListBox::SetColumnSortDirection(int column, int direction) {
  if (column >= 0 && column < columnCount_) sortDirections_[column] = direction < 0 ? -1 : 1;
}

// A valid column sorts at once; anything else clears the sort column.
void ListBox::SetHeadingIndex(int column) {
  headingIndex_ = column >= 0 && column < columnCount_ ? column : -1;
  if (headingIndex_ >= 0) Sort();
}

void ListBox::SetHasHeading(bool shown) {
  hasHeading_ = shown;
  if (view_) view_->ShowHeading(shown);
}

void ListBox::PeerHeadingPressed(int x) {
  const int column = ColumnFromX(x);
  if (column < 0) return;
  // Pressing the current sort heading flips its direction; another column keeps the direction it
  // last had.
  if (column == headingIndex_) SetColumnSortDirection(column, -ColumnSortDirection(column));
  SetHeadingIndex(column);
}

void ListBox::Sort() {
  int c = headingIndex_;
  if (c < 0 || ListCount() < 2) return;
  CloseEditor();
  int direction = sortDirections_[c];
  // The rows stay where they are while the owner compares them by index; the order
  // found is applied in one step at the end.
  std::vector<int> order(ListCount());
  std::iota(order.begin(), order.end(), 0);
  // stable_sort keeps equal rows in their current order, in either direction. A CompareRows
  // handler may supply the result; otherwise cells are compared bytewise. Direction -1 puts a
  // before b when result is 1.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    int result = 0;
    if (!Event_CompareRows(a, b, c, result)) {
      int cmp = CellView(a, c).compare(CellView(b, c));
      result = cmp < 0 ? -1 : cmp > 0 ? 1 : 0;
    }
    return direction * result < 0;
  });
  ReorderRows(order);
}

// ---- editing ----

void ListBox::EditCell(int row, int column) {
  if (!HasCell(row, column) || !view_) return;
  CloseEditor();
  // Bring the row into view first so the editor lands on it.
  if (row < scrollRow_) SetScrollPosition(row);
  else if (RowTop(row) + RowHeightAt(row) > view_->viewport()->height())
    SetScrollPosition(row);
  editRow_ = row;
  editColumn_ = column;
  view_->OpenEditor(Cell(row, column));
  Event_CellGotFocus(row, column);
}

CellEditor* ListBox::ActiveCell() const {
  return editRow_ >= 0 && view_ ? view_->Editor() : nullptr;
}

void ListBox::CloseEditor() {
  if (editRow_ < 0 || !view_) return;
  // Pending input-method text is committed first so it is part of the text read next.
  view_->CommitComposition();
  std::string text = view_->Editor()->Text();
  view_->HideEditor();
  PeerEditorClosed(text);
}

void ListBox::PeerEditorClosed(const std::string& text) {
  int r = editRow_, c = editColumn_;
  if (r < 0) return;
  // The edit position is cleared before SetCell and the events, so handlers that call CloseEditor
  // or EditCell find no edit open.
  editRow_ = editColumn_ = -1;
  bool changed = text != CellView(r, c);
  SetCell(r, c, text);
  Event_CellLostFocus(r, c);
  // CellAction fires only when the text differs, after CellLostFocus.
  if (changed) Event_CellAction(r, c);
  Redraw();
}

void ListBox::PeerEditorTextChanged() {
  if (editRow_ >= 0) Event_CellTextChange(editRow_, editColumn_);
}

// ---- geometry ----

void ListBox::InvalidateCell(int row, int column) {
  (void)row;
  (void)column;
  // A cell's rectangle is cheap to find, but repainting the view coalesces anyway.
  Redraw();
}

// Returns the pixel top of a row measured from the list's top, in 64 bits: 30 million rows of 100
// pixels exceed an int. With own heights, tops_ is rebuilt when it is not valid and holds n+1
// entries, the last being the total height. Default 20 with row 1 at 50 gives 0,20,70,90.
int64_t ListBox::RowOffset(int row) const {
  if (ownHeights_ == 0) return static_cast<int64_t>(row) * defaultRowHeight_;
  if (!topsValid_) {
    tops_.resize(rows_.size() + 1);
    tops_[0] = 0;
    for (size_t r = 0; r < rows_.size(); ++r)
      tops_[r + 1] = tops_[r] + (rows_[r].Height() > 0 ? rows_[r].Height() : defaultRowHeight_);
    topsValid_ = true;
  }
  // Row n gives the total height.
  row = std::clamp(row, 0, ListCount());
  return tops_[row];
}

// `y` is measured from the view's top, so the offset of the first shown row is added. upper_bound
// finds the first top above the target, and one less is the row that contains it. With tops
// 0,20,70,90, target 25 gives row 1. Targets past the end give -1.
int ListBox::RowFromY(int y) const {
  if (y < 0) return -1;
  int64_t target = RowOffset(scrollRow_) + y;
  int row;
  if (ownHeights_ == 0) {
    row = static_cast<int>(target / defaultRowHeight_);
  } else {
    RowOffset(0);  // makes sure the prefix sum is current
    row = static_cast<int>(std::upper_bound(tops_.begin(), tops_.end(), target) - tops_.begin()) - 1;
  }
  return row < ListCount() ? row : -1;
}

// Columns start at -scrollX_; a zero-width column never matches.
int ListBox::ColumnFromX(int x) const {
  int left = -scrollX_;
  for (int c = 0; c < columnCount_; ++c) {
    int w = ColumnWidthPixels(c);
    if (x >= left && x < left + w) return c;
    left += w;
  }
  return -1;
}

int ListBox::ColumnLeft(int column) const {
  int left = -scrollX_;
  for (int c = 0; c < column && c < columnCount_; ++c) left += ColumnWidthPixels(c);
  return left;
}

int ListBox::RowTop(int row) const {
  // Far from the rows shown, the distance may not fit an int; such a row is off screen.
  const int64_t top = RowOffset(row) - RowOffset(scrollRow_);
  // Clamping keeps a far-away row off screen rather than letting its top wrap around.
  return static_cast<int>(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
}

void ListBox::Redraw() {
  // Bulk fills set thousands of cells; one pending repaint covers them all.
  if (view_ && !repaintPending_) {
    // While the flag stays set, further calls add no repaint.
    repaintPending_ = true;
    view_->viewport()->update();
  }
}

// ---- events ----

bool ListBox::Event_CellBackgroundPaint(Graphics& g, int row, int column) {
  // Each bool event returns false when no callback is set, so the caller goes on to its default
  // action.
  return CellBackgroundPaint && CellBackgroundPaint(g, row, column);
}
bool ListBox::Event_CellTextPaint(Graphics& g, int row, int column, int x, int y) {
  return CellTextPaint && CellTextPaint(g, row, column, x, y);
}
bool ListBox::Event_CompareRows(int row1, int row2, int column, int& result) {
  return CompareRows && CompareRows(row1, row2, column, result);
}
bool ListBox::Event_CellClick(int row, int column, int x, int y) {
  return CellClick && CellClick(row, column, x, y);
}
bool ListBox::Event_CellKeyDown(int row, int column, const std::string& key) {
  return CellKeyDown && CellKeyDown(row, column, key);
}
bool ListBox::Event_KeyDown(const std::string& key) { return KeyDown && KeyDown(key); }
void ListBox::Event_CellGotFocus(int row, int column) {
  if (CellGotFocus) CellGotFocus(row, column);
}
void ListBox::Event_CellLostFocus(int row, int column) {
  if (CellLostFocus) CellLostFocus(row, column);
}
void ListBox::Event_CellTextChange(int row, int column) {
  if (CellTextChange) CellTextChange(row, column);
}
void ListBox::Event_CellAction(int row, int column) {
  if (CellAction) CellAction(row, column);
}
void ListBox::Event_Change() {
  if (Change) Change();
}
void ListBox::Event_Open() {
  if (Open) Open();
}
bool ListBox::Event_MouseDown(int x, int y) { return MouseDown && MouseDown(x, y); }
void ListBox::Event_MouseMove(int x, int y) {
  if (MouseMove) MouseMove(x, y);
}
void ListBox::Event_MouseExit() {
  if (MouseExit) MouseExit();
}

// A true MouseDown handler ends the press. CellClick gets coordinates relative to the cell's
// top-left corner, and a true result there skips the default action.
void ListBox::PeerMousePressed(int x, int y) {
  if (Event_MouseDown(x, y)) return;
  int r = RowFromY(y), c = ColumnFromX(x);
  if (r < 0 || c < 0) return;
  if (Event_CellClick(r, c, x - ColumnLeft(c), y - RowTop(r))) return;
  // The list box's own action: a checkbox cell toggles, any other cell selects its row.
  if (CellType(r, c) == TypeCheckBox) {
    SetCellCheck(r, c, !CellCheck(r, c));
    Event_CellAction(r, c);
  } else {
    SetListIndex(r);
  }
}

}  // namespace fw
