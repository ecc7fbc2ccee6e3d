/*
 * Text functions over UTF-8 strings that count positions in characters from 1, plus conversions
 * between numbers and text. Character positions come from walking lead bytes (ByteOfChar,
 * NextChar), so a stray continuation byte rides with the character before it. Searching, splitting
 * and replacing go through Finder, which compares characters case-folded with ICU and answers byte
 * ranges that callers cut at directly. The functions ending in B match exact bytes and count in
 * bytes. CompareText, EqualText, StrComp and the text-order keys fold case the same way, ordering
 * by folded code point rather than by any locale.
 */
#include "platform/Strings.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace fw {

namespace {

// A continuation byte has the bit pattern 10xxxxxx; every other byte begins a character.
inline bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte index just past the character that starts at byte i.
inline size_t NextChar(std::string_view s, size_t i) {
  // Always advances at least one byte, so a stray continuation byte at i still moves on. For "é"
  // (C3 A9), starting at 0 this returns 2.
  ++i;
  while (i < s.size() && IsCont(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// Byte offset of character n (0-based), or s.size() when the text is shorter.
size_t ByteOfChar(std::string_view s, size_t n) {
  size_t i = 0;
  // Pure ASCII prefix: one byte per character.
  size_t limit = std::min(n, s.size());
  while (i < limit && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  // An all-ASCII answer ends here: for "abcé" and n 2 this returns 2 without calling NextChar.
  // Otherwise the slower walk goes on counting from the first non-ASCII byte.
  if (i == n || i == s.size()) return i;
  size_t chars = i;
  while (i < s.size() && chars < n) {
    i = NextChar(s, i);
    ++chars;
  }
  return i;
}

// Number of characters in s[0, byteEnd).
size_t CharsBefore(std::string_view s, size_t byteEnd) {
  size_t chars = 0;
  // A byteEnd inside a character still counts that character. Finder's match starts always fall on
  // character boundaries.
  for (size_t i = 0; i < byteEnd; i = NextChar(s, i)) ++chars;
  return chars;
}

// The code point of the character at [i, end); ill-formed bytes get a value above
// the Unicode range so they only ever match themselves.
UChar32 DecodeAt(std::string_view s, size_t i, size_t end) {
  int32_t pos = 0;
  int32_t len = static_cast<int32_t>(end - i);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data() + i), pos, len, c);
  // Also taken when NextChar grouped more continuation bytes than the lead byte announces. The
  // result is keyed by the first byte alone, so a lone 0xFF gives 0x1100FF.
  if (c < 0 || pos != len) return 0x110000 + static_cast<unsigned char>(s[i]);
  return c;
}

// Adds 32, the ASCII distance from 'A' (65) to 'a' (97).
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
// Setting bit 0x20 lowercases an ASCII letter, so one range check covers both cases; for example,
// 'Q'|0x20 is 'q'.
inline bool IsAsciiLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Letter case only matters when the needle holds a letter or non-ASCII text; for
// separators such as "," or a tab a byte search gives the same answer.
bool NeedsFolding(std::string_view find) {
  for (char c : find)
    if (IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The case-folded code point of the character at byte i; `next` gets the byte after it.
inline UChar32 FoldAt(std::string_view s, size_t i, size_t& next) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    next = i + 1;
    return static_cast<unsigned char>(AsciiLower(s[i]));
  }
  next = NextChar(s, i);
  // Non-ASCII characters are decoded and folded with ICU's default simple folding, so 'É' and 'é'
  // both give U+00E9.
  return u_foldCase(DecodeAt(s, i, next), U_FOLD_CASE_DEFAULT);
}

// A case-insensitive finder over one needle. find() answers byte ranges in the
// haystack, so callers cut and replace without re-walking the text.
class Finder {
 public:
  // needle_ is only a view, so the needle's bytes must outlive the Finder. Every use in this file
  // builds a Finder for a single call.
  explicit Finder(std::string_view needle) : needle_(needle), fold_(NeedsFolding(needle)) {}

  // Finds the first match starting at byte `from` (a character boundary). Returns
  // false when there is none; else sets [begin, end) of the match.
  bool find(std::string_view hay, size_t from, size_t& begin, size_t& end) const {
    // An empty needle never matches. InStr then answers 0, and Replace and ReplaceAll return the
    // text unchanged.
    if (needle_.empty() || from > hay.size()) return false;
    // When the needle holds no letters, folding cannot change which bytes match, so a plain byte
    // search gives the same range faster.
    if (!fold_) {
      size_t p = hay.find(needle_, from);
      if (p == std::string_view::npos) return false;
      begin = p;
      end = p + needle_.size();
      return true;
    }
    size_t n0;
    // The needle's first folded character is computed once; n0 is the byte where its second
    // character starts.
    const UChar32 first = FoldAt(needle_, 0, n0);
    for (size_t i = from; i < hay.size();) {
      size_t next;
      UChar32 c = FoldAt(hay, i, next);
      if (c == first) {
        // Haystack and needle advance in step, each by its own character widths, because equal
        // folded characters can differ in byte length. For example, 'K' is one byte while KELVIN
        // SIGN U+212A is three, yet both fold to 'k'. That is why end comes from h rather than
        // from begin plus the needle's size.
        size_t h = next, k = n0;
        while (k < needle_.size() && h < hay.size()) {
          size_t hn, kn;
          if (FoldAt(hay, h, hn) != FoldAt(needle_, k, kn)) break;
          h = hn;
          k = kn;
        }
        // Only a match of the whole needle counts. If the haystack ran out first, k stays short
        // and the search moves on.
        if (k >= needle_.size()) {
          begin = i;
          end = h;
          return true;
        }
      }
      // A failed try resumes one character after i, not after h, so overlapping candidates are not
      // skipped: the needle "ab" is still found in "aab".
      i = next;
    }
    return false;
  }

 private:
  std::string_view needle_;
  bool fold_;
};

// Only these six ASCII whitespace bytes count as blank, so non-ASCII spaces are never trimmed.
inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Simple per-code-point case mapping; ASCII stays on the fast path.
template <typename AsciiMap, typename UniMap>
std::string MapCase(std::string_view s, AsciiMap ascii, UniMap uni) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(ascii(s[i]));
      ++i;
      continue;
    }
    size_t e = NextChar(s, i);
    UChar32 c = DecodeAt(s, i, e);
    if (c > 0x10FFFF) {
      // Ill-formed bytes are copied through unchanged.
      out.append(s.substr(i, e - i));
    } else {
      char buf[4];
      int32_t n = 0;
      UBool err = false;
      U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, 4, uni(c), err);
      // U8_APPEND writes one to four bytes. If the mapped value cannot be encoded, the original
      // bytes are kept.
      if (err) out.append(s.substr(i, e - i)); else out.append(buf, static_cast<size_t>(n));
    }
    i = e;
  }
  return out;
}

}  // namespace

