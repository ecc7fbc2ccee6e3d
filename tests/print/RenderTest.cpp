// What each print mode puts on a sheet: cells placed and cut by their alignment,
// headings, dotted outlines, header and footer, and the order of the sheets. Drawn on
// a recording with fixed metrics (7 units a character).
#include <gtest/gtest.h>

#include "print/PrintFixture.h"
#include "settings/ListWinPref.h"

namespace printtest {
namespace {

const std::string kA14(14, 'A');

PrintOptions Options(PrintMode mode, bool gridLines = false, int32_t headerFooter = 0) {
  PrintOptions o = PrintOptionsFromPrefs(headerFooter, gridLines, 0);
  o.mode = mode;
  return o;
}

TEST_F(PrintTest, LayoutModeCutsEachCellToItsPlaceByAlignment) {
  ListWin& w = Doc({100, 100}, {20});
  ListBoxEx& grid = *w.ListBox1;
  const int base = 70 + grid.DefaultRowHeight() + 2 + grid.vMargin;
  // Column 0 starts at page x 46; the sheet's copy window ends at 46 + 518.
  const struct {
    const char* name;
    int align, digits;
    std::string text;
    int origin, clipLeft, clipRight;  // -1: nothing shows
  } cases[] = {
      {"left, fits", 0, 0, std::string(13, 'A'), 48, 48, 564},
      {"left, too wide: cut 8 before the edge", 0, 0, kA14, 48, 48, 138},
      {"centre, 1 narrower than the column", 1, 0, kA14, 47, 47, 145},
      {"centre, too wide: the middle shows", 1, 0, std::string(15, 'A'), 44, 48, 144},
      {"right, fits", 2, 0, std::string(13, 'A'), 53, 53, 153},
      {"right, too wide: the end shows", 2, 0, kA14, 46, 48, 148},
      {"decimal, 2 digits: the point at x + 73", 3, 2, "12.50", 105, 105, 564},
      {"decimal, no digits: ends 2 × margin before the edge", 3, 0, "1234", 114, 114, 564},
      {"decimal, too wide: the end shows", 3, 2, "12345678901.50", 46, 48, 144},
      {"unknown alignment prints nothing", 7, 0, "x", -1, 0, 0},
      {"empty cell prints nothing", 0, 0, "", -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid.tAlign[0] = c.align;
    grid.tAlignOff[0] = c.digits;
    grid.SetCell(0, 0, c.text);
    const auto found = TextsOf(PrintAll(w, Options(PrintMode::LayoutPriority)), c.text);
    if (c.origin < 0) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].x, c.origin);
    EXPECT_EQ(found[0].y, base);
    EXPECT_EQ(found[0].clipLeft, c.clipLeft);
    EXPECT_EQ(found[0].clipRight, c.clipRight);
    EXPECT_EQ(found[0].clipTop, 70);
    EXPECT_EQ(found[0].clipBottom, 90);
  }
}

TEST_F(PrintTest, QualityModePlacesEveryLineWholeByAlignment) {
  ListWin& w = Doc({100, 100}, {20});
  ListBoxEx& grid = *w.ListBox1;
  const int base = 70 + grid.DefaultRowHeight() + 2 + grid.vMargin;
  const int step = grid.FontSizeDefault + 3;
  // Cell left edge L = 45.
  const struct {
    const char* name;
    int align, digits;
    std::string text;
    std::vector<std::pair<std::string, int>> lines;  // text and start x, one line below the other
  } cases[] = {
      {"left", 0, 0, "AB", {{"AB", 47}}},
      {"centre", 1, 0, "AAAA", {{"AAAA", 83}}},
      {"right, wider than the cell runs out left", 2, 0, std::string(20, 'A'), {{std::string(20, 'A'), 3}}},
      {"decimal, no digits: ends at L + 15", 3, 0, "1234", {{"1234", 32}}},
      {"decimal, 2 digits: the point at L + 38", 3, 2, "12.50", {{"12.50", 69}}},
      {"decimal lines align on one point", 3, 2, "1.5\r22.75", {{"1.5", 76}, {"22.75", 69}}},
      {"three lines run on below the row", 0, 0, "a\rb\rc", {{"a", 47}, {"b", 47}, {"c", 47}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid.tAlign[0] = c.align;
    grid.tAlignOff[0] = c.digits;
    grid.SetCell(0, 0, c.text);
    const fw::Recording r = PrintAll(w, Options(PrintMode::QualityPriority));
    for (size_t k = 0; k < c.lines.size(); ++k) {
      const auto found = TextsOf(r, c.lines[k].first);
      ASSERT_EQ(found.size(), 1u) << c.lines[k].first;
      EXPECT_EQ(found[0].x, c.lines[k].second);
      EXPECT_EQ(found[0].y, base + static_cast<int>(k) * step);
      EXPECT_LT(found[0].clipLeft, -1000);  // nothing is cut in this mode
    }
  }
}

TEST_F(PrintTest, CheckboxesPrintAsWordsInTheColumnColourUnstyled) {
  ListWin& w = Doc({100, 100}, {20, 20});
  ListBoxEx& grid = *w.ListBox1;
  grid.myCellKind[1] = 1;
  grid.SetCellCheck(0, 1, true);
  grid.tAlign[1] = 2;
  grid.myBold[1] = true;
  grid.tColors[1] = Color(255, 0, 0);
  for (PrintMode mode : {PrintMode::LayoutPriority, PrintMode::QualityPriority}) {
    const fw::Recording r = PrintAll(w, Options(mode));
    const auto t = TextsOf(r, "true"), f = TextsOf(r, "false");
    ASSERT_EQ(t.size(), 1u);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_FALSE(t[0].bold);
    EXPECT_EQ(t[0].color, (fw::Color{255, 0, 0}));
    // Right-aligned by its own width in layout mode; at L + 2 in quality mode.
    EXPECT_EQ(t[0].x, mode == PrintMode::LayoutPriority ? 146 + 100 - 28 - 2 : 147);
  }
}

TEST_F(PrintTest, HeadingsAreCentredAndCutPerMode) {
  ListWin& w = Doc({100}, {});
  ListBoxEx& grid = *w.ListBox1;
  const struct {
    const char* name;
    int width;
    std::string heading;
    int layoutOrigin, layoutLeft, layoutRight, qualityOrigin;
  } cases[] = {
      {"narrower: centred", 100, "ABC", 85, 85, 106, 87},
      {"as wide: loses the margins in layout mode", 98, kA14, 46, 48, 142, 48},
      {"wider: the middle in layout mode, whole in quality mode", 100, std::string(20, 'A'), 26, 48, 144, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid.ColumnWidth[0] = c.width;
    grid.SetHeading(0, c.heading);
    auto l = TextsOf(PrintAll(w, Options(PrintMode::LayoutPriority)), c.heading);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].x, c.layoutOrigin);
    EXPECT_EQ(l[0].y, 65);
    EXPECT_EQ(l[0].clipLeft, c.layoutLeft);
    EXPECT_EQ(l[0].clipRight, c.layoutRight);
    EXPECT_EQ(l[0].font, "osaka");
    EXPECT_EQ(l[0].size, 12);
    auto q = TextsOf(PrintAll(w, Options(PrintMode::QualityPriority)), c.heading);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].x, c.qualityOrigin);
    EXPECT_EQ(q[0].y, 65);
  }
}

