#include "platform/TextFinder.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/utf8.h>

namespace fw {

namespace {

inline bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

inline size_t NextChar(std::string_view s, size_t i) {
  ++i;
  while (i < s.size() && IsCont(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// The folded code point of the character at byte i, as InStr folds it: ASCII by its
// own lower case, the rest by ICU's simple folding; an ill-formed sequence gets a
// value above the Unicode range so it only matches itself.
int FoldAt(std::string_view s, size_t i, size_t& next) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    next = i + 1;
    return (b >= 'A' && b <= 'Z') ? b + 32 : b;
  }
  next = NextChar(s, i);
  int32_t pos = 0;
  const int32_t len = static_cast<int32_t>(next - i);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data() + i), pos, len, c);
  if (c < 0 || pos != len) return 0x110000 + b;
  return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

int FoldCodePoint(UChar32 c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return u_foldCase(c, U_FOLD_CASE_DEFAULT);
}

std::string Utf8(UChar32 c) {
  char buf[4];
  int32_t n = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, 4, c, error);
  return error ? std::string() : std::string(buf, static_cast<size_t>(n));
}

bool NeedsFolding(std::string_view text) {
  for (char ch : text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b >= 0x80 || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z')) return true;
  }
  return false;
}

}  // namespace

TextFinder::TextFinder(std::string_view needle) : needle_(needle), fold_(NeedsFolding(needle)) {
  if (!fold_ || needle_.empty()) return;
  size_t next = 0;
  const int first = FoldAt(needle_, 0, next);
  for (size_t i = next; i < needle_.size();) rest_.push_back(FoldAt(needle_, i, i));
  if (first > 0x10FFFF) return;  // an ill-formed first character: every position is tried
  // Every character whose folding gives the first one: "k" is also found as "K" and as
  // the Kelvin sign; characters without case have only themselves.
  icu::UnicodeSet spellings(first, first);
  spellings.closeOver(USET_CASE_INSENSITIVE);
  for (int32_t r = 0; r < spellings.getRangeCount(); ++r)
    for (UChar32 c = spellings.getRangeStart(r); c <= spellings.getRangeEnd(r); ++c)
      if (FoldCodePoint(c) == first)
        if (std::string bytes = Utf8(c); !bytes.empty()) firsts_.push_back(std::move(bytes));
}

bool TextFinder::MatchesAt(std::string_view hay, size_t at) const {
  for (int want : rest_) {
    if (at >= hay.size()) return false;
    if (FoldAt(hay, at, at) != want) return false;
  }
  return true;
}

bool TextFinder::In(std::string_view hay) const {
  if (needle_.empty()) return false;
  if (!fold_) return hay.find(needle_) != std::string_view::npos;
  if (firsts_.empty()) {
    const std::string_view needle = needle_;
    size_t firstEnd = 0;
    const int first = FoldAt(needle, 0, firstEnd);
    for (size_t i = 0; i < hay.size();) {
      size_t next;
      if (FoldAt(hay, i, next) == first && MatchesAt(hay, next)) return true;
      i = next;
    }
    return false;
  }
  for (const std::string& first : firsts_)
    for (size_t at = hay.find(first); at != std::string_view::npos; at = hay.find(first, at + 1))
      if (MatchesAt(hay, at + first.size())) return true;
  return false;
}

}  // namespace fw
