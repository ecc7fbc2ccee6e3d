/*
 * Splits tab-separated text into views of that same text, so the text must outlive them, and reads
 * one field as a 1-based entry, an integer or a boolean.
 */
#include "controls/ColumnFields.h"

#include <algorithm>
#include <cctype>
#include <limits>

std::vector<std::string_view> SplitColumnFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    // Empty text or adjacent tabs give empty fields: "a\t\tb" yields three fields, the middle one
    // empty.
    size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, tab - start));
    start = tab + 1;
  }
}

std::string_view ColumnField(const std::vector<std::string_view>& fields, int k) {
  return k >= 1 && k <= static_cast<int>(fields.size()) ? fields[k - 1] : std::string_view();
}

int ColumnFieldInt(std::string_view text) {
  // Only the integer part is kept, so the fraction and any exponent never matter to
  // the widths, alignments and colours written here.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    // Stops at INT_MAX + 1, so "-2147483648" negates to INT_MIN exactly and longer digit runs
    // cannot overflow v; the clamp below brings +2147483648 back to INT_MAX.
    if (v > std::numeric_limits<int>::max()) v = std::numeric_limits<int>::max() + 1LL;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

bool ColumnFieldBool(std::string_view text) {
  static constexpr std::string_view kTrue = "true";
  // The length is checked first, so the loop never reads past either string.
  if (text.size() != kTrue.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kTrue[i]) return false;
  return true;
}
