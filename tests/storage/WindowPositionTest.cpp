#include <gtest/gtest.h>

#include "storage/WindowPosition.h"

TEST(WindowPosition, BoundsAndScrollAreTabSeparatedDecimalTexts) {
  EXPECT_EQ(EncodeWindowBounds({100, 80, 600, 400, true}), "100\t80\t600\t400\t1");
  EXPECT_EQ(EncodeWindowBounds({-1280, 0, 1, 2, false}), "-1280\t0\t1\t2\t0");
  EXPECT_EQ(EncodeScrollPosition({35, 1200}), "35\t1200");
}

TEST(WindowPosition, StoredTextsReadBack) {
  struct Case {
    const char* text;
    std::optional<WindowBounds> bounds;
  } cases[] = {
      {"100\t80\t600\t400\t1", WindowBounds{100, 80, 600, 400, true}},
      {"-1280\t-5\t600\t400\t0", WindowBounds{-1280, -5, 600, 400, false}},
      {"100\t80\t600\t400", WindowBounds{100, 80, 600, 400, false}},  // no toolbar flag
      {"1\tx\t\t9\t2", WindowBounds{1, 0, 0, 9, true}},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeWindowBounds(c.text), c.bounds) << c.text;

  EXPECT_EQ(DecodeScrollPosition("35\t1200"), (ScrollPosition{35, 1200}));
  EXPECT_EQ(DecodeScrollPosition("7"), (ScrollPosition{7, 0}));
  EXPECT_EQ(DecodeScrollPosition(""), std::nullopt);
}