bool IsAscii(std::string_view s) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  size_t n = s.size(), i = 0;
  // Tests eight bytes at a time: any byte with its top bit set makes the masked word nonzero.
  // memcpy avoids an unaligned read; the loop below handles the last few bytes.
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ULL) return false;
  }
  for (; i < n; ++i)
    if (p[i] & 0x80) return false;
  return true;
}

int Len(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s) n += !IsCont(c);
  // Leading continuation bytes begin no character, so together they count as one, as NextChar
  // groups them: Len("\x80\x80a") is 2. A stray continuation byte after a character adds nothing.
  if (!s.empty() && IsCont(static_cast<unsigned char>(s[0]))) ++n;
  return static_cast<int>(n);
}

std::string Mid(std::string_view s, int start) {
  if (start < 1) start = 1;
  // A start below 1 is treated as 1, and a start past the end yields "". For example, Mid("héllo",
  // 2) is "éllo".
  return std::string(s.substr(ByteOfChar(s, static_cast<size_t>(start - 1))));
}

std::string Mid(std::string_view s, int start, int length) {
  // A negative length means the rest of the text.
  if (length < 0) return Mid(s, start);
  if (start < 1) start = 1;
  size_t b = ByteOfChar(s, static_cast<size_t>(start - 1));
  std::string_view rest = s.substr(b);
  // The length is counted in characters from start: Mid("héllo", 2, 2) is "él".
  return std::string(rest.substr(0, ByteOfChar(rest, static_cast<size_t>(length))));
}

