#pragma once
// The text a block of cells goes through the clipboard as: cells joined by tab, every
// row ended by a return, a return inside a cell written as a line feed. Other programs
// read it as tab-separated text; Zelvo windows know it by the private mark beside it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kClipboardBlockType = "zlvo";
inline constexpr const char* kClipboardBlockMark = "multi";

// The text of rows r0..r1 and columns c0..c1, clipped to a table of `rows` x `columns`:
// a row or column the table lacks contributes nothing.
std::string ClipboardBlockText(int32_t rows, int32_t columns, int32_t r0, int32_t r1, int32_t c0, int32_t c1,
                               const std::function<std::string_view(int32_t row, int32_t column)>& cell);

// Clipboard text cut into rows of fields, each field as a cell holds it (line feeds
// back to returns). A final return adds no row. Text that is not a Zelvo block may
// end its lines in CR LF or LF as well; a block's line feeds are line breaks in cells.
//
// The text is kept once, made standard in place, and only where each row starts is
// noted: a paste of millions of cells makes no string, nor even a view, per field
// until it reaches that field's row.
class ClipboardLines {
 public:
  ClipboardLines(std::string text, bool zelvoBlock);

  size_t RowCount() const { return starts_.size() - 1; }
  // The number of fields of a row: a final empty field after a last tab counts.
  size_t FieldCount(size_t row) const;
  // The fields of a row, into `fields` (its room is used again from row to row).
  void Fields(size_t row, std::vector<std::string_view>& fields) const;

 private:
  std::string_view Line(size_t row) const {
    return std::string_view(text_).substr(starts_[row], starts_[row + 1] - 1 - starts_[row]);
  }

  std::string text_;
  // Where each row starts, then one past the end of the text as if a return followed.
  std::vector<size_t> starts_;
};
