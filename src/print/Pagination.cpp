/*
 * Cuts a table into printed sheets from row heights and column widths alone. VerticalPages splits
 * the rows into pages, LayoutStrips or QualityStrips splits the columns into strips, and
 * PlanSheets crosses the two in print order. QualityStripEnd is the column rule the quality
 * renderer calls too, so the plan and the drawing agree.
 */
#include "print/Pagination.h"

#include <algorithm>

PrintOptions PrintOptionsFromPrefs(int32_t headerFooter, int32_t gridLines, int32_t mode) {
  PrintOptions o;
  // The units digit is the name flag, the tens the date flag and everything above the page flag:
  // 101 gives name 1, date 0, page 1, while 1101 gives page 11, which prints no page number.
  o.nameFlag = headerFooter - 10 * (headerFooter / 10);
  o.dateFlag = (headerFooter - 100 * (headerFooter / 100)) / 10;
  o.pageFlag = headerFooter / 100;
  o.gridLines = gridLines >= 1;
  o.mode = mode >= 1 ? PrintMode::QualityPriority : PrintMode::LayoutPriority;
  return o;
}

std::vector<RowRange> VerticalPages(const std::vector<int32_t>& rowHeights, int32_t contentHeight) {
  std::vector<RowRange> pages;
  const int32_t rows = static_cast<int32_t>(rowHeights.size());
  if (rows == 0) return {RowRange{0, -1}};
  int64_t remaining = contentHeight;
  int32_t first = 0;
  for (int32_t i = 0; i < rows; ++i) {
    remaining -= rowHeights[i];
    // A row breaks the page only when it is not the page's first row. With heights {30, 40, 50}
    // and contentHeight 80, the third row takes remaining to −40, so {0, 1} is closed and the page
    // {2, 2} follows.
    if (remaining < 0 && i > first) {
      pages.push_back({first, i - 1});
      first = i;
      remaining = int64_t{contentHeight} - rowHeights[i];
    }
  }
  pages.push_back({first, rows - 1});
  return pages;
}

std::vector<StripStart> LayoutStrips(const std::vector<int32_t>& columnWidths, int32_t contentWidth) {
  std::vector<StripStart> strips{StripStart{}};
  if (contentWidth <= 0) return strips;
  int64_t total = 0;
  for (int32_t w : columnWidths) total += w;
  const int64_t count = std::max<int64_t>(1, (total + contentWidth - 1) / contentWidth);
  // The search for each strip's first column goes on from the last one, so the whole
  // job walks the columns once.
  size_t column = 0;
  int64_t left = 0;  // left edge of `column`
  for (int64_t s = 1; s < count; ++s) {
    const int64_t edge = s * contentWidth;
    // Finds the column that holds the strip's left edge; a zero-width column can never hold it and
    // is passed over.
    while (column < columnWidths.size() && !(left <= edge && edge < left + columnWidths[column])) {
      left += columnWidths[column];
      ++column;
    }
    if (column >= columnWidths.size()) break;
    const int32_t width = columnWidths[column];
    // Widths {100, 100, 100} on contentWidth 150 give two strips. Edge 150 falls in column 1 (100
    // to 200), so the second strip starts there with 50 of that column inside it.
    strips.push_back({static_cast<int32_t>(column), static_cast<int32_t>(left + width - edge), width});
  }
  return strips;
}

size_t QualityStripEnd(std::span<const int32_t> columnWidths, size_t first, int32_t contentWidth) {
  const size_t n = columnWidths.size();
  if (first >= n) return n;
  int64_t right = columnWidths[first];
  size_t end = first + 1;
  while (end < n && right + columnWidths[end] <= contentWidth) right += columnWidths[end++];
  return end;
}

std::vector<StripStart> QualityStrips(const std::vector<int32_t>& columnWidths, int32_t contentWidth) {
  std::vector<StripStart> strips{StripStart{}};
  size_t first = 0;
  while (true) {
    first = QualityStripEnd(columnWidths, first, contentWidth);
    if (first >= columnWidths.size()) break;
    strips.push_back({static_cast<int32_t>(first), 0, 0});
  }
  return strips;
}

std::vector<Sheet> PlanSheets(const std::vector<int32_t>& rowHeights,
                              const std::vector<int32_t>& columnWidths, const SheetGeometry& sheet,
                              PrintMode mode) {
  std::vector<Sheet> sheets;
  if (!sheet.Printable()) return sheets;
  const auto pages = VerticalPages(rowHeights, sheet.contentHeight());
  const auto strips = mode == PrintMode::QualityPriority
                          ? QualityStrips(columnWidths, sheet.contentWidth())
                          : LayoutStrips(columnWidths, sheet.contentWidth());
  sheets.reserve(pages.size() * strips.size());
  for (size_t k = 0; k < pages.size(); ++k)
    for (const StripStart& strip : strips) sheets.push_back({static_cast<int32_t>(k), pages[k], strip});
  return sheets;
}
