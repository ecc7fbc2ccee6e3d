#pragma once
// How a document is cut into printed sheets: the options of one job, the sheet's
// content area, the vertical pages of rows and the column strips of each page. Plain
// data in, plain data out, so that every break can be checked without a printer.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum class PrintMode { LayoutPriority = 0, QualityPriority = 1 };

struct PrintOptions {
  // Header and footer items print only when their flag is exactly 1.
  int32_t nameFlag = 0, dateFlag = 0, pageFlag = 0;
  bool gridLines = false;
  PrintMode mode = PrintMode::LayoutPriority;
};

// The options as the preferences give them: header and footer digits (page × 100 +
// date × 10 + name), grid lines and print mode.
PrintOptions PrintOptionsFromPrefs(int32_t headerFooter, int32_t gridLines, int32_t mode);

// The sheet places in points: the body starts under the heading band at (46, 70).
struct SheetGeometry {
  int32_t width = 0, height = 0;  // printable area of the sheet
  int32_t contentWidth() const { return width - 60; }
  int32_t contentHeight() const { return height - 100; }
  // A sheet whose content area is empty cannot carry a single cell.
  bool Printable() const { return contentWidth() > 0 && contentHeight() > 0; }
};

// Rows of one vertical page, both included; lastRow < firstRow for a document without rows.
struct RowRange {
  int32_t firstRow = 0, lastRow = -1;
  friend bool operator==(const RowRange&, const RowRange&) = default;
};

// A page breaks only after a row it already holds, so a row taller than the content
// height stands on a page of its own (cut at the foot) and no page is left empty. A
// document without rows still gives one page.
std::vector<RowRange> VerticalPages(const std::vector<int32_t>& rowHeights, int32_t contentHeight);

// Where one strip begins: its first column, the part of that column inside the strip
// and the picture x from which a layout-priority sheet is copied.
struct StripStart {
  int32_t firstColumn = 0, columnOffset = 0, sourceX = 0;
  friend bool operator==(const StripStart&, const StripStart&) = default;
};

// Layout priority: strips are contentWidth-wide windows over the table, as many as
// cover the sum of the widths, at least one.
std::vector<StripStart> LayoutStrips(const std::vector<int32_t>& columnWidths, int32_t contentWidth);

// Quality priority draws its columns whole, never cut, so a strip holds the columns
// from its first one that end within contentWidth of it; a column that would pass the
// edge begins the next strip instead, unless it begins this one (then it is too wide
// for any sheet and is printed once, running off). Every column is printed once, on
// paper where it fits, and no sheet is empty.
std::vector<StripStart> QualityStrips(const std::vector<int32_t>& columnWidths, int32_t contentWidth);

// One past the last column of the quality strip that starts at `first`: the one rule
// both the plan and the renderer follow.
size_t QualityStripEnd(std::span<const int32_t> columnWidths, size_t first, int32_t contentWidth);

// One sheet of the job: the vertical page it belongs to (its number is page + 1) and
// its strip.
struct Sheet {
  int32_t page = 0;
  RowRange rows;
  StripStart strip;
};

// Every sheet in print order: page 1's strips left to right, then page 2's, and so on.
std::vector<Sheet> PlanSheets(const std::vector<int32_t>& rowHeights,
                              const std::vector<int32_t>& columnWidths, const SheetGeometry& sheet,
                              PrintMode mode);
