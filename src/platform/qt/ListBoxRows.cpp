#include "platform/qt/ListBoxRows.h"

#include <algorithm>

namespace fw::detail {

std::string_view Row::Cell(int c) const {
  if (c < 0 || c >= static_cast<int>(ends.size())) return {};
  uint32_t start = c == 0 ? 0 : ends[c - 1];
  return std::string_view(text).substr(start, ends[c] - start);
}

void Row::SetCell(int c, std::string_view value) {
  if (c < 0) return;
  int stored = static_cast<int>(ends.size());
  if (c >= stored) {
    if (value.empty()) return;  // cells past the stored ones are empty already
    ends.resize(c + 1, static_cast<uint32_t>(text.size()));
    text.append(value);
    ends[c] = static_cast<uint32_t>(text.size());
    return;
  }
  uint32_t start = c == 0 ? 0 : ends[c - 1];
  uint32_t oldLen = ends[c] - start;
  text.replace(start, oldLen, value);
  int64_t delta = static_cast<int64_t>(value.size()) - oldLen;
  if (delta != 0)
    for (int k = c; k < stored; ++k) ends[k] = static_cast<uint32_t>(ends[k] + delta);
  // Trailing empty cells need no room.
  while (!ends.empty() && (ends.size() == 1 ? ends[0] == 0 : ends.back() == ends[ends.size() - 2]))
    ends.pop_back();
}

void Row::SetCheck(int c, bool value) {
  if (c < 0) return;
  if (c >= static_cast<int>(checks.size())) {
    if (!value) return;
    checks.resize(c + 1, false);
  }
  checks[c] = value;
}

std::string Row::Tag(int c) const {
  for (const auto& [col, tag] : tags)
    if (col == c) return tag;
  return {};
}

void Row::SetTag(int c, std::string value) {
  for (auto& [col, tag] : tags)
    if (col == c) {
      tag = std::move(value);
      return;
    }
  tags.emplace_back(c, std::move(value));
}

void Row::Truncate(int n) {
  if (static_cast<int>(ends.size()) > n) {
    ends.resize(n);
    text.resize(n == 0 ? 0 : ends.back());
  }
  if (static_cast<int>(checks.size()) > n) checks.resize(n);
  std::erase_if(tags, [n](const auto& t) { return t.first >= n; });
  std::erase_if(formats, [n](const CellOverride& f) { return f.column >= n; });
}

void Row::Gather(const std::vector<int>& order) {
  if (text.empty() && checks.empty()) return;
  std::string newText;
  newText.reserve(text.size());
  std::vector<uint32_t> newEnds(order.size());
  std::vector<bool> newChecks(order.size(), false);
  bool anyCheck = false;
  for (size_t k = 0; k < order.size(); ++k) {
    newText.append(Cell(order[k]));
    newEnds[k] = static_cast<uint32_t>(newText.size());
    bool v = Check(order[k]);
    newChecks[k] = v;
    anyCheck = anyCheck || v;
  }
  text = std::move(newText);
  ends = std::move(newEnds);
  while (!ends.empty() && (ends.size() == 1 ? ends[0] == 0 : ends.back() == ends[ends.size() - 2]))
    ends.pop_back();
  if (anyCheck) checks = std::move(newChecks);
  else checks.clear();
}

}  // namespace fw::detail
