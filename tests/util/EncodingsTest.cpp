#include "util/Encodings.h"

#include <gtest/gtest.h>

namespace {

const std::string kSjisNihon = "\x93\xFA\x96\x7B";  // 日本
const std::string kEucNihon = "\xC6\xFC\xCB\xDC";
const std::string kUtf16Nihon = std::string("\xFE\xFF\x65\xE5\x67\x2C", 6);

class Encodings : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) gEncInit();
  }
  void TearDown() override {
    for (auto* c : {&gTc_SJISUTF8, &gTc_UTF16UTF8, &gTc_UTF8SJIS, &gTc_UTF16SJIS, &gTc_UTF8UTF16,
                    &gTc_EUCUTF8, &gTc_JISUTF8})
      c->reset();
  }
};

}  // namespace

// Every function works the same with and without the cached converters.
INSTANTIATE_TEST_SUITE_P(CachedOrNot, Encodings, testing::Bool());

TEST_P(Encodings, ConvertsByName) {
  struct { std::string text; const char* from; const char* to; std::string want; } cases[] = {
      {kSjisNihon, "Shift-JIS", "UTF-8", "日本"},
      {kSjisNihon, "shift-jis", "utf-8", "日本"},  // names ignore letter case
      {"日本", "UTF-8", "Shift-JIS", kSjisNihon},
      {kEucNihon, "EUC", "UTF-8", "日本"},
      {"\x1B$BF|K\\\x1B(B", "JIS", "UTF-8", "日本"},
      {"日本", "UTF-8", "EUC", kEucNihon},
      {"日本", "Auto", "JIS", "\x1B$BF|K\\\x1B(B"},
      {"日本", "UTF-8", "UTF-16", kUtf16Nihon},
      {kUtf16Nihon, "UTF-16", "Shift-JIS", kSjisNihon},
      {kSjisNihon, "Auto", "UTF-8", "日本"},
      {kSjisNihon, "Auto", "Shift-JIS", kSjisNihon},
      {"日本", "Auto", "Shift-JIS", kSjisNihon},
      {kEucNihon, "Auto", "UTF-8", kEucNihon},     // EUC-JP is never guessed by name
      {"日本", "Auto", "Auto", "日本"},             // "Auto" as a target is the default
      {kSjisNihon, "UTF-8", "UTF-8", kSjisNihon},   // a name to itself never converts
      {kSjisNihon, "Shift-JIS", "Shift-JIS", kSjisNihon},
      {"日本", "デフォルト", "whatever", "日本"},
  };
  for (const auto& c : cases) EXPECT_EQ(gEncText(c.text, c.from, c.to), c.want) << c.from << " -> " << c.to;
}

TEST_P(Encodings, ExportMarksWhatTheTargetLacks) {
  bool lost = false;
  EXPECT_EQ(gEncText("a😀", "Auto", "Shift-JIS", lost), "a?");
  EXPECT_TRUE(lost);
  EXPECT_EQ(gEncText("日本", "Auto", "Shift-JIS", lost), kSjisNihon);
  EXPECT_FALSE(lost);
}

TEST_P(Encodings, GuessedConversionsForDocumentsAndClipboard) {
  // gEncSJIS for writing, gEncUTF8 for reading back, field by field.
  for (std::string cell : {"日本", "ｱｲｳ", "①～", "plain", "", "😀 and 日本", "Ωé", "𠮷野家"}) {
    std::string stored = gEncSJIS(cell);
    EXPECT_EQ(gEncUTF8(stored), cell) << cell;
  }
  EXPECT_EQ(gEncSJIS("日本"), kSjisNihon);
  EXPECT_EQ(gEncSJIS(kSjisNihon), kSjisNihon);
  EXPECT_EQ(gEncSJIS(kUtf16Nihon), kSjisNihon);
  EXPECT_EQ(gEncSJIS("😀"), "😀");  // kept whole in UTF-8, never "?"
  EXPECT_EQ(gEncUTF8(kUtf16Nihon), "日本");
  // Short Shift-JIS texts that also read as EUC-JP come back as Shift-JIS: that is what
  // stored texts are. Whatever the bytes, what reaches memory is UTF-8.
  EXPECT_EQ(gEncUTF8("\x8E\xB5"), "七");
  EXPECT_EQ(gEncUTF8("\x8E\xC0"), "実");
  const std::string unguessable = "\x80\xFF";
  EXPECT_EQ(gEncSJIS(unguessable), unguessable);
  for (const std::string& bytes : {kEucNihon, unguessable})
    EXPECT_TRUE(fw::IsValidUtf8(gEncUTF8(bytes))) << bytes;
  EXPECT_EQ(gEncUTF8alt(kSjisNihon + "\xFF", "Shift_JIS"), "日本\xEF\xBF\xBD");  // read as Shift-JIS anyway
  EXPECT_EQ(gEncUTF8alt("日本", "Shift_JIS"), "日本");
}

TEST_P(Encodings, NamesAndGuessedNames) {
  EXPECT_EQ(gEncGet("Auto"), fw::Encodings::SystemDefault());
  EXPECT_EQ(gEncGet("euc"), fw::Encodings::EUCJP());
  EXPECT_EQ(gEncGet("JIS"), fw::Encodings::ISO2022JP());
  EXPECT_EQ(gEncGet("Shift-JIS").InternetName(), "Shift_JIS");
  EXPECT_EQ(gEncTextGetEnc(kSjisNihon), "Shift-JIS");
  EXPECT_EQ(gEncTextGetEnc(kUtf16Nihon), "UTF-16");
  EXPECT_EQ(gEncTextGetEnc("abc"), "UTF-8");
  EXPECT_EQ(gEncTextGetEnc(kEucNihon), "デフォルト");
}
