#pragma once
// The owner-drawn multi-column list box. It keeps every cell's text, check state and
// tag, the headings and the column widths; per-cell formats are kept per column, and
// a cell keeps its own value only where one was set for that cell alone. It scrolls
// vertically by rows (the scroll position is the first row shown), paints only the
// rows in view and raises its events to the owner, each returning whether the owner
// took the event.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Control.h"
#include "platform/Graphics.h"

namespace fw {

class ListBoxView;
class Picture;
namespace detail {
class Row;
class RowArena;
}  // namespace detail

// The in-place editor of one cell; positions count characters.
class CellEditor {
 public:
  virtual ~CellEditor() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual int SelStart() const = 0;
  virtual void SetSelStart(int pos) = 0;
  virtual int SelLength() const = 0;
  virtual void SetSelLength(int length) = 0;
  virtual std::string SelText() const = 0;
  virtual void SetSelText(const std::string& text) = 0;
  // 0 default, 1 left, 2 centre, 3 right.
  virtual int Alignment() const = 0;
  virtual void SetAlignment(int alignment) = 0;
};

// Rows made aside, as a document is read, and handed to a list box in one step: a file
// found damaged half way leaves the list box as it was, and the texts are never held
// twice.
class ListRows {
 public:
  ListRows();
  ~ListRows();
  ListRows(ListRows&&) noexcept;
  ListRows& operator=(ListRows&&) noexcept;

  void Reserve(size_t rows);
  // Appends a row of `count` cells whose texts lie end to end in `text`, cell k ending
  // at ends[k].
  void Append(std::string_view text, const uint32_t* ends, int count);
  // Sets a check state of the row appended last.
  void SetLastCheck(int column, bool value);
  // Gives a row its own height (0: the list box's default).
  void SetHeight(size_t row, int height);
  size_t Count() const;
  // Moves the rows of `more` to the end of these; their texts stay where they were
  // made, so rows made side by side in several parts join without a copy.
  void Append(ListRows&& more);
  // The text of one cell of a row made so far.
  std::string_view Cell(size_t row, int column) const;

 private:
  friend class ListBox;
  std::unique_ptr<detail::RowArena> arena_;
  std::vector<std::unique_ptr<detail::RowArena>> joined_;  // the arenas of rows appended
  std::vector<detail::Row> rows_;
};

class ListBox : public Control {
 public:
  // Cell types, alignments and border styles as the framework numbers them.
  enum { TypeDefault = 0, TypeNormal = 1, TypeCheckBox = 2, TypeTextField = 3 };
  enum { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3, AlignDecimal = 4 };
  enum { BorderDefault = 0, BorderNone = 1, BorderDashed = 2, BorderSolid = 3,
         BorderThick = 4, BorderDouble = 5 };

  explicit ListBox(Window& owner);
  ~ListBox() override;

  // Columns.
  int ColumnCount() const { return columnCount_; }
  void SetColumnCount(int count);
  std::string ColumnWidths() const { return columnWidths_; }
  // Widths in pixels joined by ","; a missing or unreadable entry gives 100.
  void SetColumnWidths(const std::string& widths);
  int ColumnWidthPixels(int column) const;
  std::string Heading(int column) const;
  void SetHeading(int column, const std::string& text);

  // Rows.
  int ListCount() const;
  void AddRow();
  void AddRows(int count);  // many empty rows, one redraw
  // Appends cells.size() / columns rows filled from `cells`, row by row and within a row
  // column by column; one redraw for them all.
  void AddRowsFromCells(const std::vector<std::string_view>& cells, int columns);
  void InsertRow(int row);
  void RemoveRow(int row);
  void DeleteAllRows();
  // Replaces every row with the rows made aside, in one step.
  void SetRows(ListRows&& rows);
  // Puts the rows in a new order in one step: new row k is old row order[k]; the
  // selected row stays selected. An order that does not list every row once is ignored.
  void ReorderRows(const std::vector<int>& order);
  int LastIndex() const { return lastIndex_; }

