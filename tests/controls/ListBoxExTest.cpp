/*
 * Unit tests for ListBoxEx, a grid whose columns carry parallel per-column arrays (width,
 * alignment, digits, colour, styles, cell kind) beside their cell text. Each test builds a Doc, a
 * window holding the grid and a horizontal scroll bar in the empty state. It fills columns from
 * tab-separated settings strings, then inserts, removes, moves, sorts or redraws them.
 * ExpectInvariants then checks that every per-column array still has one entry per column and that
 * the widths text and total match the widths.
 */
#include "controls/ListBoxEx.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ScrollBar.h"
#include "platform/Window.h"

namespace {

// The field separator of both settings strings and cell lists, so that what Columns and Settings
// build can be read back by AddColumn.
const std::string T = "\t";

// A window's grid after set-up, in the empty state, 422 pixels wide.
struct Doc {
  // Declared first because members are built in declaration order and grid and bar both take the
  // window in their initializers.
  fw::Window window;
  ListBoxEx grid{window};
  fw::ScrollBar bar{window};
  // Set-up leaves one counted column with no per-column entries yet, the state
  // SetUpLeavesTheEmptyState checks.
  Doc() {
    grid.SetBounds(0, 40, 422, 272);
    bar.SetBounds(0, 312, 406, 16);
    grid.InitApp();
    grid.RedimArrays(-1, -1);
    grid.SetColumnCount(1);
    grid.totWidth = grid.ColumnWidthDefault;
    grid.FontDefault = "Osaka";
    grid.FontSizeDefault = 12;
    // With the bar linked, width changes reach its range, as ScrollRangeFollowsTheTotalWidth
    // checks.
    grid.hScroll = &bar;
  }
  // Columns headed by the letters, cells "<letter><row>", widths from the list.
  void Columns(const std::string& letters, int rows, std::vector<int> widths = {}) {
    // Rows come before any column, so each cell list below has a row for every entry.
    for (int r = 0; r < rows; ++r) grid.AddRow();
    for (size_t i = 0; i < letters.size(); ++i) {
      std::string h(1, letters[i]);
      std::string cells;
      // Cells are tab-joined in row order: heading "B" with 3 rows gives "B0\tB1\tB2".
      for (int r = 0; r < rows; ++r) cells += (r ? T : "") + h + std::to_string(r);
      int w = i < widths.size() ? widths[i] : 100;
      // Twelve fields in the order Settings writes them: width, alignment, digits, auto digits,
      // red, green, blue, bold, italic, underline, cell kind, heading.
      std::string settings = std::to_string(w) + T + "0" + T + "0" + T + "false" + T + "0" + T +
                             "0" + T + "0" + T + "false" + T + "false" + T + "false" + T + "0" +
                             T + h;
      // The grid already has one column, so the first letter fills it; "AB" plus one AddColumn
      // gives three columns, not four.
      if (i == 0) grid.AddColumn0(settings, cells);
      else grid.AddColumn(settings, cells);
    }
  }
  std::string Headings() const {
    std::string s;
    for (int c = 0; c < grid.ColumnCount(); ++c) s += grid.Heading(c);
    return s;
  }
  // The writer's form of one column's settings, as the edit history records it.
  std::string Settings(int c) const {
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    const auto& g = grid;
    // Must keep the field order AddColumn reads, or the round trip fails; booleans are written
    // lower-case.
    return std::to_string(g.ColumnWidth[c]) + T + std::to_string(g.tAlign[c]) + T +
           std::to_string(g.tAlignOff[c]) + T + b(g.tAlignOffA[c]) + T +
           std::to_string(g.tColors[c].r) + T + std::to_string(g.tColors[c].g) + T +
           std::to_string(g.tColors[c].b) + T + b(g.myBold[c]) + T + b(g.myItalic[c]) + T +
           b(g.myUnderline[c]) + T + std::to_string(g.myCellKind[c]) + T + g.Heading(c);
  }
};

// The arrays stand beside the columns, the widths text and total follow the widths.
void ExpectInvariants(const ListBoxEx& g) {
  size_t n = static_cast<size_t>(g.ColumnCount());
  for (size_t size : {g.ColumnWidth.size(), g.tAlign.size(), g.tAlignOff.size(),
                      g.tAlignOffA.size(), g.tColors.size(), g.myBold.size(), g.myItalic.size(),
                      g.myUnderline.size(), g.myCellKind.size()})
    EXPECT_EQ(size, n);
  std::string text;
  int total = 0;
  for (size_t i = 0; i < g.ColumnWidth.size(); ++i) {
    text += (i ? "," : "") + std::to_string(g.ColumnWidth[i]);
    total += g.ColumnWidth[i];
  }
  // For widths 100, 50, 60 and 70 this expects "100,50,60,70" and a total of 280.
  EXPECT_EQ(g.ColumnWidths(), text);
  EXPECT_EQ(g.totWidth, total);
}

TEST(ListBoxExTest, SetUpLeavesTheEmptyState) {
  Doc d;
  // -1 means no heading is selected; RemoveColumn goes back to it when the selected column is
  // removed.
  EXPECT_EQ(d.grid.myHeadingIndex, -1);
  EXPECT_EQ(d.grid.ColumnWidthDefault, 100);
  EXPECT_EQ(d.grid.ResizeBuffer, 2);
  EXPECT_EQ(d.grid.hMargin, 2);
  EXPECT_LT(d.grid.vMargin, 0);
  EXPECT_TRUE(d.grid.ColumnWidth.empty());
  EXPECT_EQ(d.grid.ColumnCount(), 1);
  // Nothing to push in the empty state; the scroll range stays at 0.
  d.grid.SetColumnAlignment(0, fw::ListBox::AlignRight);
  d.grid.DrawList();
  // With no per-column arrays, DrawList has no column alignment to push over this one.
  EXPECT_EQ(d.grid.CellAlignment(-1, 0), fw::ListBox::AlignRight);
  d.grid.ResetScroll();
  // No columns means no width beyond the grid, so the maximum stays 0.
  EXPECT_EQ(d.bar.Maximum(), 0);
  d.grid.myRowHeight = {17, 17};
  d.grid.RedimArrays(1, -1);
  EXPECT_EQ(d.grid.myRowHeight.size(), 2u);
}

TEST(ListBoxExTest, ColumnsFromSettingsStrings) {
  struct Case {
    const char* name;
    std::string settings;
    int width, align, digits;
    bool autoDigits;
    Color color;
    bool bold, italic, underline;
    int kind;
    std::string heading;
  };
  // Missing trailing fields take defaults, width 100 among them, but a malformed width reads as 0.
  // Numbers keep their leading digits: "1.9" gives 1 and "12abc" gives 12. "TRUE" counts as true.
  const std::vector<Case> cases = {
      {"default", "", 100, 0, 0, false, {}, false, false, false, 0, ""},
      {"full", "150" + T + "3" + T + "2" + T + "true" + T + "255" + T + "0" + T + "0" + T + "true" +
                   T + "false" + T + "false" + T + "0" + T + "金額",
       150, 3, 2, true, {255, 0, 0}, true, false, false, 0, "金額"},
      {"three fields", "80" + T + "2" + T + "1", 80, 2, 1, false, {}, false, false, false, 0, ""},
      {"odd values", "x" + T + "1.9" + T + "" + T + "TRUE" + T + "-" + T + "12abc", 0, 1, 0, true,
       {0, 12, 0}, false, false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc d;
    d.Columns("AB", 2);
    // An empty cell list leaves the new column's cells empty.
    d.grid.AddColumn(c.settings, "");
    ExpectInvariants(d.grid);
    ASSERT_EQ(d.grid.ColumnCount(), 3);
    EXPECT_EQ(d.grid.ColumnWidth[2], c.width);
    EXPECT_EQ(d.grid.tAlign[2], c.align);
    EXPECT_EQ(d.grid.tAlignOff[2], c.digits);
    EXPECT_EQ(d.grid.tAlignOffA[2], c.autoDigits);
    EXPECT_EQ(d.grid.tColors[2], c.color);
    EXPECT_EQ(d.grid.myBold[2], c.bold);
    EXPECT_EQ(d.grid.myItalic[2], c.italic);
    EXPECT_EQ(d.grid.myUnderline[2], c.underline);
    EXPECT_EQ(d.grid.myCellKind[2], c.kind);
    EXPECT_EQ(d.grid.Heading(2), c.heading);
    EXPECT_EQ(d.grid.Cell(1, 2), "");
  }
}

TEST(ListBoxExTest, SettingsStringsRoundTrip) {
  Doc d;
  d.Columns("AB", 3);
  // Kind 1 makes a checkbox column, whose cells are read as checks.
  std::string checks = "120" + T + "1" + T + "0" + T + "false" + T + "18" + T + "52" + T + "86" +
                       T + "false" + T + "true" + T + "true" + T + "1" + T + "済";
  // Only "true", in either case, sets a check; "yes" leaves row 2 unchecked.
  d.grid.AddColumn(checks, "true" + T + "TRUE" + T + "yes");
  EXPECT_TRUE(d.grid.CellCheck(0, 2));
  EXPECT_TRUE(d.grid.CellCheck(1, 2));
  EXPECT_FALSE(d.grid.CellCheck(2, 2));
  EXPECT_EQ(d.Settings(2), checks);

  // Every column rebuilt from its own strings in a new grid comes back the same.
  Doc copy;
  for (int r = 0; r < 3; ++r) copy.grid.AddRow();
  for (int c = 0; c < d.grid.ColumnCount(); ++c) {
    std::string cells;
    // Checkbox cells are rebuilt from their checks as "true"/"false", the form AddColumn reads.
    for (int r = 0; r < 3; ++r)
      cells += (r ? T : "") + (d.grid.myCellKind[c] == 1 ? std::string(d.grid.CellCheck(r, c) ? "true" : "false")
                                                         : d.grid.Cell(r, c));
    if (c == 0) copy.grid.AddColumn0(d.Settings(c), cells);
    else copy.grid.AddColumn(d.Settings(c), cells);
  }
  ExpectInvariants(copy.grid);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(copy.Settings(c), d.Settings(c));
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(copy.grid.Cell(r, c), d.grid.Cell(r, c));
      EXPECT_EQ(copy.grid.CellCheck(r, c), d.grid.CellCheck(r, c));
    }
  }

