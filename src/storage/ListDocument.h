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
// No row is higher (in pixels) than any font and screen allow; a file claiming more is
// damaged. The column count has no such limit: inserting and importing columns may take
// a document past the 64 that adding and generating stop at, and every column table
// grows with the document.
inline constexpr int32_t kListDocumentMaxRowHeight = 1000;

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
  // The cells row by row, columns.size() per row, in UTF-8, kept end to end in one
  // block so that a large document costs little more memory than its text. A checkbox
  // column holds "true" or "false", which is what the file stores for it.
  std::string cellText;
  std::vector<size_t> cellEnds;  // where each cell's text ends in cellText
  std::vector<int32_t> rowHeights;  // one per row: the row count is its size

  // Set by the reader when a heading or cell held a line feed, which it removed.
  bool lineFeedRemoved = false;
  // Set by the reader when a heading or cell held bytes it could not read, which it
  // replaced with U+FFFD.
  bool unreadable = false;

  size_t ColumnCount() const { return columns.size(); }
  size_t RowCount() const { return rowHeights.size(); }
  size_t CellCount() const { return cellEnds.size(); }
  std::string_view Cell(size_t index) const {
    const size_t start = index ? cellEnds[index - 1] : 0;
    return std::string_view(cellText).substr(start, cellEnds[index] - start);
  }
  std::string_view Cell(size_t row, size_t column) const {
    return Cell(row * columns.size() + column);
  }
  void AppendCell(std::string_view text) {
    cellText.append(text);
    cellEnds.push_back(cellText.size());
  }
};
