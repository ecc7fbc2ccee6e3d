#include <gtest/gtest.h>

#include "platform/System.h"
#include "util/Globals.h"

TEST(Globals, TablesHaveTheirFixedBoundsAndStartEmpty) {
  EXPECT_EQ(gPref.size(), 51u);
  EXPECT_EQ(gPrefS.size(), 21u);
  EXPECT_EQ(gClr.size(), 21u);
  EXPECT_EQ(gKeyItem.size(), 11u);
  EXPECT_EQ(gKeyCode.size(), 11u);
  EXPECT_EQ(gMenuStat.size(), 101u);
  EXPECT_EQ(gMenuStat[100].size(), 2u);
  // The window array starts with its empty element 0, so the first window lands at 1.
  ASSERT_GE(gIwinS.size(), 1u);
  EXPECT_EQ(gIwinS[0], nullptr);
  EXPECT_EQ(gClr[0], Color(0, 0, 0));
}

TEST(Globals, InitValSetsTheFixedTextsAndTheStartDate) {
  gIcntS = 7;
  const fw::Date before = fw::Date::Now();
  InitVal();
  const fw::Date after = fw::Date::Now();

  EXPECT_EQ(gListCre, "vJq5");
  EXPECT_EQ(gPrefName, "Zelvo初期設定");
  EXPECT_EQ(gCR, "\r");
  EXPECT_EQ(gSp, ":");
  EXPECT_EQ(gUsep1, "\x0B");
  EXPECT_EQ(gUsep2, "\t");
  EXPECT_EQ(gIcntS, 0);
  EXPECT_LE(gTic, fw::Ticks());
  // The test may straddle midnight; the date must be one of the two days seen.
  const bool isBefore = gYY == before.Year && gMM == before.Month && gDD == before.Day;
  const bool isAfter = gYY == after.Year && gMM == after.Month && gDD == after.Day;
  EXPECT_TRUE(isBefore || isAfter) << gYY << "-" << gMM << "-" << gDD;
}
