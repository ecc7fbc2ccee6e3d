#include "history/ClipboardBlock.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/System.h"

std::string ClipboardBlockText(int32_t rows, int32_t columns, int32_t r0, int32_t r1, int32_t c0, int32_t c1,
                               const std::function<std::string_view(int32_t, int32_t)>& cell) {
  const int32_t firstRow = std::max(r0, 0), lastRow = std::min(r1, rows - 1);
  const int32_t firstColumn = std::max(c0, 0), lastColumn = std::min(c1, columns - 1);
  // The text is made at its final size: a whole grid is tens of megabytes, and a
  // buffer that grows as it goes copies it and faults its memory over and over.
  size_t size = 0;
  for (int32_t r = firstRow; r <= lastRow; ++r) {
    for (int32_t c = firstColumn; c <= lastColumn; ++c) size += cell(r, c).size() + (c != firstColumn);
    ++size;
  }
  std::string text;
  text.reserve(size);
  fw::AdviseHugePages(text.data(), size);
  for (int32_t r = firstRow; r <= lastRow; ++r) {
    for (int32_t c = firstColumn; c <= lastColumn; ++c) {
      if (c != firstColumn) text += '\t';
      const std::string_view value = cell(r, c);
      const size_t start = text.size();
      text.append(value);
      if (value.find('\r') != std::string_view::npos)
        std::replace(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\r', '\n');
    }
    text += '\r';
  }
  return text;
}

namespace {

// Lines ended by LF or CR LF end by a return alone, within the text itself: it never
// grows, so the standard form is written over the bytes already read.
void StandardLineEnds(std::string& text) {
  char* const data = text.data();
  const size_t size = text.size();
  size_t from = 0, to = 0;
  while (from < size) {
    const void* found = std::memchr(data + from, '\n', size - from);
    const size_t end = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
    // A line feed right after the run just moved cannot follow a return of CR LF.
    const bool afterReturn = end > from && data[end - 1] == '\r';
    if (to != from) std::memmove(data + to, data + from, end - from);
    to += end - from;
    if (end == size) break;
    if (!afterReturn) data[to++] = '\r';
    from = end + 1;
  }
  text.resize(to);
}

}  // namespace

ClipboardLines::ClipboardLines(std::string text, bool zelvoBlock) : text_(std::move(text)) {
  if (!zelvoBlock) StandardLineEnds(text_);
  const char* const data = text_.data();
  const size_t size = text_.size();
  starts_.push_back(0);
  for (size_t at = 0; at < size;) {
    const void* found = std::memchr(data + at, '\r', size - at);
    at = found ? static_cast<size_t>(static_cast<const char*>(found) - data) + 1 : size + 1;
    starts_.push_back(at);
  }
  // Only a block still holds line feeds, the line breaks inside its cells; the rows
  // are known already, and every field keeps its length.
  if (zelvoBlock) std::replace(text_.begin(), text_.end(), '\n', '\r');
}

size_t ClipboardLines::FieldCount(size_t row) const {
  const std::string_view line = Line(row);
  return static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
}

void ClipboardLines::Fields(size_t row, std::vector<std::string_view>& fields) const {
  fields.clear();
  const std::string_view line = Line(row);
  size_t at = 0;
  for (;;) {
    const size_t tab = line.find('\t', at);
    if (tab == std::string_view::npos) break;
    fields.push_back(line.substr(at, tab - at));
    at = tab + 1;
  }
  fields.push_back(line.substr(at));
}
