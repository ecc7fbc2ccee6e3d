#include "platform/qt/ListBoxRows.h"

#include <algorithm>
#include <cstring>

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
  // Built in scratch space that passes from row to row, so a column move over 100,000
  // rows allocates almost nothing.
  static thread_local std::string newText;
  static thread_local std::vector<uint32_t> newEnds;
  const int stored = static_cast<int>(ends.size());
  const size_t n = order.size();
  size_t total = 0;
  for (size_t k = 0; k < n; ++k) {
    int c = order[k];
    if (c >= 0 && c < stored) total += ends[c] - (c == 0 ? 0 : ends[c - 1]);
  }
  // The cells may be read in any order; fetching the row front to back first keeps a
  // reversed or shuffled order from waiting on memory line by line.
  for (size_t off = 0; off < text.size(); off += 64) __builtin_prefetch(text.data() + off);
  newText.resize(total);
  newEnds.resize(n);
  char* out = newText.data();
  uint32_t at = 0, lastNonEmpty = 0;
  for (size_t k = 0; k < n; ++k) {
    int c = order[k];
    if (c >= 0 && c < stored) {
      uint32_t start = c == 0 ? 0 : ends[c - 1];
      uint32_t length = ends[c] - start;
      if (length) {
        // Cells are short: words, then the last bytes, beat a library call each.
        const char* from = text.data() + start;
        char* to = out + at;
        if (length <= 64) {
          uint32_t i = 0;
          for (; i + 8 <= length; i += 8) {
            uint64_t word;
            std::memcpy(&word, from + i, 8);
            std::memcpy(to + i, &word, 8);
          }
          for (; i < length; ++i) to[i] = from[i];
        } else {
          std::memcpy(to, from, length);
        }
        at += length;
        lastNonEmpty = static_cast<uint32_t>(k + 1);
      }
    }
    newEnds[k] = at;
  }
  // Swapping hands this row's old buffers on to the next row as its scratch space.
  text.swap(newText);
  newEnds.resize(lastNonEmpty);
  ends.swap(newEnds);
  if (!checks.empty()) {
    std::vector<bool> newChecks(order.size(), false);
    bool any = false;
    for (size_t k = 0; k < order.size(); ++k) {
      bool v = Check(order[k]);
      newChecks[k] = v;
      any = any || v;
    }
    if (any) checks = std::move(newChecks);
    else checks.clear();
  }
}

}  // namespace fw::detail
