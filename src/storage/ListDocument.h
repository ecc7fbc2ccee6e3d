#pragma once
// A list document as it travels between the window and its file: the document
// settings, one record per column, every cell and every row height. It knows nothing of
// windows; the window fills one to save and takes one apart after a read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The head of every data part: a format word, ":" and the format version.
inline constexpr std::string_view kListDocumentHead = "zelvo:1";
inline constexpr int kListDocumentVersion = 1;
inline constexpr int kListDocumentPrefCount = 51;
inline constexpr int kListDocumentPrefSCount = 21;

struct ListDocumentColumn {
  int32_t info = 0;     // the packed column attributes (ColumnInfoWord.h)
  std::string heading;  // UTF-8
  int32_t color = 0;    // text colour as red*65536 + green*256 + blue
};

struct ListDocument {
  std::array<int32_t, kListDocumentPrefCount> pref{};
  std::array<std::string, kListDocumentPrefSCount> prefS;
  // How many leading entries of pref and prefS a read file held; the window keeps its
  // own defaults for the rest. A document to be written always has all of them.
  int prefCount = kListDocumentPrefCount;
  int prefSCount = kListDocumentPrefSCount;

  std::vector<ListDocumentColumn> columns;
  // Row by row, columns.size() texts per row, UTF-8. A checkbox column holds "true" or
  // "false", which is what the file stores for it.
  std::vector<std::string> cells;
  std::vector<int32_t> rowHeights;  // one per row: the row count is its size

  // Set by the reader when a heading or cell held a line feed, which it removed.
  bool lineFeedRemoved = false;

  size_t ColumnCount() const { return columns.size(); }
  size_t RowCount() const { return rowHeights.size(); }
  std::string& Cell(size_t row, size_t column) { return cells[row * columns.size() + column]; }
  const std::string& Cell(size_t row, size_t column) const {
    return cells[row * columns.size() + column];
  }
  // Sets the grid's size with every cell empty, keeping the column records that stay.
  void SetSize(size_t columnCount, size_t rowCount) {
    columns.resize(columnCount);
    rowHeights.resize(rowCount);
    cells.assign(columnCount * rowCount, std::string());
  }
};
