#include <gtest/gtest.h>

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
