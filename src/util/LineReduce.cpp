/*
 * Nothing is cut here: each call rewrites one line so that a single separator byte remains.
 * Escaped commas are hidden first when asked, space runs are collapsed by gReduceSpace2, and the
 * other ticked separators are swapped into the chosen one.
 */
#include "util/LineReduce.h"

#include <algorithm>

#include "platform/Strings.h"

namespace {

constexpr std::string_view kProtectedComma = "¥，";

// Every occurrence of one ASCII byte replaced by another; UTF-8 never holds an ASCII
// byte inside a character, so this is the character-wise replacement.
std::string Swap(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

}  // namespace

std::string gReduceSpaceES(std::string_view text) {
  // The replacement ends in a fullwidth comma, not byte 44, so a later pass never matches text
  // that an earlier pass produced.
  std::string s = fw::ReplaceAllB(text, "＼,", kProtectedComma);
  s = fw::ReplaceAllB(s, "\\,", kProtectedComma);
  return fw::ReplaceAllB(s, "¥,", kProtectedComma);
}

std::string gReduceSpace2(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    // Trailing spaces leave end equal to i, so nothing is added; "  a  b " gives "a b".
    if (end > i) {
      if (!out.empty()) out.push_back(' ');
      out.append(text.substr(i, end - i));
    }
    i = end;
  }
  return out;
}

std::string gReduceSpace(std::string_view line, const std::array<bool, 3>& flags, std::string& separator,
                         bool escapedComma) {
  std::string text = escapedComma ? gReduceSpaceES(line) : std::string(line);
  const bool comma = flags[0], tab = flags[1], space = flags[2];
  // With no separator ticked the result is empty and separator keeps its old value.
  if (!comma && !tab && !space) return {};
  if (comma && !tab && !space) {
    separator = ",";
    return text;
  }
  if (!comma && tab && !space) {
    separator = "\t";
    return text;
  }
  if (!comma && !tab && space) {
    separator = " ";
    return gReduceSpace2(text);
  }
  if (comma && tab && !space) {
    separator = "\t";
    return Swap(std::move(text), ',', '\t');
  }
  if (comma && !tab && space) {
    separator = ",";
    // Spaces collapse before they turn into commas, so "a  b,c" gives "a,b,c".
    return Swap(gReduceSpace2(text), ' ', ',');
  }
  // Tab and space are both ticked, with or without comma, and every ticked separator becomes a
  // tab.
  separator = "\t";
  std::string reduced = Swap(gReduceSpace2(text), ' ', '\t');
  return comma ? Swap(std::move(reduced), ',', '\t') : reduced;
}