  // Resetting a column: an empty cell list empties it, a short one leaves the rest empty.
  d.grid.SetColumnPrefs(2, checks, "");
  EXPECT_FALSE(d.grid.CellCheck(0, 2));
  // One cell for three rows: row 0 gets "x", the rest become empty.
  d.grid.SetColumnPrefs(0, d.Settings(0), "x");
  EXPECT_EQ(d.grid.Cell(0, 0), "x");
  EXPECT_EQ(d.grid.Cell(1, 0), "");
  ExpectInvariants(d.grid);
}

TEST(ListBoxExTest, InsertColumnMovesEverythingRight) {
  Doc d;
  d.Columns("ABC", 2, {50, 60, 70});
  d.grid.myBold[1] = true;
  d.grid.SetCellCheck(1, 2, true);
  // Empty settings give a width-100 column; everything from index 0 shifts right, bold flags and
  // checks included.
  d.grid.InsertColumn(0, "", "");
  ExpectInvariants(d.grid);
  EXPECT_EQ(d.Headings(), "0ABC");
  EXPECT_EQ(d.grid.ColumnWidths(), "100,50,60,70");
  EXPECT_EQ(d.grid.Cell(1, 3), "C1");
  EXPECT_TRUE(d.grid.CellCheck(1, 3));
  EXPECT_TRUE(d.grid.myBold[2]);
  EXPECT_FALSE(d.grid.myBold[0]);
  EXPECT_EQ(d.grid.Cell(0, 0), "");

  // A two-field settings string sets only width 30 and alignment 2. Three cells for two rows: rows
  // 0 and 1 get "p" and "q".
  d.grid.InsertColumn(2, "30" + T + "2", "p" + T + "q" + T + "extra");
  ExpectInvariants(d.grid);
  EXPECT_EQ(d.grid.ColumnWidths(), "100,50,30,60,70");
  EXPECT_EQ(d.grid.Cell(1, 2), "q");
  EXPECT_EQ(d.grid.Cell(1, 3), "B1");
  EXPECT_EQ(d.grid.tAlign[2], 2);
}