std::string Left(std::string_view s, int count) {
  if (count <= 0) return {};
  return std::string(s.substr(0, ByteOfChar(s, static_cast<size_t>(count))));
}

std::string Right(std::string_view s, int count) {
  if (count <= 0) return {};
  size_t i = s.size();
  int taken = 0;
  // Steps back over continuation bytes to each lead byte. For Right("añb", 2), i goes 4, 3, then
  // from byte 2 (B1) back to 1, which gives "ñb".
  while (i > 0 && taken < count) {
    --i;
    while (i > 0 && IsCont(static_cast<unsigned char>(s[i]))) --i;
    ++taken;
  }
  return std::string(s.substr(i));
}

int InStr(std::string_view s, std::string_view find) { return InStr(1, s, find); }

int InStr(int start, std::string_view s, std::string_view find) {
  if (start < 1) start = 1;
  size_t from = ByteOfChar(s, static_cast<size_t>(start - 1));
  size_t b, e;
  if (!Finder(find).find(s, from, b, e)) return 0;
  // Answers the character position of the first case-insensitive match at or after start, or 0
  // when there is none. For example, InStr(2, "aXbx", "x") searches from byte 1, matches "X" there
  // and answers 2.
  return static_cast<int>(CharsBefore(s, b)) + 1;
}

int InStrB(std::string_view s, std::string_view find) { return InStrB(1, s, find); }

int InStrB(int start, std::string_view s, std::string_view find) {
  if (find.empty()) return 0;
  if (start < 1) start = 1;
  // Both start and the result are byte positions counted from 1, and bytes must match exactly.
  size_t p = s.find(find, static_cast<size_t>(start - 1));
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int CountFields(std::string_view s, std::string_view sep) {
  // "" has no fields; any other text has one more field than it has separator matches. For
  // example, "a,,b" with "," gives 3. Each search resumes at the end of the last match, so matches
  // never overlap.
  if (s.empty()) return 0;
  if (sep.empty()) return 1;
  Finder f(sep);
  int n = 1;
  size_t pos = 0, b, e;
  while (f.find(s, pos, b, e)) {
    ++n;
    pos = e;
  }
  return n;
}

std::string NthField(std::string_view s, std::string_view sep, int n) {
  if (n < 1 || sep.empty()) return {};
  Finder f(sep);
  size_t pos = 0, b, e;
  for (int field = 1;; ++field) {
    bool more = f.find(s, pos, b, e);
    // A field runs to the next match or, for the last field, to the end of the text.
    // NthField("a,b,c", ",", 2) returns "b", and an n past the last field gives "".
    if (field == n) return std::string(s.substr(pos, (more ? b : s.size()) - pos));
    if (!more) return {};
    pos = e;
  }
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    for (size_t i = 0; i < s.size();) {
      size_t e = NextChar(s, i);
      out.emplace_back(s.substr(i, e - i));
      i = e;
    }
    // With an empty separator the text splits into single characters, and "" still gives one empty
    // piece.
    if (out.empty()) out.emplace_back();
    return out;
  }
  Finder f(sep);
  size_t pos = 0, b, e;
  while (f.find(s, pos, b, e)) {
    out.emplace_back(s.substr(pos, b - pos));
    pos = e;
  }
  // The piece after the last separator is always added, so "a," splits into "a" and "".
  out.emplace_back(s.substr(pos));
  return out;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view sep) {
  size_t total = 0;
  // An upper bound, reserving one separator per piece.
  for (const auto& p : pieces) total += p.size() + sep.size();
  std::string out;
  out.reserve(total);
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) out.append(sep);
    out.append(pieces[i]);
  }
  return out;
}