TEST_F(PrintTest, DottedOutlineStartsEveryEdgeAtItsCorner) {
  ListWin& w = Doc({100}, {});
  const struct {
    int width, height;
    std::vector<int> across;  // x offsets of the dots on the top edge
    int down;                 // dots on each vertical edge
  } cases[] = {
      {9, 3, {0, 3, 6, 9}, 2}, {10, 1, {0, 3, 6, 9}, 1}, {11, 5, {0, 3, 6, 9}, 2},
      {0, 4, {0}, 2},          {-2, 2, {0}, 1},           {-3, -3, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    fw::Recording r = NewRecording();
    fw::Graphics g(&r, 600, 800);
    w.PrintFileDotLine(g, 100, 200, c.width, c.height);
    std::vector<int> top;
    int bottom = 0, left = 0, right = 0;
    for (const auto& d : r.Dashes()) {
      if (!d.vertical && d.y == 200) top.push_back(d.x - 100);
      if (!d.vertical && d.y == 200 + c.height && c.height != 0) ++bottom;
      if (d.vertical && d.x == 100) ++left;
      if (d.vertical && d.x == 100 + c.width && c.width != 0) ++right;
    }
    EXPECT_EQ(top, c.across);
    if (c.height != 0) {
      EXPECT_EQ(bottom, static_cast<int>(c.across.size()));
    }
    EXPECT_EQ(left, c.down * (c.width == 0 ? 2 : 1));
    if (c.width != 0) {
      EXPECT_EQ(right, c.down);
    }
  }
}

TEST_F(PrintTest, GridLinesFrameHeadingsAndCellsInBothModes) {
  ListWin& w = Doc({30, 0}, {9});
  const auto corners = [](const fw::Recording& r) {
    std::vector<std::pair<int, int>> v;
    for (const auto& d : r.Dashes())
      if (!d.vertical) v.emplace_back(d.x, d.y);
    return v;
  };
  const fw::Recording q = PrintAll(w, Options(PrintMode::QualityPriority, true));
  const auto qd = corners(q);
  // Quality mode: heading at (45, 50), its bottom printed at 70; the cell from (45, 70).
  for (std::pair<int, int> p : {std::pair{45, 50}, {75, 50}, {45, 70}, {75, 79}})
    EXPECT_NE(std::find(qd.begin(), qd.end(), p), qd.end()) << p.first << "," << p.second;
  // The zero-width column still gets its outline, at x 75.
  EXPECT_EQ(std::count(qd.begin(), qd.end(), std::pair{75, 50}), 2);  // column 0's last dot and column 1's own
  const fw::Recording l = PrintAll(w, Options(PrintMode::LayoutPriority, true));
  const auto ld = corners(l);
  for (std::pair<int, int> p : {std::pair{46, 50}, {76, 50}, {46, 70}, {76, 79}})
    EXPECT_NE(std::find(ld.begin(), ld.end(), p), ld.end()) << p.first << "," << p.second;
  // Without grid lines nothing is dotted.
  EXPECT_TRUE(PrintAll(w, Options(PrintMode::LayoutPriority)).Dashes().empty());
  EXPECT_TRUE(PrintAll(w, Options(PrintMode::QualityPriority)).Dashes().empty());
}

TEST_F(PrintTest, HeaderFooterAndPageNumbersFollowTheSheets) {
  // Rows of 600 on a 693 content height: three vertical pages; 900 wide: two strips.
  ListWin& w = Doc({300, 300, 300}, {600, 600, 600});
  w.SetTitle("家計簿");
  const fw::Recording r = PrintAll(w, Options(PrintMode::LayoutPriority, false, 111));
  std::vector<std::string> pages;
  for (const auto& t : r.Texts())
    if (t.text.rfind("page ", 0) == 0) {
      pages.push_back(t.text);
      EXPECT_EQ(t.x, 289);
      EXPECT_EQ(t.y, 779);
      EXPECT_EQ(t.size, 9);
      EXPECT_EQ(t.sheet, static_cast<int>(pages.size()) - 1);
    }
  EXPECT_EQ(pages, (std::vector<std::string>{"page 1", "page 1", "page 2", "page 2", "page 3", "page 3"}));
  const auto names = TextsOf(r, "家計簿"), dates = TextsOf(r, "2026/12/13");
  ASSERT_EQ(names.size(), 6u);
  ASSERT_EQ(dates.size(), 6u);
  EXPECT_EQ(names[0].x, 40);
  EXPECT_EQ(names[0].y, 30);
  EXPECT_EQ(dates[0].x, 440);
  // Rows and columns: sheet 1 holds row 0's first two columns, sheet 2 its third.
  EXPECT_EQ(TextsOf(r, "0,0")[0].sheet, 0);
  EXPECT_EQ(TextsOf(r, "0,2")[0].sheet, 1);
  EXPECT_EQ(TextsOf(r, "2,1")[0].sheet, 4);
  // On narrow paper the date stays on the sheet.
  const fw::Recording narrow = PrintAll(w, Options(PrintMode::LayoutPriority, false, 10), {300, 793});
  EXPECT_EQ(TextsOf(narrow, "2026/12/13")[0].x, 162);
  EXPECT_TRUE(TextsOf(narrow, "家計簿").empty());
}

TEST_F(PrintTest, LaterStripsShowOnlyTheirPartOfTheTable) {
  ListWin& w = Doc({400, 400, 50, 50, 50, 50, 400}, {20});
  const SheetGeometry sheet{560, 793};  // 500 wide strips
  // Layout mode: strip 2 starts inside column 1; the middle four columns lie between
  // page x 346 and 546.
  const fw::Recording l = PrintAll(w, Options(PrintMode::LayoutPriority), sheet);
  const int starts[] = {348, 398, 448, 498};
  for (int c = 2; c <= 5; ++c) {
    const auto t = TextsOf(l, "0," + std::to_string(c));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].sheet, 1);
    EXPECT_EQ(t[0].x, starts[c - 2]);
  }
}

