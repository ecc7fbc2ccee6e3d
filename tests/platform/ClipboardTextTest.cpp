// Text through the system clipboard comes back as it went, large text included (it
// takes another way, through buffers sized in advance).
#include "platform/Clipboard.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ClipboardTextTest, SmallAndLargeTextComeBackUnchanged) {
  // Every UTF-8 length: ASCII, Latin, kana, and a character beyond the BMP (a UTF-16 pair).
  const std::string piece = "a\tñ\r東京ｶﾅ\n𠮷😀x";
  std::string large;
  while (large.size() < (size_t{5} << 20)) large += piece;
  for (const std::string& text : {piece, large}) {
    fw::Clipboard::SetText(text);
    EXPECT_TRUE(fw::Clipboard::HasText());
    const std::string back = fw::Clipboard::Text();
    EXPECT_EQ(back.size(), text.size());
    EXPECT_TRUE(back == text);
    fw::Clipboard::SetTextAndRawData(text, "zlvo", "multi");
    EXPECT_TRUE(fw::Clipboard::Text() == text);
    EXPECT_EQ(fw::Clipboard::RawData("zlvo"), "multi");
  }
  // Malformed UTF-8 comes back with replacement characters, never overrunning.
  std::string bad = large;
  bad[1] = '\xff';
  bad.back() = '\xe6';
  fw::Clipboard::SetText(bad);
  const std::string back = fw::Clipboard::Text();
  EXPECT_EQ(back.substr(0, 1), "a");
  EXPECT_EQ(back.substr(1, 3), "\xef\xbf\xbd");
  EXPECT_EQ(back.substr(4, 1000), bad.substr(2, 1000));
  EXPECT_EQ(back.substr(back.size() - 3), "\xef\xbf\xbd");  // a character cut short at the end
}

}  // namespace
