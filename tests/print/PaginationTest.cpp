// Cutting a document into vertical pages and column strips, without a window.
#include <gtest/gtest.h>

#include "print/Pagination.h"

namespace {

// Rows go onto a 693-tall page until the next row would overflow it. A page never starts empty, so
// a row taller than the page stands alone instead of pushing an empty page ahead of it. With no
// rows the one page is {0, -1}, whose last index is before its first.
TEST(PaginationTest, RowsBreakOnlyAfterARowAlreadyOnThePage) {
  const struct {
    const char* name;
    std::vector<int32_t> heights;
    std::vector<RowRange> pages;
  } cases[] = {
      {"no rows still print one page", {}, {{0, -1}}},
      {"rows filling the page exactly stay on it", {300, 393}, {{0, 1}}},
      {"one more row begins page two", {300, 393, 1}, {{0, 1}, {2, 2}}},
      {"a first row taller than the page stands alone", {700, 20}, {{0, 0}, {1, 1}}},
      {"a later tall row gets a page of its own", {20, 700, 20}, {{0, 0}, {1, 1}, {2, 2}}},
      {"tall rows one after another", {700, 800}, {{0, 0}, {1, 1}}},
      {"ordinary rows", {300, 300, 300, 300, 300}, {{0, 1}, {2, 3}, {4, 4}}},
  };
  // Worked case: five rows of 300 reach 600 after two rows, and a third would make 900, so the
  // pages hold rows 0–1, 2–3 and then 4 alone.
  for (const auto& c : cases) EXPECT_EQ(VerticalPages(c.heights, 693), c.pages) << c.name;
}

// After a first strip of {0, 0, 0}, each expected strip gives the column its left edge falls in,
// how much of that column lies right of the edge, and that column's width. With three columns of
// 300 and strips 518 wide, the edge at 518 falls in column 1 (300–600), leaving 82 of its 300.
TEST(PaginationTest, LayoutStripsAreWindowsOverTheTable) {
  const struct {
    const char* name;
    std::vector<int32_t> widths;
    int32_t contentWidth;
    std::vector<StripStart> strips;
  } cases[] = {
      {"no columns", {}, 518, {{0, 0, 0}}},
      {"narrow table", {100, 100}, 518, {{0, 0, 0}}},
      {"second strip inside a column", {300, 300, 300}, 518, {{0, 0, 0}, {1, 82, 300}}},
      {"a column wider than a strip starts each strip it crosses",
       {1200}, 500, {{0, 0, 0}, {0, 700, 1200}, {0, 200, 1200}}},
      {"narrow columns between wide ones",
       {400, 400, 50, 50, 50, 50, 400}, 500, {{0, 0, 0}, {1, 300, 400}, {6, 400, 400}}},
      {"a boundary on a column edge starts the column right of it", {250, 268, 100}, 518, {{0, 0, 0}, {2, 100, 100}}},
      {"exactly two strips wide", {518, 518}, 518, {{0, 0, 0}, {1, 518, 518}}},
      {"one point more needs a third", {518, 519}, 518, {{0, 0, 0}, {1, 519, 519}, {1, 1, 519}}},
  };
  for (const auto& c : cases) EXPECT_EQ(LayoutStrips(c.widths, c.contentWidth), c.strips) << c.name;
}

// Quality strips hold whole columns, and a strip ends before the column that would carry it past
// 500. With {400, 400, 50, 50, 50, 50, 400}, column 1 cannot join column 0 (800), columns 1–3
// reach exactly 500, and column 4 opens the third strip.
TEST(PaginationTest, QualityStripsPrintEveryColumnOnceAndNoEmptySheet) {
  const struct {
    const char* name;
    std::vector<int32_t> widths;
    std::vector<int32_t> firstColumns;
  } cases[] = {
      {"narrow columns between wide ones", {400, 400, 50, 50, 50, 50, 400}, {0, 1, 4}},
      {"a column wider than a strip is printed whole once", {1200}, {0}},
      {"a column starting within the width", {300, 300, 300}, {0, 1, 2}},
      {"a column starting exactly at the width", {500, 100}, {0, 1}},
      {"one point further", {501, 100}, {0, 1}},
      {"no columns", {}, {0}},
  };
  for (const auto& c : cases) {
    std::vector<int32_t> firsts;
    for (const StripStart& s : QualityStrips(c.widths, 500)) {
      // No quality strip starts partway into a column.
      EXPECT_EQ(s.columnOffset, 0) << c.name;
      firsts.push_back(s.firstColumn);
    }
    EXPECT_EQ(firsts, c.firstColumns) << c.name;
  }
}

// Each 600-tall row fills a page of its own, and the 900-wide table needs two strips. So three
// pages give six sheets, with both strips of a page coming before the next page.
TEST(PaginationTest, SheetsGoPageByPageStripsLeftToRight) {
  const std::vector<int32_t> heights{600, 600, 600};
  const std::vector<int32_t> widths{300, 300, 300};
  const auto sheets = PlanSheets(heights, widths, {578, 793}, PrintMode::LayoutPriority);
  ASSERT_EQ(sheets.size(), 6u);
  const int32_t pages[] = {0, 0, 1, 1, 2, 2}, firstColumns[] = {0, 1, 0, 1, 0, 1};
  for (size_t i = 0; i < sheets.size(); ++i) {
    EXPECT_EQ(sheets[i].page, pages[i]);
    EXPECT_EQ(sheets[i].rows, (RowRange{pages[i], pages[i]}));
    EXPECT_EQ(sheets[i].strip.firstColumn, firstColumns[i]);
  }
  // Paper leaving no content area prints nothing, whichever side is too small.
  for (SheetGeometry tiny : {SheetGeometry{60, 793}, SheetGeometry{578, 100}, SheetGeometry{-5, -5}}) {
    // Each sheet here leaves at least one side too small, and planning then gives no sheet at all.
    EXPECT_FALSE(tiny.Printable());
    EXPECT_TRUE(PlanSheets(heights, widths, tiny, PrintMode::LayoutPriority).empty());
  }
}

// The hundreds, tens and units of the header-footer value become the name, date and page flags,
// and each keeps its digit, so 212 gives 2, 1, 2. In these cases a grid value of 1 or 2 turns grid
// lines on, and a mode of 1 or 5 picks quality priority where 0 picks layout.
TEST(PaginationTest, OptionsFromThePreferencesPrintOnlyDigitsOfOne) {
  const struct {
    int32_t headerFooter, grid, mode;
    int32_t name, date, page;
    bool gridLines;
    PrintMode printMode;
  } cases[] = {
      {111, 1, 1, 1, 1, 1, true, PrintMode::QualityPriority},
      {101, 0, 0, 1, 0, 1, false, PrintMode::LayoutPriority},
      {10, 2, 5, 0, 1, 0, true, PrintMode::QualityPriority},
      {0, 0, 0, 0, 0, 0, false, PrintMode::LayoutPriority},
      {212, 0, 0, 2, 1, 2, false, PrintMode::LayoutPriority},
  };
  for (const auto& c : cases) {
    const PrintOptions o = PrintOptionsFromPrefs(c.headerFooter, c.grid, c.mode);
    EXPECT_EQ(o.nameFlag, c.name) << c.headerFooter;
    EXPECT_EQ(o.dateFlag, c.date) << c.headerFooter;
    EXPECT_EQ(o.pageFlag, c.page) << c.headerFooter;
    EXPECT_EQ(o.gridLines, c.gridLines) << c.headerFooter;
    EXPECT_EQ(o.mode, c.printMode) << c.headerFooter;
  }
}

}  // namespace