std::string Replace(std::string_view s, std::string_view find, std::string_view with) {
  size_t b, e;
  if (!Finder(find).find(s, 0, b, e)) return std::string(s);
  std::string out;
  out.reserve(s.size() - (e - b) + with.size());
  // Only the first case-insensitive match is replaced, and the replacement goes in verbatim. The
  // matched span, e - b, can differ in bytes from find.
  out.append(s.substr(0, b)).append(with).append(s.substr(e));
  return out;
}

std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view with) {
  Finder f(find);
  size_t pos = 0, b, e;
  if (!f.find(s, 0, b, e)) return std::string(s);
  std::string out;
  out.reserve(s.size());
  do {
    out.append(s.substr(pos, b - pos)).append(with);
    // The search goes on in the original text after each match, so text inserted by a replacement
    // is never searched again: ReplaceAll("aa", "a", "aa") gives "aaaa".
    pos = e;
  } while (f.find(s, pos, b, e));
  out.append(s.substr(pos));
  return out;
}

std::string ReplaceAllB(std::string_view s, std::string_view find, std::string_view with) {
  // An empty find would match everywhere, so the text is returned as is.
  if (find.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  for (size_t p; (p = s.find(find, pos)) != std::string_view::npos; pos = p + find.size())
    out.append(s.substr(pos, p - pos)).append(with);
  out.append(s.substr(pos));
  return out;
}

std::string Trim(std::string_view s) { return RTrim(LTrim(s)); }

std::string LTrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsBlank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i + 1 < s.size() && s[i] == '&') {
    int base = 0;
    switch (s[i + 1] | 0x20) {
      case 'h': base = 16; break;
      case 'o': base = 8; break;
      case 'b': base = 2; break;
    }
    if (base) {
      uint64_t v = 0;
      auto r = std::from_chars(s.data() + i + 2, s.data() + s.size(), v, base);
      if (r.ec != std::errc()) return 0;
      // Hex of up to 32 bits reads as a signed 32-bit value, as the framework's does.
      if (v <= 0xFFFFFFFFULL) return static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(v)));
      return static_cast<double>(v);
    }
  }
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  // Digits on either side of the point count, so ".5" reads as 0.5, while "-" or "." alone gives
  // 0.
  if (!digits) return 0;
  if (i < s.size() && (s[i] | 0x20) == 'e') {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    // An exponent is taken only when digits follow it: "1e" reads as 1 and "2e3x" as 2000.
    if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      i = j;
    }
  }
  const char* b = s.data() + start;
  // from_chars rejects a leading '+' but accepts '-'.
  if (*b == '+') ++b;
  double v = 0;
  // A value beyond double's range leaves v at 0, because from_chars does not assign a value it
  // cannot hold.
  std::from_chars(b, s.data() + i, v);
  return v;
}

std::string Str(std::int64_t value) { return std::to_string(value); }
std::string Str(int value) { return std::to_string(value); }

