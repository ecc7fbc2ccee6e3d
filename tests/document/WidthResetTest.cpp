/*
 * Tests width parsing. ParseResetWidth accepts only ASCII whole numbers from 1 to 32767, with
 * surrounding spaces or leading zeros, and gives nullopt for anything else. WidthsFromList lays
 * tab-separated widths over the current ones, keeping a current width wherever an entry is missing
 * or rejected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "document/WidthReset.h"
#include "util/Globals.h"

TEST(WidthReset, OnlyWholeWidthsFromOneTo32767AreTaken) {
  struct Case { const char* text; std::optional<int32_t> want; };
  const Case cases[] = {
      {"80", 80}, {" 1 ", 1}, {"32767", 32767}, {"080", 80},
      {"0", std::nullopt}, {"32768", std::nullopt}, {"65535", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
      {"-5", std::nullopt}, {"12.5", std::nullopt}, {"80px", std::nullopt}, {"９０", std::nullopt},
      {"99999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseResetWidth(c.text), c.want) << "'" << c.text << "'";
}

TEST(WidthReset, RecordedListsKeepColumnsTheyDoNotCover) {
  InitVal();
  std::vector<int32_t> current{100, 150, 100};
  EXPECT_EQ(JoinWidths(current, ","), "100,150,100");
  EXPECT_EQ(WidthsFromList("80\t90\t70", current), (std::vector<int32_t>{80, 90, 70}));
  EXPECT_EQ(WidthsFromList("80", current), (std::vector<int32_t>{80, 150, 100}));
  EXPECT_EQ(WidthsFromList("0\tabc\t-4", current), current);
  // Entries beyond the current column count are ignored.
  EXPECT_EQ(WidthsFromList("80\t90\t70\t60", current), (std::vector<int32_t>{80, 90, 70}));
  EXPECT_TRUE(WidthsFromList("", {}).empty());
}