TEST(ListBoxExTest, RemoveColumn) {
  struct Case {
    const char* name;
    int rows, remove, selected;
    std::string headings, widths;
    int selectedAfter;
  };
  const std::vector<Case> cases = {
      {"first", 2, 0, 0, "BC", "120,80", 0},
      {"middle without rows", 0, 1, 1, "AC", "100,80", 1},
      {"last drops the selection", 2, 2, 2, "AB", "100,120", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Doc d;
    d.Columns("ABC", c.rows, {100, 120, 80});
    d.grid.myCellKind[1] = 1;
    d.grid.tColors[2] = {1, 2, 3};
    if (c.rows) d.grid.SetCellCheck(0, 2, true);
    // Removing column 0 with 0 selected keeps 0; removing the selected last column drops the
    // selection to -1.
    d.grid.myHeadingIndex = c.selected;
    int before = d.grid.totWidth;
    d.grid.RemoveColumn(c.remove);
    ExpectInvariants(d.grid);
    EXPECT_EQ(d.Headings(), c.headings);
    EXPECT_EQ(d.grid.ColumnWidths(), c.widths);
    const int widths[] = {100, 120, 80};
    // The total drops by exactly the removed width, e.g. 300 - 80 = 220 for the last column.
    EXPECT_EQ(d.grid.totWidth, before - widths[c.remove]);
    EXPECT_EQ(d.grid.myHeadingIndex, c.selectedAfter);
    // Column C keeps its own colour, kind, texts and checks wherever it lands.
    int cAt = static_cast<int>(c.headings.find('C'));
    // When C was removed, find gives npos, which converts to -1 here.
    if (cAt >= 0) {
      EXPECT_EQ(d.grid.tColors[cAt], (Color{1, 2, 3}));
      EXPECT_EQ(d.grid.myCellKind[cAt], 0);
      if (c.rows) {
        EXPECT_EQ(d.grid.Cell(1, cAt), "C1");
        EXPECT_TRUE(d.grid.CellCheck(0, cAt));
      }
    }
    EXPECT_GE(d.bar.Maximum(), 0);
  }
}

TEST(ListBoxExTest, MoveColumnRotates) {
  struct Case { int source, target; std::string after; };
  // The source column is taken out and put at the target, shifting those between: 1→3 turns ABCDE
  // into ACDBE, 3→1 into ADBCE.
  for (const Case& c : std::vector<Case>{{1, 3, "ACDBE"}, {3, 1, "ADBCE"}, {4, 0, "EABCD"},
                                         {0, 4, "BCDEA"}, {2, 2, "ABCDE"}}) {
    SCOPED_TRACE(std::to_string(c.source) + "->" + std::to_string(c.target));
    Doc d;
    d.Columns("ABCDE", 3, {10, 20, 30, 40, 50});
    d.grid.myCellKind[c.source] = 1;
    d.grid.SetCellCheck(2, c.source, true);
    d.grid.SetCellTag(0, c.source, "tag");
    d.grid.MoveColumn(c.source, c.target);
    ExpectInvariants(d.grid);
    EXPECT_EQ(d.Headings(), c.after);
    // Each letter's width is its alphabet position times 10, so a 'B' landing at the target must
    // bring 20.
    EXPECT_EQ(d.grid.ColumnWidth[c.target], (c.after[c.target] - 'A' + 1) * 10);
    EXPECT_EQ(d.grid.myCellKind[c.target], 1);
    EXPECT_TRUE(d.grid.CellCheck(2, c.target));
    EXPECT_EQ(d.grid.Cell(1, c.target), std::string(1, c.after[c.target]) + "1");
    EXPECT_EQ(d.grid.CellTag(0, c.source), "tag");  // tags stay by index
    d.grid.MoveColumn(c.target, c.source);
    EXPECT_EQ(d.Headings(), "ABCDE");
    EXPECT_EQ(d.grid.ColumnWidths(), "10,20,30,40,50");
  }
}

TEST(ListBoxExTest, SortColumnAndItsReverse) {
  Doc d;
  d.Columns("ABC", 2, {50, 100, 80});
  d.grid.myItalic[0] = true;
  d.grid.SetCellTag(1, 0, "t");
  // Each entry names the old column for that new position: {2,0,1} puts C (80), then A (50), then
  // B (100). Tags stay by index.
  d.grid.SortColumn(2, {2, 0, 1});
  ExpectInvariants(d.grid);
  EXPECT_EQ(d.grid.ColumnWidths(), "80,50,100");
  EXPECT_EQ(d.Headings(), "CAB");
  EXPECT_TRUE(d.grid.myItalic[1]);
  EXPECT_EQ(d.grid.Cell(0, 1), "A0");
  EXPECT_EQ(d.grid.CellTag(1, 0), "t");
  // The same list given to SortColumnR undoes the sort.
  d.grid.SortColumnR(2, {2, 0, 1});
  EXPECT_EQ(d.grid.ColumnWidths(), "50,100,80");
  EXPECT_EQ(d.Headings(), "ABC");
  EXPECT_TRUE(d.grid.myItalic[0]);
  EXPECT_EQ(d.grid.Cell(1, 2), "C1");
  // An order that is not a permutation of all the columns changes nothing.
  d.grid.SortColumn(2, {0, 0, 1});
  d.grid.SortColumn(1, {1, 0});
  EXPECT_EQ(d.Headings(), "ABC");
}

TEST(ListBoxExTest, DrawListPushesColumnAttributesIntoEveryCell) {
  Doc d;
  d.Columns("ABC", 3);
  // Alignment 3 becomes AlignDecimal and 2 AlignRight in every cell; column 0 asks for 2 digits.
  d.grid.tAlign = {3, 2, 0};
  d.grid.tAlignOff = {2, 0, 0};
  d.grid.myBold = {false, true, false};
  d.grid.myCellKind = {0, 0, 1};
  d.grid.CellBorderR = 3;
  d.grid.CellBorderB = 5;
  // A checkbox column's cells keep their own alignment instead of taking the column's.
  d.grid.SetCellAlignment(1, 2, fw::ListBox::AlignRight);  // a checkbox cell keeps its own
  d.grid.DrawList();
  // PeriodOffset(d) is -((d+1)*w5 + hMargin) for d above 0, so w5 is recovered from d = 1: if w5
  // were 7, PeriodOffset(1) would be -16.
  int w5 = -(d.grid.PeriodOffset(1) + d.grid.hMargin) / 2;
  EXPECT_GT(w5, 0);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(d.grid.CellAlignment(r, 0), fw::ListBox::AlignDecimal);
    // Two digits: -(3*w5 + 2), the same as PeriodOffset(2).
    EXPECT_EQ(d.grid.CellAlignmentOffset(r, 0), -(3 * w5 + 2));
    EXPECT_EQ(d.grid.CellAlignment(r, 1), fw::ListBox::AlignRight);
    EXPECT_TRUE(d.grid.CellBold(r, 1));
    EXPECT_EQ(d.grid.CellType(r, 2), fw::ListBox::TypeCheckBox);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(d.grid.CellBorderRight(r, c), 3);
      EXPECT_EQ(d.grid.CellBorderBottom(r, c), 5);
    }
  }
  EXPECT_EQ(d.grid.CellAlignment(1, 2), fw::ListBox::AlignRight);
  // Zero digits need no offset, the one value outside the formula.
  EXPECT_EQ(d.grid.PeriodOffset(0), 0);
  EXPECT_EQ(d.grid.PeriodOffset(63), -(64 * w5 + 2));
  EXPECT_EQ(d.grid.TextFont(), "Osaka");
}

TEST(ListBoxExTest, ScrollRangeFollowsTheTotalWidth) {
  Doc d;
  d.Columns("AB", 0, {406, 406});
  EXPECT_EQ(d.grid.totWidth, 812);
  // Total width minus grid width plus 16: 812 - 422 + 16 = 406. The page step is 203 here.
  EXPECT_EQ(d.bar.Maximum(), 812 - 422 + 16);
  EXPECT_EQ(d.bar.PageStep(), 203);
  // With one 406-pixel column left, 406 - 422 + 16 is exactly 0.
  d.grid.RemoveColumn(1);
  EXPECT_EQ(d.bar.Maximum(), 0);
}

}  // namespace
