#include "document/SortOrder.h"

#include <algorithm>
#include <numeric>

#include "platform/Strings.h"
#include "util/Globals.h"

double NumericSortKey(std::string_view text) { return fw::Val(text); }

namespace {

std::vector<int32_t> Identity(size_t n) {
  std::vector<int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

}  // namespace

std::vector<int32_t> NumericRowOrder(const std::vector<double>& keys, bool ascending) {
  std::vector<int32_t> order = Identity(keys.size());
  if (ascending)
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return keys[a] < keys[b]; });
  else
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return keys[b] < keys[a]; });
  return order;
}

int CompareSortText(std::string_view a, std::string_view b) { return fw::StrComp(a, b, 1); }

std::vector<int32_t> TextRowOrder(const std::vector<std::string_view>& texts, bool ascending) {
  std::vector<int32_t> order = Identity(texts.size());
  int want = ascending ? -1 : 1;
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return CompareSortText(texts[a], texts[b]) == want;
  });
  return order;
}

bool HeadingOrder(const std::vector<std::string>& headings, bool ascending, bool numeric,
                  std::vector<int32_t>& order) {
  std::vector<std::string> list = headings;
  order = Identity(list.size());
  bool moved = false;
  auto outOfOrder = [&](const std::string& first, const std::string& second) {
    if (numeric) {
      double a = NumericSortKey(first), b = NumericSortKey(second);
      return ascending ? b < a : a < b;
    }
    return fw::StrComp(first, second, 1) == (ascending ? 1 : -1);
  };
  for (size_t i = 0; i + 1 < list.size(); ++i) {
    for (size_t j = i + 1; j < list.size(); ++j) {
      if (!outOfOrder(list[i], list[j])) continue;
      std::swap(list[i], list[j]);
      std::swap(order[i], order[j]);
      moved = true;
    }
  }
  return moved;
}

std::string JoinOrder(const std::vector<int32_t>& order) {
  std::string text;
  text.reserve(order.size() * 7);
  for (size_t k = 0; k < order.size(); ++k) {
    if (k > 0) text += gUsep2;
    text += std::to_string(order[k]);
  }
  return text;
}

bool ParseOrder(std::string_view text, int32_t count, std::vector<int32_t>& order) {
  order.clear();
  if (count <= 0) return text.empty() && count == 0;
  order.reserve(count);
  std::vector<bool> seen(count, false);
  size_t start = 0;
  while (true) {
    size_t end = text.find(gUsep2, start);
    std::string_view field = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (field.empty() || field.size() > 10) return false;
    int64_t value = 0;
    for (char ch : field) {
      if (ch < '0' || ch > '9') return false;
      value = value * 10 + (ch - '0');
    }
    if (value >= count || seen[value]) return false;
    seen[value] = true;
    order.push_back(static_cast<int32_t>(value));
    if (end == std::string_view::npos) break;
    start = end + gUsep2.size();
  }
  if (static_cast<int32_t>(order.size()) != count) return false;
  return true;
}