  // Cells. Out-of-range cells read empty and ignore writes.
  std::string Cell(int row, int column) const;
  // The text without a copy; valid until the row changes.
  std::string_view CellView(int row, int column) const;
  // Every row's text of one column, without copies, for a pass over all rows (a sort);
  // valid until the rows change.
  std::vector<std::string_view> ColumnViews(int column) const;
  // The texts of one row's first `count` columns, without copies, for a pass that reads
  // whole rows (a save, a snapshot); valid until the row changes.
  void RowViews(int row, std::string_view* views, int count) const;
  void SetCell(int row, int column, std::string_view text);
  // Cells firstColumn.. of one row at once, `count` of them (those past the last column
  // are ignored): the row is rebuilt once, not once per cell.
  void SetCells(int row, int firstColumn, const std::string_view* texts, int count);
  bool CellCheck(int row, int column) const;
  void SetCellCheck(int row, int column, bool value);
  std::string CellTag(int row, int column) const;
  void SetCellTag(int row, int column, const std::string& tag);

  // Per-cell formats: the cell's own value where one was set, else its column's.
  int CellType(int row, int column) const;
  void SetCellType(int row, int column, int type);
  int CellAlignment(int row, int column) const;
  void SetCellAlignment(int row, int column, int alignment);
  int CellAlignmentOffset(int row, int column) const;
  void SetCellAlignmentOffset(int row, int column, int offset);
  bool CellBold(int row, int column) const;
  void SetCellBold(int row, int column, bool value);
  bool CellItalic(int row, int column) const;
  void SetCellItalic(int row, int column, bool value);
  bool CellUnderline(int row, int column) const;
  void SetCellUnderline(int row, int column, bool value);
  int CellBorderRight(int row, int column) const;
  void SetCellBorderRight(int row, int column, int style);
  int CellBorderBottom(int row, int column) const;
  void SetCellBorderBottom(int row, int column, int style);
  // The same for every cell of a column at once (cells' own values are dropped).
  int ColumnType(int column) const;
  void SetColumnType(int column, int type);
  void SetColumnAlignment(int column, int alignment);
  void SetColumnAlignmentOffset(int column, int offset);
  void SetColumnBold(int column, bool value);
  void SetColumnItalic(int column, bool value);
  void SetColumnUnderline(int column, bool value);
  void SetColumnBorderRight(int column, int style);
  void SetColumnBorderBottom(int column, int style);

  // Moves the texts and check states of every row between columns, in one pass; tags
  // and per-cell formats stay by index. Column `from` goes to `to`, those between
  // shift by one towards `from`.
  void RotateColumnCells(int from, int to);
  // New column k takes the texts and checks of old column order[k], for every k at
  // once (an entry may repeat: the column is then copied).
  void PermuteColumnCells(const std::vector<int>& order);
  // Empties the texts (and, when asked, the checks) of one column in every row.
  void ClearColumnCells(int column, bool checksToo);
  // Empties every cell, each row once; checks go where checksToo holds for the column.
  void ClearAllCells(const std::vector<bool>& checksToo);

  // Font of every cell.
  std::string TextFont() const { return textFont_; }
  void SetTextFont(const std::string& font);
  int TextSize() const { return textSize_; }
  void SetTextSize(int size);

  // Row heights: the default one and, where set, a row's own.
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int height);
  int RowHeight() const { return defaultRowHeight_; }
  int RowHeightAt(int row) const;
  void SetRowHeightAt(int row, int height);

