/*
 * Tests the string helpers, which count lengths and positions from 1 in characters of UTF-8 text,
 * while the B forms count bytes and match case exactly. InStr, ReplaceAll, EqualText and
 * CompareText fold case, full-width letters included; Val, Str, Format, Hex, Asc and Chr convert
 * between text and numbers or code points.
 */
#include "platform/Strings.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(Strings, LengthsAndCutsCountCharacters) {
  const std::string jp = "日本語abc";  // 3 three-byte characters, then ASCII
  // 日本語 is 9 bytes, so LenB gives 9 + 3 = 12 while Len gives 6.
  EXPECT_EQ(Len(jp), 6);
  EXPECT_EQ(Len(""), 0);
  EXPECT_EQ(LenB(jp), 12);
  // A start past the end gives "", and a length running past the end is cut.
  EXPECT_EQ(Mid(jp, 2, 2), "本語");
  EXPECT_EQ(Mid(jp, 3), "語abc");
  EXPECT_EQ(Mid(jp, 0, 1), "日");
  EXPECT_EQ(Mid(jp, 7), "");
  EXPECT_EQ(Mid(jp, 5, 99), "bc");
  EXPECT_EQ(Left(jp, 2), "日本");
  EXPECT_EQ(Left(jp, 0), "");
  EXPECT_EQ(Right(jp, 4), "語abc");
  EXPECT_EQ(Right(jp, 99), jp);
  // 😀 counts as one character though it takes four bytes.
  EXPECT_EQ(Right("😀x", 2), "😀x");  // four-byte character
}

TEST(Strings, InStrIgnoresCaseAndCountsCharacters) {
  // The result is a character position from 1, or 0 when there is no match from start onward or
  // find is empty.
  struct { int start; const char* s; const char* find; int want; } cases[] = {
      {1, "Hello World", "world", 7},
      {1, "日本語ABC", "abc", 4},
      {1, "日本語ABC", "語", 3},
      {4, "abcabc", "ABC", 4},
      {5, "abcabc", "abc", 0},
      {1, "abc", "", 0},
      {1, "ÄÖÜ straße", "öü", 2},
      {1, "ＡＢＣ", "ｂ", 2},  // full-width letters fold too
      {1, "a,b", ",", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(InStr(c.start, c.s, c.find), c.want) << c.s << " / " << c.find;
  // 本 starts at byte 4, after the three bytes of 日, and case must match.
  EXPECT_EQ(InStrB("日本", "本"), 4);
  EXPECT_EQ(InStrB("ABC", "b"), 0);
}

TEST(Strings, FieldsSplitAndJoin) {
  EXPECT_EQ(CountFields("a,b,,c", ","), 4);
  // An empty string has no fields, yet Split of it gives one empty element.
  EXPECT_EQ(CountFields("", ","), 0);
  EXPECT_EQ(CountFields("abc", ","), 1);
  EXPECT_EQ(NthField("a,b,,c", ",", 2), "b");
  EXPECT_EQ(NthField("a,b,,c", ",", 3), "");
  EXPECT_EQ(NthField("a,b,,c", ",", 4), "c");
  EXPECT_EQ(NthField("a,b", ",", 5), "");
  EXPECT_EQ(NthField("12.5", ".", 1), "12");
  // The separator matches regardless of case, so X and x both split.
  EXPECT_EQ(NthField("aXbxc", "x", 3), "c");
  EXPECT_EQ(NthField("日\x01本", "\x01", 2), "本");

  using V = std::vector<std::string>;
  EXPECT_EQ(Split("a,,b,", ","), (V{"a", "", "b", ""}));
  EXPECT_EQ(Split("", ","), (V{""}));
  EXPECT_EQ(Split("a--b", "--"), (V{"a", "b"}));
  EXPECT_EQ(Split("日本", ""), (V{"日", "本"}));
  EXPECT_EQ(Join(V{"a", "", "b"}, "\t"), "a\t\tb");
  EXPECT_EQ(Join(V{}, ","), "");
}

TEST(Strings, ReplaceAndTrim) {
  EXPECT_EQ(ReplaceAll("a,b,,c", ",", "\t"), "a\tb\t\tc");
  // Matches ignore case and do not overlap: "aaaa" with "aa" to "a" gives "aa". An empty find
  // changes nothing.
  EXPECT_EQ(ReplaceAll("Abcabc", "ABC", "x"), "xx");
  EXPECT_EQ(ReplaceAll("¥,x¥,", "¥,", "¥，"), "¥，x¥，");
  EXPECT_EQ(ReplaceAll("aaa", "", "b"), "aaa");
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "aa");
  // Replace changes only the first match; ReplaceAllB matches case exactly.
  EXPECT_EQ(Replace("abab", "B", "x"), "axab");
  EXPECT_EQ(ReplaceAllB("Abab", "a", "x"), "Abxb");
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  // Only ASCII spaces, tabs and line ends are trimmed.
  EXPECT_EQ(Trim("　a　"), "　a　");  // the ideographic space is text
}

TEST(Strings, ValReadsTheLeadingNumber) {
  // Reading stops where a number cannot go on: "1e" and "1,000" both read 1. &hFFFFFFFF wraps to
  // -1 as a 32-bit value.
  struct { const char* s; double want; } cases[] = {
      {"", 0}, {"abc", 0}, {"12abc", 12}, {"  -3.5", -3.5}, {"+7", 7}, {".5", 0.5},
      {"1e3", 1000}, {"1e", 1}, {"007", 7}, {"1,000", 1}, {"&hFF", 255},
      {"&hFFFFFFFF", -1}, {"&b101", 5}, {"-", 0}, {".", 0}, {"1.50", 1.5},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.s), c.want) << c.s;
}

