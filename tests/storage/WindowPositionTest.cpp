#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

// The stored bounds are the content's; the frame around it (title bar, menu bar, toolbar
// above) has to come onto a screen whole, with some of the title bar's width.
TEST(WindowPosition, TheFrameAboveTheContentIsPlacedOnAScreen) {
  const std::vector<fw::ScreenRect> screens = {{0, 0, 1280, 800}, {1280, 0, 1024, 768}};
  const fw::FrameMargins titleAndMenu{1, 41, 1, 5}, withToolbar{1, 110, 1, 5};
  struct Case {
    WindowBounds stored;
    fw::FrameMargins frame;
    int left, top;  // where the content goes
  } cases[] = {
      {{-5000, -5000, 600, 400}, titleAndMenu, 1, 41},  // off every screen: the main one's corner
      {{100, 80, 600, 400}, withToolbar, 100, 110},     // title bar above the screen: just low enough
      {{100, 80, 600, 400}, titleAndMenu, 100, 80},     // all of it on the screen
      {{100, 820, 600, 400}, titleAndMenu, 100, 799},   // menu bar below the screen: just high enough
      {{100, 900, 600, 400}, titleAndMenu, 1, 41},      // nothing of it on a screen
      {{1400, 20, 600, 400}, titleAndMenu, 1400, 41},   // on the second screen
      {{-550, 100, 600, 400}, titleAndMenu, -550, 100}, // 40 px of the title bar on the screen
      {{-570, 100, 600, 400}, titleAndMenu, 1, 41},     // less than that
      {{100, 80, 600, 400}, {}, 100, 80},               // no frame known: the content alone
  };
  for (const Case& c : cases) {
    const WindowBounds placed = PlaceOnScreens(c.stored, screens, c.frame);
    EXPECT_EQ(std::make_pair(placed.left, placed.top), std::make_pair(c.left, c.top))
        << c.stored.left << "," << c.stored.top << " frame top " << c.frame.Top;
    EXPECT_EQ(std::make_pair(placed.width, placed.height), std::make_pair(c.stored.width, c.stored.height));
  }
}

// A window stored larger than the screen is cut so that all of it, the frame around the
// content included, lies on the screen it is shown on: the bottom scroll bar too.
TEST(WindowPosition, AWindowLargerThanTheScreenIsCutSoItsWholeFrameFits) {
  const std::vector<fw::ScreenRect> one = {{0, 0, 1400, 1000}};
  const std::vector<fw::ScreenRect> two = {{0, 0, 1280, 800}, {1280, 0, 1024, 768}};
  const fw::FrameMargins titleAndMenu{1, 41, 1, 5}, withToolbar{1, 110, 1, 5};
  struct Case {
    const char* name;
    std::vector<fw::ScreenRect> screens;
    WindowBounds stored;
    fw::FrameMargins frame;
    WindowBounds placed;
  } cases[] = {
      {"larger every way", one, {0, 0, 5000, 5000}, titleAndMenu, {1, 41, 1398, 954}},
      {"larger, with the toolbar", one, {0, 0, 5000, 5000, true}, withToolbar, {1, 110, 1398, 885, true}},
      {"larger, stored lower and further right", one, {100, 80, 5000, 5000}, titleAndMenu, {1, 41, 1398, 954}},
      {"as wide as the screen", one, {100, 80, 1400, 300}, titleAndMenu, {1, 80, 1398, 300}},
      {"as high as the screen", one, {100, 80, 600, 1000}, titleAndMenu, {100, 41, 600, 954}},
      {"fits with its frame", one, {1, 41, 1398, 954}, titleAndMenu, {1, 41, 1398, 954}},
      {"on the smaller screen", two, {1400, 20, 3000, 3000}, titleAndMenu, {1281, 41, 1022, 722}},
      {"no frame known", one, {0, 0, 5000, 5000}, {}, {0, 0, 1400, 1000}},
  };
  for (const Case& c : cases) {
    const WindowBounds placed = PlaceOnScreens(c.stored, c.screens, c.frame);
    EXPECT_EQ(EncodeWindowBounds(placed), EncodeWindowBounds(c.placed)) << c.name;
  }
}
