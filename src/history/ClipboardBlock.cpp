#include "history/ClipboardBlock.h"

#include <algorithm>

std::string ClipboardBlockText(int32_t rows, int32_t columns, int32_t r0, int32_t r1, int32_t c0, int32_t c1,
                               const std::function<std::string_view(int32_t, int32_t)>& cell) {
  std::string text;
  const int32_t lastRow = std::min(r1, rows - 1), lastColumn = std::min(c1, columns - 1);
  for (int32_t r = std::max(r0, 0); r <= lastRow; ++r) {
    for (int32_t c = std::max(c0, 0); c <= lastColumn; ++c) {
      if (c != c0) text += '\t';
      const std::string_view value = cell(r, c);
      const size_t start = text.size();
      text.append(value);
      std::replace(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\r', '\n');
    }
    text += '\r';
  }
  return text;
}

std::vector<std::vector<std::string>> SplitClipboardText(std::string_view text, bool zelvoBlock) {
  std::string standard;
  if (!zelvoBlock) {
    standard.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      standard += text[i] == '\n' ? '\r' : text[i];
    }
    text = standard;
  }
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string>& fields = rows.emplace_back();
    const std::string_view line = text.substr(start, end - start);
    size_t f = 0;
    for (;;) {
      const size_t tab = line.find('\t', f);
      std::string& field = fields.emplace_back(line.substr(f, tab == std::string_view::npos ? line.npos : tab - f));
      std::replace(field.begin(), field.end(), '\n', '\r');
      if (tab == std::string_view::npos) break;
      f = tab + 1;
    }
    start = end + 1;
  }
  return rows;
}