  // The selected row, -1 for none; a change raises Change.
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int row);

  // First row shown, and horizontal offset in pixels.
  int ScrollPosition() const { return scrollRow_; }
  void SetScrollPosition(int row);
  int ScrollPositionX() const { return scrollX_; }
  void SetScrollPositionX(int x);
  int ScrollPositionMax() const;

  // Sorting: setting the heading index sorts the rows by that column in its
  // direction (1 ascending, -1 descending), asking CompareRows for every pair.
  int HeadingIndex() const { return headingIndex_; }
  void SetHeadingIndex(int column);
  int ColumnSortDirection(int column) const;
  void SetColumnSortDirection(int column, int direction);
  // The selected row stays selected wherever the sort puts it.
  void Sort();
  // A strip of headings above the rows; clicking a heading sorts by its column, and
  // clicking it again turns the direction round.
  bool HasHeading() const { return hasHeading_; }
  void SetHasHeading(bool shown);

  // The in-place editor: EditCell opens it (raising CellGotFocus before it returns);
  // ActiveCell is null while no editor is open.
  void EditCell(int row, int column);
  CellEditor* ActiveCell() const;
  int EditRow() const { return editRow_; }
  int EditColumn() const { return editColumn_; }
  // Ends an open edit, keeping its text in the cell.
  void CloseEditor();

  // Redraws one cell, or every cell with (-1, -1).
  void InvalidateCell(int row, int column);

  // Hit tests in list-box coordinates; -1 outside the rows or columns.
  int RowFromY(int y) const;
  int ColumnFromX(int x) const;
  // Left edge of a column and top edge of a row, relative to the first row shown.
  int ColumnLeft(int column) const;
  int RowTop(int row) const;

  // Paints the list box as it shows now into a picture of its size.
  void DrawInto(Picture& picture);

  // Events. Handlers returning bool return true when they took the event.
  std::function<bool(Graphics& g, int row, int column)> CellBackgroundPaint;
  std::function<bool(Graphics& g, int row, int column, int x, int y)> CellTextPaint;
  std::function<bool(int row1, int row2, int column, int& result)> CompareRows;
  std::function<bool(int row, int column, int x, int y)> CellClick;
  std::function<bool(int row, int column, const std::string& key)> CellKeyDown;
  std::function<bool(const std::string& key)> KeyDown;
  std::function<void(int row, int column)> CellGotFocus;
  std::function<void(int row, int column)> CellLostFocus;
  std::function<void(int row, int column)> CellTextChange;
  std::function<void(int row, int column)> CellAction;
  std::function<void()> Change;
  std::function<void()> Open;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void(int x, int y)> MouseMove;
  std::function<void()> MouseExit;

  // Hooks a subclass overrides; by default each raises the event of the same name.
  virtual bool Event_CellBackgroundPaint(Graphics& g, int row, int column);
  virtual bool Event_CellTextPaint(Graphics& g, int row, int column, int x, int y);
  virtual bool Event_CompareRows(int row1, int row2, int column, int& result);
  virtual bool Event_CellClick(int row, int column, int x, int y);
  virtual bool Event_CellKeyDown(int row, int column, const std::string& key);
  virtual bool Event_KeyDown(const std::string& key);
  virtual void Event_CellGotFocus(int row, int column);
  virtual void Event_CellLostFocus(int row, int column);
  virtual void Event_CellTextChange(int row, int column);
  virtual void Event_CellAction(int row, int column);
  virtual void Event_Change();
  virtual void Event_Open();
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_MouseMove(int x, int y);
  virtual void Event_MouseExit();

  // Platform internals, for the peer.
  void PaintRows(Graphics& g, int width, int height);
  void PeerMousePressed(int x, int y);
  void PeerEditorClosed(const std::string& text);
  void PeerEditorTextChanged();
  void PeerPainted() { repaintPending_ = false; }
  void PeerHeadingPressed(int x);
  void DropPeer() override;

 private:
  friend class ListBoxView;
  bool HasCell(int row, int column) const;
  int CellAttr(int row, int column, int attr) const;
  void SetCellAttr(int row, int column, int attr, int value);
  void SetColumnAttr(int column, int attr, int value);
  void PaintCell(Graphics& g, int row, int column, int x, int y, int w, int h);
  void Redraw();
  void UpdateScrollRange();

  // The arenas the rows made in bulk took their blocks from; declared first, they go last.
  std::vector<std::unique_ptr<detail::RowArena>> arenas_;
  std::vector<detail::Row> rows_;
  int columnCount_ = 1;
  std::string columnWidths_;
  std::vector<int> widths_;          // pixels per column
  std::vector<std::string> headings_;
  std::vector<std::vector<int>> columnAttrs_;  // [attr][column]
  std::vector<int> sortDirections_;
  int overrides_ = 0;                // cells that carry a format of their own
  std::string textFont_ = "System";
  int textSize_ = 12;
  int defaultRowHeight_ = 17;
  int listIndex_ = -1;
  int lastIndex_ = -1;
  int scrollRow_ = 0;
  int scrollX_ = 0;
  int headingIndex_ = -1;
  bool hasHeading_ = false;
  int editRow_ = -1, editColumn_ = -1;
  ListBoxView* view_ = nullptr;
  bool repaintPending_ = false;
  // Row positions: rows of the default height are placed by multiplication; once some
  // rows have their own height, by a prefix sum of the heights, rebuilt when rows change.
  int ownHeights_ = 0;
  mutable std::vector<int64_t> tops_;
  mutable bool topsValid_ = false;
  int64_t RowOffset(int row) const;
  void RowsChanged() { topsValid_ = false; }
};

}  // namespace fw
