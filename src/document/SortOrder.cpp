#include "document/SortOrder.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <numeric>

#include "platform/Strings.h"
#include "platform/System.h"
#include "util/Globals.h"

double NumericSortKey(std::string_view text) { return fw::Val(text); }

namespace {

std::vector<int32_t> Identity(size_t n) {
  std::vector<int32_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

}  // namespace

namespace {

// A number's bits turned so that unsigned order is numeric order (-0 counts as 0).
uint64_t OrderedBits(double key) {
  if (key == 0) key = 0;
  uint64_t bits;
  std::memcpy(&bits, &key, sizeof bits);
  return bits & 0x8000000000000000ull ? ~bits : bits | 0x8000000000000000ull;
}

}  // namespace

std::vector<int32_t> NumericRowOrder(const std::vector<double>& keys, bool ascending) {
  // A radix sort of the keys' bits beside the row indexes, a digit a pass from the
  // lowest: each pass keeps the order of the one before, so equal keys stay in
  // their rows' order both ways round, and a million rows take a few passes over one
  // array instead of twenty million comparisons.
  struct Entry {
    uint64_t key;
    int32_t index;
  };
  const size_t n = keys.size();
  std::vector<Entry> entries, other;
  for (std::vector<Entry>* v : {&entries, &other}) {
    v->reserve(n);
    fw::AdviseHugePages(v->data(), n * sizeof(Entry));
    v->resize(n);
  }
  for (size_t i = 0; i < n; ++i) {
    const uint64_t bits = OrderedBits(keys[i]);
    entries[i] = {ascending ? bits : ~bits, static_cast<int32_t>(i)};
  }
  // Eleven bits a pass keep the counts within the cache; all six are counted at once.
  constexpr int kBits = 11;
  constexpr size_t kDigits = size_t(1) << kBits;
  std::vector<size_t> counts(6 * kDigits, 0);
  for (const Entry& e : entries)
    for (int pass = 0; pass < 6; ++pass) ++counts[pass * kDigits + ((e.key >> (pass * kBits)) & (kDigits - 1))];
  for (int pass = 0; pass < 6; ++pass) {
    size_t* count = counts.data() + pass * kDigits;
    const int shift = pass * kBits;
    // A pass where every key has the same digit changes nothing.
    if (n == 0 || count[(entries[0].key >> shift) & (kDigits - 1)] == n) continue;
    size_t at = 0;
    for (size_t d = 0; d < kDigits; ++d) at += std::exchange(count[d], at);
    for (const Entry& e : entries) other[count[(e.key >> shift) & (kDigits - 1)]++] = e;
    entries.swap(other);
  }
  std::vector<int32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = entries[i].index;
  return order;
}

int CompareSortText(std::string_view a, std::string_view b) { return fw::StrComp(a, b, 1); }

namespace {

// The first eight bytes of a key as one number, so that most comparisons of a sort
// settle without following the key into memory.
uint64_t KeyPrefix(std::string_view key) {
  uint64_t v = 0;
  for (size_t i = 0; i < 8; ++i)
    v = v << 8 | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
  return v;
}

int CompareBytes(std::string_view a, std::string_view b) {
  const int r = a.compare(b);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // namespace

std::vector<int32_t> TextRowOrder(const std::vector<std::string_view>& texts, bool ascending) {
  // Each text's key is made once: most texts are their own key (nothing to fold), the
  // others' keys are kept end to end.
  const size_t n = texts.size();
  std::vector<std::string_view> keys(n);
  std::vector<std::pair<size_t, size_t>> folded;  // (row, end in `store`)
  std::string store, key;
  constexpr size_t kAhead = 16;  // texts asked for early, as they lie wherever their rows do
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) __builtin_prefetch(texts[i + kAhead].data());
    if (fw::IsOwnTextOrderKey(texts[i])) {
      keys[i] = texts[i];
      continue;
    }
    key.clear();
    fw::AppendTextOrderKey(key, texts[i]);
    if (key == texts[i]) {
      keys[i] = texts[i];
    } else {
      store += key;
      folded.emplace_back(i, store.size());
    }
  }
  size_t start = 0;
  for (const auto& [row, end] : folded) {
    keys[row] = std::string_view(store).substr(start, end - start);
    start = end;
  }

  struct Entry {
    uint64_t prefix;
    int32_t index;
  };
  std::vector<Entry> entries(n);
  for (size_t i = 0; i < n; ++i) entries[i] = {KeyPrefix(keys[i]), static_cast<int32_t>(i)};
  const int sign = ascending ? 1 : -1;
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    int r = a.prefix < b.prefix ? -1 : a.prefix > b.prefix ? 1 : 0;
    if (r == 0) r = CompareBytes(keys[a.index], keys[b.index]);
    // Texts that differ only in letter case go in byte order.
    if (r == 0) r = CompareBytes(texts[a.index], texts[b.index]);
    if (r != 0) return sign * r < 0;
    return a.index < b.index;
  });
  std::vector<int32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = entries[i].index;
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
