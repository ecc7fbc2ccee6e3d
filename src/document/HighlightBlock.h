#pragma once
// The highlighted block of the document window: the cells a shift-click or a whole-row
// or whole-column pick marked, which copy, cut, clear, the sum and automatic insertion
// work on, and the size of the block last copied. Plain data: the window paints it and
// turns a click into these calls.
#include <algorithm>
#include <cstdint>

class HighlightBlock {
 public:
  // The block between two cells given in any order; it shows from now on.
  void Set(int32_t row1, int32_t col1, int32_t row2, int32_t col2) {
    pHighLight = true;
    pHighStRow = std::min(row1, row2);
    pHighStCol = std::min(col1, col2);
    pHighEdRow = std::max(row1, row2);
    pHighEdCol = std::max(col1, col2);
  }
  // The whole row across `columns` columns, or the whole column down `rows` rows; in a
  // grid without columns or rows the block is empty (its last corner before its first).
  void SetRow(int32_t row, int32_t columns) {
    pHighLight = true;
    pHighStRow = pHighEdRow = row;
    pHighStCol = 0;
    pHighEdCol = columns - 1;
  }
  void SetColumn(int32_t column, int32_t rows) {
    pHighLight = true;
    pHighStRow = 0;
    pHighEdRow = rows - 1;
    pHighStCol = pHighEdCol = column;
  }
  // No block shows; its corners stay until the next one is set.
  void Clear() { pHighLight = false; }

  bool Shown() const { return pHighLight; }
  bool Contains(int32_t row, int32_t column) const {
    return pHighLight && pHighStCol <= column && column <= pHighEdCol && pHighStRow <= row &&
           row <= pHighEdRow;
  }
  bool ContainsRow(int32_t row) const { return pHighStRow <= row && row <= pHighEdRow; }
  // The block is the one row `row` whole, in a grid whose last column is lastColumn.
  bool IsWholeRow(int32_t lastColumn) const {
    return pHighLight && pHighStRow == pHighEdRow && pHighStCol == 0 && pHighEdCol == lastColumn;
  }
  bool IsOneColumn() const { return pHighStCol == pHighEdCol; }
  int32_t StRow() const { return pHighStRow; }
  int32_t StCol() const { return pHighStCol; }
  int32_t EdRow() const { return pHighEdRow; }
  int32_t EdCol() const { return pHighEdCol; }

  // The size of what the last copy or clear took: rows and columns less one, 0 and 0
  // after the editor's own text.
  void KeepSize() {
    pHighH = pHighEdRow - pHighStRow;
    pHighW = pHighEdCol - pHighStCol;
  }
  void KeepTextSize() { pHighH = pHighW = 0; }
  int32_t H() const { return pHighH; }
  int32_t W() const { return pHighW; }

  // A pick of a whole row or column ends in a click the grid passes on as a cell's;
  // that click is the pick's, and opens no cell.
  void Picked() { pRCsel = true; }
  bool TakePickClick() {
    const bool picked = pRCsel;
    pRCsel = false;
    return picked;
  }

 private:
  bool pHighLight = false;
  int32_t pHighStRow = 0, pHighStCol = 0, pHighEdRow = 0, pHighEdCol = 0;
  int32_t pHighH = 0, pHighW = 0;
  bool pRCsel = false;
};
