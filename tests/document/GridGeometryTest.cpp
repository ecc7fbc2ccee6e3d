#include <gtest/gtest.h>

#include "document/GridGeometry.h"

TEST(GridGeometry, PointerColumnTakesTheRightColumnOnABorder) {
  const std::vector<int32_t> widths = {100, 50, 80};
  struct { int p, column; } cases[] = {
      {0, 1}, {99, 1}, {100, 2}, {149, 2}, {150, 3}, {229, 3}, {5000, 3},
  };
  for (auto c : cases) EXPECT_EQ(PointerColumn(c.p, widths), c.column) << c.p;
  EXPECT_EQ(PointerColumn(10, {}), 0);
}

TEST(GridGeometry, ColumnAtXTakesTheLeftColumnOnABorderAndFollowsTheScroll) {
  const std::vector<int32_t> widths = {100, 100, 100};
  struct { int x, scroll, column; } cases[] = {
      {0, 50, 0}, {50, 50, 0}, {51, 50, 1}, {250, 50, 2}, {251, 50, -1},
      {100, 0, 0}, {101, 0, 1}, {-1, 0, -1},
  };
  for (auto c : cases) EXPECT_EQ(ColumnAtX(c.x, c.scroll, widths), c.column) << c.x;
  EXPECT_EQ(ColumnAtX(0, 0, {}), -1);
}

TEST(GridGeometry, StatusTextPutsTheColumnFirst) {
  EXPECT_EQ(StatusText(2, 1, SizeText(3, 10)), "[2,1] 3列 x 10行");
  EXPECT_EQ(StatusText(-1, -1, SizeText(3, 10)), "[-,-] 3列 x 10行");
  EXPECT_EQ(StatusText(0, 0, SizeText(0, 0)), "[0,0] 0列 x 0行");
}

TEST(GridGeometry, NavigationTargetsEdgesAndJumps) {
  // The default chords: Ctrl+Home, Ctrl+Alt+Home, Ctrl+Alt+End, Ctrl+End, Shift+Return,
  // Return, Shift+Tab, Tab.
  const std::array<int32_t, 11> keys = {1024 + 115, 3072 + 115, 3072 + 119, 1024 + 119,
                                        4096 + 36, 36, 4096 + 48, 48};
  struct { int32_t chord; int row, col, rows, cols; bool moves; int toRow, toCol; } cases[] = {
      {1024 + 119, 1, 1, 5, 3, true, 4, 2},   // last cell
      {3072 + 115, 1, 1, 5, 3, true, 0, 2},   // first row, last column
      {3072 + 119, 1, 1, 5, 3, true, 4, 0},   // last row, first column
      {1024 + 115, -1, -1, 5, 3, true, 0, 0}, // jumps need no current cell
      {36, 4, 1, 5, 3, false, 5, 1},          // Return on the last row
      {48, 1, 2, 5, 3, false, 1, 3},          // Tab in the last column
      {4096 + 36, 0, 1, 5, 3, false, -1, 1},  // Shift+Return in row 0
      {4096 + 48, 2, 0, 5, 3, false, 2, -1},  // Shift+Tab in column 0
      {36, -1, -1, 5, 3, false, 0, -1},       // no current cell
      {48, 1, 1, 5, 3, true, 1, 2},
      {36, 1, 1, 5, 3, true, 2, 1},
      {1024 + 119, -1, -1, 0, 3, false, -1, 2},  // no rows: nowhere to jump
      {1024 + 115, -1, -1, 4, 0, false, 0, 0},   // no columns
  };
  for (auto c : cases) {
    NavTarget t = FindNavigation(c.chord, keys, c.row, c.col, c.rows, c.cols);
    EXPECT_GE(t.action, 0) << c.chord;
    EXPECT_EQ(t.moves, c.moves) << c.chord << " from " << c.row << "," << c.col;
    if (c.moves) {
      EXPECT_EQ(t.row, c.toRow) << c.chord;
      EXPECT_EQ(t.col, c.toCol) << c.chord;
    }
  }
  EXPECT_EQ(FindNavigation(-1, keys, 1, 1, 5, 3).action, -1);
  EXPECT_EQ(FindNavigation(1024 + 8, keys, 1, 1, 5, 3).action, -1);
  // One chord for two actions: the later action wins.
  std::array<int32_t, 11> twice = keys;
  twice[7] = 36;
  EXPECT_EQ(FindNavigation(36, twice, 1, 1, 5, 3).action, 7);
}

TEST(GridGeometry, FractionBytesCountsBetweenTheFirstTwoPoints) {
  struct { const char* text; int bytes; } cases[] = {
      {"1.5", 1}, {"2.125", 3}, {"7", 0}, {"1.2.3", 1}, {"", 0}, {".", 0}, {"3.１２", 6},
  };
  for (auto c : cases) EXPECT_EQ(FractionBytes(c.text), c.bytes) << c.text;
}

TEST(GridGeometry, TypingKeysSwallowChordsAndOpenHistorySteps) {
  constexpr int32_t kAlt = 2048;
  struct {
    int32_t chord, held; bool roman; const char* key; bool hasStep;
    bool consumed, openStep; int tx, txJ;
  } cases[] = {
      {1024 + 8, 0, true, "c", false, true, false, 0, -1},      // Ctrl+C never types
      {512 + 8, 0, true, "c", false, true, false, 0, -1},       // Super+C
      {1024 + 2048 + 0, 0, true, "a", false, true, false, 0, -1},
      {2048 + 122, 0, true, "", false, true, false, 0, -1},     // Alt+F1
      {2048 + 3, 0, true, "f", false, true, false, 0, -1},      // Alt+F types nothing
      {4096 + 2048 + 3, 0, true, "F", false, true, false, 0, -1},  // nor with Shift
      {4096 + 512 + 3, 0, true, "F", false, true, false, 0, -1},   // nor Super+Shift+F
      {-1, kAlt, true, "\xC3\xBC", false, true, false, 0, -1},  // Alt+ü: a key without a code
      {19, 0, true, "@", false, false, true, -1, -1},           // AltGr+Q on a German layout
      {-1, 0, true, "\xE2\x82\xAC", false, false, true, -1, -1},  // AltGr+E: €
      {4096 + 1024 + 6, 0, true, "Z", false, false, false, 0, -1},  // Ctrl+Shift+Z redoes
      {4096 + 0, 0, true, "A", false, false, true, -1, -1},     // Shift+letter types
      {1024 + 0, 0, true, "a", false, false, true, -1, -1},     // select all goes on
      {4096 + 123, 0, true, "", false, false, true, -1, -1},    // and Shift+Left
      {-1, 0, true, "x", false, false, true, -1, -1},
      {-1, 0, false, "\xE3\x80\x80", true, false, true, 1, -1}, // full-width space
      {-1, 0, false, "k", false, false, true, -1, 1},           // first key of a composition
      {-1, 0, false, "a", true, false, false, -1, -1},          // later keys of it
  };
  for (auto c : cases) {
    TypingKey t = ClassifyTypingKey(c.chord, c.held, c.roman, c.key, c.hasStep);
    EXPECT_EQ(t.consumed, c.consumed) << c.chord << " " << c.key;
    EXPECT_EQ(t.openStep, c.openStep) << c.chord << " " << c.key;
    EXPECT_EQ(t.txEnable, c.tx) << c.chord << " " << c.key;
    EXPECT_EQ(t.txEnableJ, c.txJ) << c.chord << " " << c.key;
  }
}
