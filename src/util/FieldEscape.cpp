/*
 * Escapes cell text for records and snapshot lines, where each special character becomes Chr(27)
 * followed by a letter, and UnescapeValue reverses the mapping. A text with nothing to escape is
 * copied without being rebuilt. AppendEscapedLineValue first scans eight bytes at a time for any
 * byte below a space and calls Escape only when it finds one.
 */
#include "util/FieldEscape.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kEscape = '\x1b';

std::string Escape(std::string_view text, bool lineBreaks) {
  auto special = [lineBreaks](char ch) {
    return ch == '\t' || ch == '\v' || ch == kEscape || (lineBreaks && (ch == '\r' || ch == '\n'));
  };
  size_t first = 0;
  while (first < text.size() && !special(text[first])) ++first;
  // For example, "a\tb" copies "a", then writes Chr(27) and 't', then "b".
  if (first == text.size()) return std::string(text);
  std::string out(text.substr(0, first));
  out.reserve(text.size() + 8);
  for (size_t i = first; i < text.size(); ++i) {
    const char ch = text[i];
    if (!special(ch)) {
      out += ch;
      continue;
    }
    out += kEscape;
    switch (ch) {
      case '\t': out += 't'; break;
      case '\v': out += 'v'; break;
      case '\r': out += 'r'; break;
      case '\n': out += 'n'; break;
      default: out += 'e'; break;
    }
  }
  return out;
}

// Where the first byte below a space lies, eight bytes at a time: every escaped
// character is one, and most texts hold none.
bool HasControl(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  // A byte below 0x20 borrows in the subtraction and sets its high bit, while ~word clears that
  // bit for bytes at 0x80 and above. A nonzero result therefore means some byte is a control.
  return (word - kOnes * 0x20) & ~word & kHigh;
}

size_t FirstControl(std::string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (HasControl(word)) break;
  }
  if (i == n) return n;
  // The last few bytes: spaces make up the word of a short text, and a longer one's
  // last eight bytes are looked at again.
  if (i + 8 > n) {
    // Space padding never counts as a control, so a short text is judged by its own bytes only.
    uint64_t word = 0x2020202020202020ull;
    if (n >= 8) std::memcpy(&word, text.data() + n - 8, 8);
    else std::memcpy(&word, text.data(), n);
    if (!HasControl(word)) return n;
  }
  while (i < n && static_cast<unsigned char>(text[i]) >= 0x20) ++i;
  return i;
}

}  // namespace

void AppendEscapedLineValue(std::string& out, std::string_view text) {
  // Any byte below a space sends the text through Escape, which still escapes only tab, Chr(11),
  // Chr(27) and line breaks; other control bytes are copied unchanged.
  if (FirstControl(text) == text.size()) out.append(text);
  else out.append(Escape(text, true));
}

std::string EscapeListValue(std::string_view text) { return Escape(text, false); }
std::string EscapeLineValue(std::string_view text) { return Escape(text, true); }

std::string UnescapeValue(std::string_view text) {
  if (!HasEscapes(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch != kEscape || i + 1 == text.size()) {
      out += ch;
      continue;
    }
    char decoded = 0;
    switch (text[i + 1]) {
      case 't': decoded = '\t'; break;
      case 'v': decoded = '\v'; break;
      case 'r': decoded = '\r'; break;
      case 'n': decoded = '\n'; break;
      case 'e': decoded = kEscape; break;
      default: break;
    }
    if (decoded) {
      out += decoded;
      ++i;
    } else {
      // An escape character at the end, or one with an unknown letter, is kept; that letter is
      // copied on the next pass.
      out += ch;
    }
  }
  return out;
}
