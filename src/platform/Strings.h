#pragma once
// Text helpers with the framework's semantics over UTF-8 std::string: lengths,
// positions and cuts count characters (code points), positions start at 1, and
// searches ignore letter case (Unicode simple case folding), as the framework's do.
// The byte-wise variants end in B. ASCII text takes fast paths throughout.
//
// A "character" is a lead byte with the continuation bytes that follow it, so text
// that is not valid UTF-8 is still cut consistently and never split inside a byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

// ---- lengths, cuts and positions (1-based, in characters) ----
int Len(std::string_view s);
inline int LenB(std::string_view s) { return static_cast<int>(s.size()); }
// From character `start` (1-based; below 1 reads as 1) to the end, or `length` characters.
std::string Mid(std::string_view s, int start);
std::string Mid(std::string_view s, int start, int length);
std::string Left(std::string_view s, int count);
std::string Right(std::string_view s, int count);

// Character position (1-based) of `find` in `s` at or after character `start`, letter
// case ignored; 0 when absent or when `find` is empty.
int InStr(std::string_view s, std::string_view find);
int InStr(int start, std::string_view s, std::string_view find);
// Byte position (1-based) of an exact byte match at or after byte `start`; 0 when absent.
int InStrB(std::string_view s, std::string_view find);
int InStrB(int start, std::string_view s, std::string_view find);

// ---- fields ----
// Fields are the pieces between occurrences of `sep` (letter case ignored).
// An empty text has no fields; an empty separator makes the whole text one field.
int CountFields(std::string_view s, std::string_view sep);
// Field n (1-based); empty when n is out of range or the separator is empty.
std::string NthField(std::string_view s, std::string_view sep, int n);
// One more piece than there are separators: an empty text gives one empty piece.
// An empty separator splits the text into its characters.
std::vector<std::string> Split(std::string_view s, std::string_view sep);
std::string Join(const std::vector<std::string>& pieces, std::string_view sep);

// ---- replacing ----
// Letter case of `find` is ignored; an empty `find` leaves the text as it is.
std::string Replace(std::string_view s, std::string_view find, std::string_view with);
std::string ReplaceAll(std::string_view s, std::string_view find, std::string_view with);
// Exact byte matches only.
std::string ReplaceAllB(std::string_view s, std::string_view find, std::string_view with);

// ---- white space (space, tab, CR, LF, VT, FF) ----
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// ---- numbers ----
// The leading number of the text: optional blanks, sign, digits, point, digits and
// exponent, or &h / &o / &b with digits; anything else after it is ignored. Text that
// does not start with a number reads as 0.
double Val(std::string_view s);
// The shortest text that reads back as the value; whole numbers have no ".0".
std::string Str(double value);
std::string Str(std::int64_t value);
std::string Str(int value);
// Numeric formats: "0" a digit always shown, "#" a digit shown when significant,
// "." the decimal point, "," thousands grouping, "%" per cent, "+" / "-" sign, "\x" a
// literal x, other characters literal; up to three sections "positive;negative;zero".
std::string Format(double value, std::string_view format);
// Upper-case hexadecimal without leading zeros; negative 32-bit values as their
// 32-bit two's complement ("FFFFFFFF" for -1).
std::string Hex(std::int64_t value);

// ---- characters and case ----
// Code point of the first character; 0 for an empty text.
int Asc(std::string_view s);
// The character with that code point; empty for a value that is none.
std::string Chr(int codePoint);
std::string Uppercase(std::string_view s);
std::string Lowercase(std::string_view s);
// Comparison with letter case ignored: -1, 0 or 1.
int CompareText(std::string_view a, std::string_view b);
// Appends a key of the text whose byte order (shorter first where one is the start of
// the other) is the order CompareText gives, for sorting many texts by keys made once.
void AppendTextOrderKey(std::string& out, std::string_view s);
// True when the text is its own such key (no letter to fold, nothing ill-formed), which
// is quick to tell for most Japanese text.
bool IsOwnTextOrderKey(std::string_view s);
bool EqualText(std::string_view a, std::string_view b);
// mode 0: byte order; mode 1: letter case ignored first, then byte order, so that only
// identical texts compare equal. Result -1, 0 or 1.
int StrComp(std::string_view a, std::string_view b, int mode);

// True when every byte is below 0x80.
bool IsAscii(std::string_view s);

}  // namespace fw
