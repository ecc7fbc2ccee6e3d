/*
 * Tests the two line-end helpers: gCheckLF strips every LF and reports finding one through a flag,
 * and gStandardCRLF turns CRLF, lone LF and CR alike into a single CR.
 */
#include "util/LineEnds.h"

#include <gtest/gtest.h>

namespace {

TEST(LineEndsTest, CheckLFRemovesLineFeedsAndOnlyEverRaisesTheFlag) {
  struct Case {
    std::string text;
    std::string expected;
    bool found;
  } cases[] = {
      {"a\nb", "ab", true},
      {"a\r\nb", "a\rb", true},
      {"\n\n表\n", "表", true},
      {"ab", "ab", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    // Each case runs with the flag already false and already true, showing gCheckLF only ever sets
    // it and never clears it.
    for (bool before : {false, true}) {
      bool flag = before;
      EXPECT_EQ(gCheckLF(c.text, flag), c.expected) << testing::PrintToString(c.text);
      EXPECT_EQ(flag, before || c.found) << testing::PrintToString(c.text);
    }
  }
}

TEST(LineEndsTest, StandardCRLFMakesEveryLineEndOneCR) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"a\r\nb", "a\rb"},
      {"a\nb", "a\rb"},
      {"a\rb", "a\rb"},
      {"a\n\rb", "a\r\rb"},
      {"a\r\n\nb", "a\r\rb"},
      {"a\r\r\n", "a\r\r"},
      {"\r", "\r"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(gStandardCRLF(c.text), c.expected) << testing::PrintToString(c.text);
}

}  // namespace