std::string Str(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero also prints "0".
  if (value == 0) return "0";
  // Whole numbers below 1e15 print without a point, so 3.0 gives "3". Other values take to_chars'
  // shortest round-trip form, so 0.1 gives "0.1" and 1e20 gives "1e+20".
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    return std::to_string(static_cast<std::int64_t>(value));
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string Format(double value, std::string_view format) {
  // Pick the section: positive;negative;zero.
  std::vector<std::string_view> sections;
  size_t from = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '\\') { ++i; continue; }
    if (format[i] == ';') { sections.push_back(format.substr(from, i - from)); from = i + 1; }
  }
  sections.push_back(format.substr(from));
  std::string_view fmt = sections[0];
  bool ownSign = false;  // the section itself carries the sign
  // When the format has two or more sections, a negative value uses the second section, which
  // supplies any sign itself: Format(-5, "0;(0)") gives "(5)". A zero uses the third section when
  // there is one.
  if (value < 0 && sections.size() >= 2) { fmt = sections[1]; ownSign = true; value = -value; }
  if (value == 0 && sections.size() >= 3) fmt = sections[2];

  // Read the pattern: literal text before and after the digit places.
  std::string prefix, suffix;
  int intZeros = 0, fracZeros = 0, fracPlaces = 0;
  bool grouping = false, percent = false, plus = false, seenDigit = false, inFrac = false;
  bool seenPoint = false;
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '\\' && i + 1 < fmt.size()) {
      (seenDigit ? suffix : prefix).push_back(fmt[++i]);
      continue;
    }
    switch (c) {
      case '0': case '#':
        // fracZeros marks the last '0' among the fraction places. For "0.0#" this gives 2 places,
        // of which the first is required, so 1 prints "1.0", 1.5 prints "1.5" and 1.25 prints
        // "1.25".
        if (inFrac) { ++fracPlaces; if (c == '0') fracZeros = fracPlaces; }
        else if (c == '0') ++intZeros;
        seenDigit = true;
        suffix.clear();
        break;
      case '.': inFrac = seenPoint = true; seenDigit = true; suffix.clear(); break;
      // A comma only turns on grouping, and only in the integer part.
      case ',': if (!inFrac) grouping = true; break;
      case '%': percent = true; (seenDigit ? suffix : prefix).push_back(c); break;
      case '+': plus = true; (seenDigit ? suffix : prefix).push_back(c); break;
      default: (seenDigit ? suffix : prefix).push_back(c); break;
    }
  }
  // With no digit places, the literal text is all that is returned.
  if (!seenDigit) return prefix;
  // Format(0.25, "0%") gives "25%".
  if (percent) value *= 100;
  bool negative = value < 0;
  double mag = std::fabs(value);

  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", fracPlaces, mag);
  std::string digits = buf;
  std::string ip = digits, fp;
  if (size_t dot = digits.find('.'); dot != std::string::npos) {
    ip = digits.substr(0, dot);
    fp = digits.substr(dot + 1);
  }
  while (static_cast<int>(fp.size()) > fracZeros && !fp.empty() && fp.back() == '0') fp.pop_back();
  // With no required integer digit, a zero integer part is dropped: Format(0.5, "#.00") gives
  // ".50".
  if (ip == "0" && intZeros == 0) ip.clear();
  while (static_cast<int>(ip.size()) < intZeros) ip.insert(ip.begin(), '0');
  if (grouping && ip.size() > 3) {
    std::string g;
    size_t lead = ip.size() % 3;
    for (size_t k = 0; k < ip.size(); ++k) {
      // The first lead digits (size % 3) come before the first comma, then a comma goes before
      // every further three digits: 1234567 has lead 1 and gives "1,234,567".
      if (k && (k - lead) % 3 == 0 && k >= lead) g.push_back(',');
      g.push_back(ip[k]);
    }
    if (!g.empty() && g[0] == ',') g.erase(0, 1);
    ip = g;
  }
  std::string out;
  bool signInPattern = prefix.find('-') != std::string::npos || prefix.find('+') != std::string::npos;
  // A minus goes in front only when neither the section nor the prefix supplies a sign.
  if (negative && !ownSign && !signInPattern) out.push_back('-');
  for (char c : prefix) {
    // A sign in the pattern becomes '-' for a negative value and otherwise stays as written: with
    // "+0", -3 gives "-3" and 3 gives "+3".
    if (c == '+' || c == '-') out.push_back(negative ? '-' : (c == '+' && plus ? '+' : c));
    else out.push_back(c);
  }
  out += ip;
  if (seenPoint && !fp.empty()) out += "." + fp;
  for (char c : suffix) {
    if (c == '+' || c == '-') out.push_back(negative ? '-' : (c == '+' ? '+' : c));
    else out.push_back(c);
  }
  return out;
}