TEST(Strings, StrGivesTheShortestForm) {
  // 1e20 takes exponent form while a 12-digit integer stays plain.
  struct { double v; const char* want; } cases[] = {
      {0, "0"}, {-0.0, "0"}, {7, "7"}, {-12, "-12"}, {1.5, "1.5"}, {0.1, "0.1"},
      {123456789012.0, "123456789012"}, {1e20, "1e+20"},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.v), c.want) << c.v;
  EXPECT_EQ(Str(42), "42");
  EXPECT_EQ(Str(std::int64_t{-9000000000}), "-9000000000");
}

TEST(Strings, FormatPatterns) {
  // 0 always prints a digit and # only a needed one, so zero under "########" gives "". % scales
  // by 100, and ";" separates the positive, negative and zero sections, the negative one adding no
  // minus.
  struct { double v; const char* fmt; const char* want; } cases[] = {
      {2024, "0000", "2024"}, {7, "00", "07"}, {123, "00", "123"},
      {1234, "00,000", "01,234"}, {1234567, "00,000", "1,234,567"}, {12, "00,000", "00,012"},
      {12345678, "########", "12345678"}, {0, "########", ""}, {-5, "########", "-5"},
      {1.784, "#.##", "1.78"}, {1.5, "0.00", "1.50"}, {0.25, "0%", "25%"},
      {-3, "0;(0)", "(3)"}, {0, "0;(0);zero", "zero"}, {1234.5, "#,##0.0", "1,234.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.v, c.fmt), c.want) << c.v << " " << c.fmt;
}

TEST(Strings, CharactersCaseAndComparison) {
  EXPECT_EQ(Hex(255), "FF");
  EXPECT_EQ(Hex(0), "0");
  EXPECT_EQ(Hex(-1), "FFFFFFFF");
  // Asc gives the first character's code point, and 0 for empty text.
  EXPECT_EQ(Asc("あ"), 0x3042);
  EXPECT_EQ(Asc(""), 0);
  EXPECT_EQ(Chr(9), "\t");
  EXPECT_EQ(Chr(0xA5), "¥");
  EXPECT_EQ(Chr(0x1F600), "😀");
  EXPECT_EQ(Uppercase("abcäｂ"), "ABCÄＢ");
  EXPECT_EQ(Lowercase("ABCÄ日"), "abcä日");
  EXPECT_TRUE(EqualText("ZELV", "zelv"));
  EXPECT_TRUE(EqualText("Ｓｈｉｆｔ", "ｓｈｉｆｔ"));
  EXPECT_FALSE(EqualText("abc", "abd"));
  EXPECT_EQ(CompareText("apple", "Banana"), -1);
  EXPECT_EQ(CompareText("ab", "a"), 1);
  // Mode 0 compares bytes, so "a" (0x61) follows "B" (0x42); mode 1 puts letters in alphabetical
  // order first, yet "a" still follows "A".
  EXPECT_EQ(StrComp("a", "A", 1), 1);
  EXPECT_EQ(StrComp("a", "B", 1), -1);
  EXPECT_EQ(StrComp("a", "B", 0), 1);
  EXPECT_EQ(StrComp("x", "x", 1), 0);
}
