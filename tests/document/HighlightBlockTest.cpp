/*
 * Checks the rectangle of highlighted cells: its corners come out ordered whichever two cells set
 * it, whole-row and whole-column blocks contain just the right cells, a cleared block holds
 * nothing while a kept size survives, and a finished pick answers exactly one click.
 */
#include <gtest/gtest.h>

#include "document/HighlightBlock.h"

TEST(HighlightBlock, CornersAreOrderedWhicheverCellComesFirst) {
  struct Case { int r1, c1, r2, c2; int stRow, stCol, edRow, edCol; };
  // Each case gives the same block from a different corner order, plus one single cell, and the
  // expected start and end never change with the order.
  const Case cases[] = {
      {2, 1, 5, 4, 2, 1, 5, 4},
      {5, 4, 2, 1, 2, 1, 5, 4},
      {5, 1, 2, 4, 2, 1, 5, 4},
      {2, 4, 5, 1, 2, 1, 5, 4},
      {3, 3, 3, 3, 3, 3, 3, 3},
  };
  for (const Case& c : cases) {
    HighlightBlock b;
    b.Set(c.r1, c.c1, c.r2, c.c2);
    EXPECT_TRUE(b.Shown());
    EXPECT_EQ(b.StRow(), c.stRow);
    EXPECT_EQ(b.StCol(), c.stCol);
    EXPECT_EQ(b.EdRow(), c.edRow);
    EXPECT_EQ(b.EdCol(), c.edCol);
    EXPECT_TRUE(b.Contains(c.r1, c.c1) && b.Contains(c.r2, c.c2));
    EXPECT_FALSE(b.Contains(c.edRow + 1, c.stCol));
    EXPECT_FALSE(b.Contains(c.stRow, c.stCol - 1));
  }
}

TEST(HighlightBlock, WholeRowsAndColumns) {
  HighlightBlock b;
  b.SetRow(4, 6);
  EXPECT_TRUE(b.IsWholeRow(5));
  EXPECT_FALSE(b.IsWholeRow(6));
  EXPECT_TRUE(b.Contains(4, 0) && b.Contains(4, 5));
  EXPECT_FALSE(b.Contains(3, 0));

  b.SetColumn(2, 10);
  EXPECT_TRUE(b.IsOneColumn());
  EXPECT_FALSE(b.IsWholeRow(5));
  EXPECT_TRUE(b.Contains(0, 2) && b.Contains(9, 2));
  EXPECT_FALSE(b.Contains(10, 2));

  b.SetColumn(2, 0);  // a column of a grid without rows holds no cell
  EXPECT_FALSE(b.Contains(0, 2));
  b.SetRow(0, 0);
  EXPECT_FALSE(b.Contains(0, 0));
}

TEST(HighlightBlock, ClearedBlockHoldsNothingAndTheCopiedSizeStays) {
  HighlightBlock b;
  b.Set(1, 1, 3, 4);
  b.KeepSize();
  b.Clear();
  EXPECT_FALSE(b.Shown());
  EXPECT_FALSE(b.Contains(2, 2));
  EXPECT_FALSE(b.IsWholeRow(4));
  // KeepSize stored the differences of rows 1 to 3 and columns 1 to 4, so 2 and 3, and Clear
  // leaves them; KeepTextSize then sets both to zero.
  EXPECT_EQ(b.H(), 2);
  EXPECT_EQ(b.W(), 3);
  b.KeepTextSize();
  EXPECT_EQ(b.H(), 0);
  EXPECT_EQ(b.W(), 0);
}

TEST(HighlightBlock, APickTakesOnlyTheClickThatEndsIt) {
  HighlightBlock b;
  EXPECT_FALSE(b.TakePickClick());
  b.SetRow(0, 3);
  // Picked arms exactly one click: the first TakePickClick returns true and disarms it, so the
  // second returns false.
  b.Picked();
  EXPECT_TRUE(b.TakePickClick());
  EXPECT_FALSE(b.TakePickClick());
}