std::string Hex(std::int64_t value) {
  // Negatives within 32 bits print as 32-bit two's complement, so Hex(-1) gives "FFFFFFFF". Lower
  // values use all 64 bits: Hex(-4294967296) gives "FFFFFFFF00000000".
  uint64_t v = (value < 0 && value >= INT32_MIN) ? static_cast<uint32_t>(static_cast<int32_t>(value))
                                                 : static_cast<uint64_t>(value);
  char buf[20];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string out(buf, r.ptr);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

int Asc(std::string_view s) {
  if (s.empty()) return 0;
  UChar32 c = DecodeAt(s, 0, NextChar(s, 0));
  // An ill-formed first byte answers its own value: Asc("\xFF") gives 255.
  return c > 0x10FFFF ? static_cast<unsigned char>(s[0]) : c;
}

std::string Chr(int codePoint) {
  // Values outside Unicode and surrogate halves give "". Chr(233) gives "é", which is two bytes.
  if (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return {};
  char buf[4];
  int32_t n = 0;
  UBool err = false;
  (void)err;  // the range is checked above
  U8_APPEND(reinterpret_cast<uint8_t*>(buf), n, 4, codePoint, err);
  return std::string(buf, static_cast<size_t>(n));
}

std::string Uppercase(std::string_view s) {
  return MapCase(
      s, [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; },
      [](UChar32 c) { return u_toupper(c); });
}

std::string Lowercase(std::string_view s) {
  return MapCase(s, AsciiLower, [](UChar32 c) { return u_tolower(c); });
}

int CompareText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    size_t nextA, nextB;
    // Compares folded code points one character at a time, so the order follows code points rather
    // than any language's collation. When one text is a prefix of the other, the shorter sorts
    // first: CompareText("abc", "ABCD") gives -1.
    const UChar32 x = FoldAt(a, i, nextA), y = FoldAt(b, j, nextB);
    if (x != y) return x < y ? -1 : 1;
    i = nextA;
    j = nextB;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

namespace {

// Kana and kanji (U+3000 to U+9FFF, well-formed and whole) have no letter case: their
// bytes are their key.
bool IsCaselessJapaneseAt(std::string_view s, size_t i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  // Lead bytes E3 through E9 begin the three-byte forms of U+3000 to U+9FFF. The character must be
  // whole, with exactly two continuation bytes after the lead.
  return b >= 0xE3 && b <= 0xE9 && i + 2 < s.size() && IsCont(static_cast<unsigned char>(s[i + 1])) &&
         IsCont(static_cast<unsigned char>(s[i + 2])) &&
         (i + 3 == s.size() || !IsCont(static_cast<unsigned char>(s[i + 3])));
}

}  // namespace

// True exactly when AppendTextOrderKey would reproduce s unchanged: every byte is ASCII other than
// 'A' to 'Z', or part of a whole caseless kana or kanji character. In that case s is its own key.
bool IsOwnTextOrderKey(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80 && !(b >= 'A' && b <= 'Z')) {
      ++i;
    } else if (IsCaselessJapaneseAt(s, i)) {
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// Appends the folded code points as UTF-8, so comparing two keys byte by byte orders texts by
// folded code point, as CompareText does.
void AppendTextOrderKey(std::string& out, std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (IsCaselessJapaneseAt(s, i)) {
      out.append(s.data() + i, 3);
      i += 3;
      continue;
    }
    size_t next;
    const UChar32 c = FoldAt(s, i, next);
    i = next;
    // UTF-8's byte order is its code points' order; ill-formed bytes, which fold to
    // values past the Unicode range, take the same four-byte form beyond U+10FFFF.
    const uint32_t v = static_cast<uint32_t>(c);
    if (v < 0x80) {
      out.push_back(static_cast<char>(v));
    } else if (v < 0x800) {
      // For example, U+00E9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      out.push_back(static_cast<char>(0xC0 | (v >> 6)));
      out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
    } else if (v < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (v >> 12)));
      out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (v >> 18)));
      out.push_back(static_cast<char>(0x80 | ((v >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (v & 0x3F)));
    }
  }
}

bool EqualText(std::string_view a, std::string_view b) {
  // Byte-identical texts skip folding. Otherwise the texts are compared folded, so "Key" equals
  // "kEY".
  if (a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0) return true;
  return CompareText(a, b) == 0;
}

int StrComp(std::string_view a, std::string_view b, int mode) {
  if (mode == 1) {
    int r = CompareText(a, b);
    if (r != 0) return r;
  }
  // In mode 1, texts that differ only in case are still told apart by byte order: StrComp("a",
  // "A", 1) gives 1, since 0x61 > 0x41. Every other mode compares bytes alone, and the result is
  // always -1, 0 or 1.
  int r = a.compare(b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

}  // namespace fw
