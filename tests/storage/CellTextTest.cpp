#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "storage/CellText.h"
#include "util/Encodings.h"

// The short cuts must give exactly what the general conversions give.
TEST(CellText, ShortCutsAgreeWithTheGeneralConversions) {
  const std::string inMemory[] = {
      "", "abc 123", "\\~", "見出し", "ﾊﾝｶｸ", "①～", "東京都千代田区1-1", "絵文字😀", "한국어",
      "\x1B$B", "é", "実", "七", "ｱ", "ｱｲ", "ｱｲｳ", "𠮷野家", "ｶﾞｷﾞ東京",
  };
  for (const std::string& text : inMemory) {
    const std::string stored = CellTextToFile(text);
    EXPECT_EQ(stored, gEncSJIS(text)) << text;
    EXPECT_EQ(CellTextFromFile(stored), gEncUTF8(stored)) << text;
    EXPECT_EQ(CellTextFromFile(stored), text) << "comes back whole: " << text;
  }
  const std::string fromElsewhere[] = {
      "\x8C\xA9\x8F\x6F\x82\xB5",  // Shift-JIS
      "\xB8\xAB\xBD\xD0\xA4\xB7",  // EUC-JP
      "\xB6\xC5",                  // half-width kana, or EUC-JP
      "\x8E\xB6\x8E\xC5",          // the same kana in EUC-JP
      "\xFE\xFF\x30\x42",          // UTF-16 with its mark
      "\x82",                      // cut short
      "\x85\x40",                  // a hole in Shift-JIS
      "\xFF\xFF",
      "\x1B$B$\"\x1B(B",           // ISO-2022-JP
  };
  for (const std::string& bytes : fromElsewhere)
    EXPECT_EQ(CellTextFromFile(bytes), gEncUTF8(bytes)) << testing::PrintToString(bytes);
}

// The writer's in-place encoding gives the same bytes, or leaves the text to the general
// way; an escape sequence is seen wherever it stands in a longer text.
TEST(CellText, InPlaceEncodingAgreesOrDeclines) {
  const std::string texts[] = {
      "", "abc 123", "abcdefgh12345", "見出し", "ﾊﾝｶｸ", "東京都千代田区1-1", "絵文字😀", "é", "実",
      "ｱｲ", "ｶﾞｷﾞ東京", "abcdefghij\x1B$B", "abcdefgh\x1B", "\x1B$Babcdefghijk", "abcdefghijklmn\x1B(B",
  };
  for (const std::string& text : texts) {
    std::string out(text.size(), '\0');
    const size_t n = EncodeCellTextToFile(text, out.data());
    if (n == std::string_view::npos) continue;
    EXPECT_EQ(out.substr(0, n), CellTextToFile(text)) << text;
  }
  for (const char* plain : {"", "abc 123", "abcdefgh12345"}) {
    std::string out(16, '\0');
    EXPECT_EQ(EncodeCellTextToFile(plain, out.data()), std::string_view(plain).size()) << plain;
  }
  char none = 'x';  // an empty cell, with no bytes behind it
  EXPECT_EQ(EncodeCellTextToFile(std::string_view(), &none), 0u);
}

// Plain text is told eight bytes at a time: an escape or a high byte is seen wherever
// it stands, in texts of every length.
TEST(CellText, PlainTextIsToldAtEveryLengthAndPosition) {
  EXPECT_TRUE(CellTextIsPlain(std::string_view()));  // an empty cell, with no bytes behind it
  for (size_t length = 0; length <= 20; ++length) {
    const std::string plain(length, 'a');
    EXPECT_TRUE(CellTextIsPlain(plain)) << length;
    for (size_t at = 0; at < length; ++at)
      for (const char odd : {'\x1B', '\x80', '\xE3'}) {
        std::string text = plain;
        text[at] = odd;
        EXPECT_FALSE(CellTextIsPlain(text)) << testing::PrintToString(text);
      }
  }
}