TEST_F(PrintTest, QualityStripsPrintEveryCellAndHeadingOnceOnThePaper) {
  // A column that would run past the content width moves to the next sheet whole.
  const struct {
    const char* name;
    std::vector<int> widths;
    SheetGeometry sheet;
    std::string text;  // every cell's text
    std::vector<int> sheetOfColumn;
  } cases[] = {
      {"two 300-wide columns on A4", {300, 300}, {578, 793}, std::string(40, 'x'), {0, 1}},
      {"narrow columns between wide ones", {400, 400, 50, 50, 50, 50, 400}, {560, 793}, "", {0, 1, 1, 1, 2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = Doc(c.widths, {20});
    for (size_t k = 0; k < c.widths.size(); ++k)
      w.ListBox1->SetCell(0, static_cast<int>(k), c.text.empty() ? "0," + std::to_string(k) : c.text + char('0' + k));
    const fw::Recording q = PrintAll(w, Options(PrintMode::QualityPriority), c.sheet);
    int breaks = 0;
    for (const auto& op : q.ops) breaks += op.kind == fw::DrawOp::PageBreak;
    EXPECT_EQ(breaks, c.sheetOfColumn.back());
    for (const auto& t : q.Texts()) {
      EXPECT_GE(t.x, 0) << t.text;
      EXPECT_LE(t.x + kChar * static_cast<int>(t.text.size()), c.sheet.width) << t.text;
    }
    for (size_t k = 0; k < c.widths.size(); ++k) {
      const std::string cell = c.text.empty() ? "0," + std::to_string(k) : c.text + char('0' + k);
      for (const std::string& text : {cell, "H" + std::to_string(k)}) {
        const auto found = TextsOf(q, text);
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_EQ(found[0].sheet, c.sheetOfColumn[k]) << text;
      }
    }
  }
}

// Rows go on paper at the heights the screen shows them: breaks fall where the grid's
// heights reach the foot, and each row starts its own height below the one before.
class RowHeightTest : public PrintTest {
 protected:
  void ExpectRowsAsOnScreen(ListWin& w) {
    const ListBoxEx& grid = *w.ListBox1;
    for (PrintMode mode : {PrintMode::LayoutPriority, PrintMode::QualityPriority}) {
      SCOPED_TRACE(static_cast<int>(mode));
      const fw::Recording r = PrintAll(w, Options(mode));
      int sheet = 0, pageTop = 0, pageY = 0;  // screen top and printed baseline of the page's first row
      for (int row = 0; row < grid.ListCount(); ++row) {
        const int top = grid.RowTop(row), bottom = grid.RowTop(row + 1);
        const bool breaks = row > 0 && bottom - pageTop > 693;
        if (breaks) ++sheet, pageTop = top;
        const auto t = TextsOf(r, std::to_string(row) + ",0");
        ASSERT_EQ(t.size(), 1u) << row;
        EXPECT_EQ(t[0].sheet, sheet) << row;
        if (row == 0 || breaks) pageY = t[0].y;
        EXPECT_EQ(t[0].y - pageY, top - pageTop) << row;
      }
    }
  }
};

TEST_F(RowHeightTest, RowsPrintAtTheHeightsTheGridDraws) {
  // A row inserted above a 40-high row: the tall height stays with its row.
  ListWin& w = Doc({100}, {20, 40, 20});
  ListBoxEx& grid = *w.ListBox1;
  zelvotest::Click(grid, grid.ColumnLeft(0) + 6, grid.RowTop(1) + 4);
  Choose("TableInsRow");
  for (int row = 0; row < 4; ++row) grid.SetCell(row, 0, std::to_string(row) + ",0");
  ASSERT_EQ(grid.RowTop(3) - grid.RowTop(2), 40);
  ExpectRowsAsOnScreen(w);

  // A larger font in the document settings makes the rows taller on both.
  ListWin& big = Doc({100}, std::vector<int>(40, 0));
  zelvotest::Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<ListWinPref&>(static_cast<fw::WindowModal&>(d).window);
    dlg.FontSize.SetListIndex(4);  // 18
    dlg.Save.Push();
    d.answered = true;
  });
  Choose("OpSetDoc");
  ASSERT_GT(big.ListBox1->RowTop(1) - big.ListBox1->RowTop(0), 20);
  ExpectRowsAsOnScreen(big);
}

TEST_F(PrintTest, ARowTallerThanThePageIsPrintedAloneAndCutAtTheFoot) {
  ListWin& w = Doc({100}, {700, 20});
  const fw::Recording r = PrintAll(w, Options(PrintMode::LayoutPriority, true));
  EXPECT_EQ(TextsOf(r, "0,0")[0].sheet, 0);
  EXPECT_EQ(TextsOf(r, "1,0")[0].sheet, 1);
  EXPECT_EQ(TextsOf(r, "1,0")[0].clipTop, 70);
  // The tall row's outline stops at the body's foot, 70 + 693: its last dot above it.
  int lowest = 0;
  for (const auto& d : r.Dashes())
    if (d.sheet == 0) lowest = std::max(lowest, d.y);
  EXPECT_EQ(lowest, 760);
}

}  // namespace
}  // namespace printtest
