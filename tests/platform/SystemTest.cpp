#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <string>
#include <vector>

#include "platform/System.h"

TEST(System, TicksCountSixtiethsOfASecondForward) {
  // Measured against the clock around it rather than a fixed bound, which a busy machine
  // may overrun however long the wait.
  const auto before = std::chrono::steady_clock::now();
  const int32_t start = fw::Ticks();
  QTest::qWait(120);
  const int32_t elapsed = fw::Ticks() - start;
  const auto around = std::chrono::steady_clock::now() - before;
  EXPECT_GE(elapsed, 6);
  // Each reading counts whole ticks of whole milliseconds, so two readings may differ by
  // up to a tick and a millisecond more than the time between them: the bound is kept
  // unrounded.
  const double aroundTicks = std::chrono::duration<double>(around).count() * 60;
  EXPECT_LT(elapsed, aroundTicks + 2);
  EXPECT_GT(fw::DoubleClickTicks(), 0);
}

TEST(System, DatesCarryOverAndRoundTripThroughSeconds) {
  struct Case { int y, m, d; int wantY, wantM, wantD, wantDow; };
  const Case cases[] = {
      {2024, 2, 29, 2024, 2, 29, 5},  // a Thursday
      {2023, 2, 29, 2023, 3, 1, 4},   // no 29 February: carries into March
      {2024, 12, 32, 2025, 1, 1, 4},
      {2100, 2, 29, 2100, 3, 1, 2},   // a century year that is not a leap year
  };
  for (const auto& c : cases) {
    const fw::Date d = fw::Date::Make(c.y, c.m, c.d, 13, 5, 9);
    EXPECT_EQ(d.Year, c.wantY);
    EXPECT_EQ(d.Month, c.wantM);
    EXPECT_EQ(d.Day, c.wantD);
    EXPECT_EQ(d.DayOfWeek, c.wantDow) << c.y << "-" << c.m << "-" << c.d;
    const fw::Date back = fw::Date::FromSeconds(d.ToSeconds());
    EXPECT_EQ(back.Day, d.Day);
    EXPECT_EQ(back.Hour, 13);
    EXPECT_EQ(back.Minute, 5);
    EXPECT_EQ(back.Second, 9);
  }
}

TEST(System, ScreenFactsComeFromTheDesktop) {
  EXPECT_GE(fw::ScreenCount(), 1);
  const fw::ScreenRect r = fw::MainScreenAvailable();
  EXPECT_GT(r.Width, 0);
  EXPECT_GT(r.Height, 0);
  const int32_t c = fw::HighlightColor();
  EXPECT_GE(c, 0);
  EXPECT_LE(c, 0xFFFFFF);
}

TEST(System, AddressesGoThroughTheReplaceableOpener) {
  std::vector<std::string> opened;
  fw::SetUrlOpener([&](const std::string& url) { opened.push_back(url); return true; });
  EXPECT_TRUE(fw::OpenURL("https://example.com/a?b=c"));
  EXPECT_TRUE(fw::OpenPath("/tmp/お読み下さい.rtf"));
  fw::SetUrlOpener(nullptr);
  // With no opener but a test answering dialogs, nothing is launched.
  EXPECT_TRUE(fw::OpenURL("mailto:someone@example.com"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "https://example.com/a?b=c");
  EXPECT_EQ(opened[1].rfind("file:///tmp/", 0), 0u) << opened[1];
}
