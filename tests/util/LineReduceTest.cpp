/*
 * Checks gReduceSpace, which collapses a line split by commas, tabs or spaces into one text with a
 * single separator that it reports, plus its two helpers. Each case is also split on the reported
 * separator to show the fields a caller gets.
 */
#include "util/LineReduce.h"

#include <gtest/gtest.h>

#include "platform/Strings.h"

namespace {

struct Case {
  const char* line;
  std::array<bool, 3> flags;  // comma, tab, space
  bool escaped;
  const char* reduced;
  const char* sep;
  std::vector<std::string> fields;
};

}  // namespace

TEST(LineReduce, ReducesToOneSeparator) {
  const std::array<bool, 3> C{true, false, false}, T{false, true, false}, S{false, false, true},
      CT{true, true, false}, CS{true, false, true}, TS{false, true, true}, CTS{true, true, true};
  // With several flags, tab wins over comma and comma over space; a comma and a following space
  // then each become a separator, so "a, b" gives "a,,b" with an empty middle field.
  const Case cases[] = {
      {"a, b,,c", C, false, "a, b,,c", ",", {"a", " b", "", "c"}},
      {"  a   b  ", S, false, "a b", " ", {"a", "b"}},
      {"a, b", CS, false, "a,,b", ",", {"a", "", "b"}},
      {"a,b\tc", CT, false, "a\tb\tc", "\t", {"a", "b", "c"}},
      {"a  b\tc", TS, false, "a\tb\tc", "\t", {"a", "b", "c"}},
      {"a, b\tc d", CTS, false, "a\t\tb\tc\td", "\t", {"a", "", "b", "c", "d"}},
      {"a\\,b,c", C, true, "a¥，b,c", ",", {"a¥，b", "c"}},
      {"a\\,b,c", C, false, "a\\,b,c", ",", {"a\\", "b", "c"}},
      {"x¥,y", T, true, "x¥，y", "\t", {"x¥，y"}},
      {"x＼,y", C, true, "x¥，y", ",", {"x¥，y"}},
      {"   ", S, false, "", " ", {""}},
      {"   ", C, false, "   ", ",", {"   "}},
      {"", T, false, "", "\t", {""}},
      {"a　b", S, false, "a　b", " ", {"a　b"}},
      {"a\t", TS, false, "a\t", "\t", {"a", ""}},  // a trailing tab still ends a field
  };
  for (const auto& c : cases) {
    std::string sep = "unset";
    std::string reduced = gReduceSpace(c.line, c.flags, sep, c.escaped);
    EXPECT_EQ(reduced, c.reduced) << c.line;
    EXPECT_EQ(sep, c.sep) << c.line;
    EXPECT_EQ(fw::Split(reduced, sep), c.fields) << c.line;
  }
}

TEST(LineReduce, NoFlagGivesEmptyTextAndKeepsTheSeparator) {
  std::string sep = "keep";
  EXPECT_EQ(gReduceSpace("a,b", {false, false, false}, sep, true), "");
  EXPECT_EQ(sep, "keep");
}

TEST(LineReduce, Helpers) {
  EXPECT_EQ(gReduceSpace2(" a  b c   "), "a b c");
  EXPECT_EQ(gReduceSpace2(""), "");
  // Backslash, full-width backslash and yen before a comma all come out as the yen with a
  // full-width comma, the form the escaped cases above expect.
  EXPECT_EQ(gReduceSpaceES("＼,\\,¥,¥，"), "¥，¥，¥，¥，");
}
