/*
 * Tests conversion between UTF-8 and the Japanese encodings and UTF-16, the reporting of lost
 * characters, the guessing of an encoding from raw bytes, and the lookup of encodings by numeric
 * value. Samples() supplies UTF-8 and byte pairs that must round-trip exactly in both directions;
 * the guessing test reuses them and adds a table of short, ambiguous inputs whose expected winners
 * pin down the tie-breaking.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

using namespace fw;

namespace {

// Builds a byte string from integers; the cast to char keeps values above 127 as raw bytes.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

struct Sample {
  const char* name;
  TextEncoding enc;
  std::string utf8;
  std::string bytes;
};

// Each sample must convert exactly both ways, so every entry is a character the target encoding
// can hold without loss.
std::vector<Sample> Samples() {
  const auto sj = Encodings::ShiftJIS(), eu = Encodings::EUCJP(), ji = Encodings::ISO2022JP(),
             u16 = Encodings::UTF16();
  return {
      {"sjis kanji", sj, "日本語", B({0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA})},
      {"sjis half-width kana", sj, "ｱｲｳ", B({0xB1, 0xB2, 0xB3})},
      {"sjis circled one", sj, "①", B({0x87, 0x40})},
      {"sjis full-width tilde", sj, "～", B({0x81, 0x60})},
      {"sjis ascii backslash", sj, "a\\b~", "a\\b~"},
      {"euc kanji", eu, "日本語", B({0xC6, 0xFC, 0xCB, 0xDC, 0xB8, 0xEC})},
      {"euc half-width kana", eu, "ｱｲｳ", B({0x8E, 0xB1, 0x8E, 0xB2, 0x8E, 0xB3})},
      {"euc circled one", eu, "①", B({0xAD, 0xA1})},
      {"euc full-width tilde", eu, "～", B({0xA1, 0xC1})},
      {"jis kanji", ji, "日本語", "\x1B$BF|K\\8l\x1B(B"},
      {"jis circled one", ji, "①", "\x1B$B-!\x1B(B"},
      {"jis full-width tilde", ji, "～", "\x1B$B!A\x1B(B"},
      {"utf16 kanji", u16, "日本語", B({0xFE, 0xFF, 0x65, 0xE5, 0x67, 0x2C, 0x8A, 0x9E})},
      {"utf16 kana and emoji", u16, "ｱ😀", B({0xFE, 0xFF, 0xFF, 0x71, 0xD8, 0x3D, 0xDE, 0x00})},
  };
}

}  // namespace

TEST(TextEncoding, ConvertsEachEncodingToAndFromUtf8) {
  for (const auto& s : Samples()) {
    auto out = GetTextConverter(Encodings::UTF8(), s.enc);
    auto in = GetTextConverter(s.enc, Encodings::UTF8());
    ASSERT_TRUE(out && in) << s.name;
    // Starts true so the following check proves Convert clears the flag on a clean conversion
    // rather than leaving it untouched.
    bool lost = true;
    EXPECT_EQ(out->Convert(s.utf8, lost), s.bytes) << s.name;
    EXPECT_FALSE(lost) << s.name;
    EXPECT_EQ(in->Convert(s.bytes, lost), s.utf8) << s.name;
    EXPECT_FALSE(lost) << s.name;
  }
}

TEST(TextEncoding, Utf16ReadsEitherByteOrderAndWritesOneMark) {
  auto in = GetTextConverter(Encodings::UTF16(), Encodings::UTF8());
  // The little-endian mark is honoured and not copied into the output; without a mark the bytes
  // are read big-endian.
  EXPECT_EQ(in->Convert(B({0xFF, 0xFE, 0xE5, 0x65, 0x41, 0x00})), "日A");  // little-endian with mark
  EXPECT_EQ(in->Convert(B({0x65, 0xE5, 0x00, 0x41})), "日A");              // big-endian without
  // The third argument set to false gives a converter for pieces, which writes no byte-order mark:
  // "A" becomes just 00 41.
  auto pieces = GetTextConverter(Encodings::UTF8(), Encodings::UTF16(), false);
  EXPECT_EQ(pieces->Convert("A"), B({0x00, 0x41}));
  // Empty input yields empty output, not a lone mark.
  EXPECT_EQ(GetTextConverter(Encodings::UTF8(), Encodings::UTF16())->Convert(""), "");
}

TEST(TextEncoding, MissingCharactersBecomeQuestionMarksAndAreReported) {
  auto sjis = GetTextConverter(Encodings::UTF8(), Encodings::ShiftJIS());
  // Starts false so the check after it proves Convert sets the flag when a character has no
  // Shift_JIS form and is written as '?'.
  bool lost = false;
  EXPECT_EQ(sjis->Convert("a😀b", lost), "a?b");
  EXPECT_TRUE(lost);
  // The flag is reset on each call, so a clean conversion after a lossy one reports false.
  EXPECT_EQ(sjis->Convert("ab", lost), "ab");
  EXPECT_FALSE(lost);
  // ISO-2022-JP has no half-width kana: they are written full-width, as mail does.
  auto jis = GetTextConverter(Encodings::UTF8(), Encodings::ISO2022JP());
  // Round-trips ｱ through ISO-2022-JP, so the result shows the half-width form came back
  // full-width.
  EXPECT_EQ(GetTextConverter(Encodings::ISO2022JP(), Encodings::UTF8())->Convert(jis->Convert("ｱ")), "ア");
  // Malformed source bytes are reported too.
  GetTextConverter(Encodings::ShiftJIS(), Encodings::UTF8())->Convert(B({0x81}), lost);
  EXPECT_TRUE(lost);
}

TEST(TextEncoding, GuessesShortSamplesOfEachEncoding) {
  for (const auto& s : Samples()) {
    // ASCII is UTF-8; EUC-JP ① alone is also two half-width kana in windows-31j, and
    // the windows-31j reading wins such a tie (see the table below).
    if (s.utf8 == s.bytes || std::string(s.name) == "euc circled one") continue;
    auto g = GuessJapaneseEncoding(s.bytes);
    ASSERT_TRUE(g.has_value()) << s.name;
    EXPECT_EQ(g->InternetName(), s.enc.InternetName()) << s.name;
    auto u = GuessJapaneseEncoding(s.utf8);
    ASSERT_TRUE(u.has_value()) << s.name;
    EXPECT_EQ(u->InternetName(), "UTF-8") << s.name;
  }
  // Each entry gives the encoding the guess must choose; ambiguous inputs show which reading wins
  // a tie.
  struct { std::string bytes; const char* want; } more[] = {
      {"plain", "UTF-8"},
      {"", "UTF-8"},
      {B({0xFF, 0xFE, 0x41, 0x00}), "UTF-16"},
      {B({0xB1, 0xB2}), "Shift_JIS"},               // ｱｲ also reads as EUC-JP
      {B({0xA4, 0xA2, 0xA4, 0xA4}), "EUC-JP"},     // あい in EUC-JP
      {B({0x82, 0xA0}), "Shift_JIS"},              // あ
      {B({0x83, 0x65, 0x83, 0x58, 0x83, 0x67}), "Shift_JIS"},  // テスト
      {B({0xC6, 0xFC}), "EUC-JP"},                 // 日
      {B({0xAD, 0xA1}), "Shift_JIS"},              // ｭ｡, or ① in EUC-JP
      {B({0xAD, 0xA1, 0xC6, 0xFC}), "EUC-JP"},     // ①日 in EUC-JP
  };
  for (const auto& m : more) {
    auto g = GuessJapaneseEncoding(m.bytes);
    ASSERT_TRUE(g.has_value()) << m.want;
    EXPECT_EQ(g->InternetName(), m.want);
  }
  // Bytes that no candidate encoding accepts give no guess at all.
  EXPECT_FALSE(GuessJapaneseEncoding(B({0x80, 0xFF})).has_value());
  EXPECT_FALSE(GuessJapaneseEncoding(B({0x93})).has_value());  // a lead byte cut off
}

// GetTextEncoding maps numeric values to encodings and returns an empty optional for a value it
// does not know.
TEST(TextEncoding, MacBaseValues) {
  EXPECT_EQ(GetTextEncoding(0x0820), Encodings::ISO2022JP());
  EXPECT_EQ(GetTextEncoding(0x0920), Encodings::EUCJP());
  EXPECT_EQ(GetTextEncoding(1), Encodings::MacJapanese());
  EXPECT_EQ(GetTextEncoding(0x0100, 0, 2), Encodings::UTF8());
  EXPECT_FALSE(GetTextEncoding(0x7777).has_value());
}
