// The quality-priority renderers draw straight on the page: headings and cells whole,
// multi-line cells line by line, nothing cut. Also the dotted outline every renderer uses.
#include <algorithm>
#include <span>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Strings.h"
#include "print/Pagination.h"
#include "print/PrintText.h"

using namespace print;

namespace {

// One past the last column of the strip that starts at firstColumn, as the plan cut it.
int32_t StripEnd(const ListBoxEx& grid, int32_t columns, int32_t firstColumn, int32_t contentWidth) {
  columns = std::min<int32_t>(columns, static_cast<int32_t>(grid.ColumnWidth.size()));
  if (firstColumn < 0 || firstColumn >= columns) return columns;
  const std::span<const int32_t> widths(grid.ColumnWidth.data(), static_cast<size_t>(columns));
  return static_cast<int32_t>(QualityStripEnd(widths, static_cast<size_t>(firstColumn), contentWidth));
}

}  // namespace

void ListWin::PrintFileDotLine(fw::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Dots one long and three apart, every edge starting with a dot at its top or left
  // end; the last dot may run one unit past the corner. Each edge is one dotted stroke.
  const int32_t across = w / 3, down = h / 3;
  fw::Graphics::Segment edges[4];
  int n = 0;
  if (across >= 0) {
    edges[n++] = {x, y, x + 3 * across + 1, y};
    edges[n++] = {x, y + h, x + 3 * across + 1, y + h};
  }
  if (down >= 0) {
    edges[n++] = {x, y, x, y + 3 * down + 1};
    edges[n++] = {x + w, y, x + w, y + 3 * down + 1};
  }
  g.DrawDottedLines(edges, n);
}

void ListWin::PrintFileQHeader(fw::Graphics& g, int32_t firstColumn, int32_t columnOffset,
                               int32_t contentWidth, bool gridLines) {
  (void)columnOffset;  // every strip of this mode starts with its first column whole
  const ListBoxEx& grid = *ListBox1;
  const int32_t end = StripEnd(grid, DocColumnCount(), firstColumn, contentWidth);
  int64_t x = 0;
  for (int32_t c = std::max(0, firstColumn); c < end; ++c) {
    const int32_t width = grid.ColumnWidth[c];
    if (width > 0) {
      g.TextFont = kPrintFont;
      g.TextSize = kHeadingSize;
      g.ForeColor = {0, 0, 0};
      const std::string heading = grid.Heading(c);
      const int32_t off = static_cast<int32_t>((width - g.StringWidth(heading)) / 2);
      g.DrawString(heading, kBodyLeft + static_cast<int32_t>(x) + grid.hMargin + off,
                   kBandTop + kBandBaseline);
    }
    if (gridLines) {
      g.ForeColor = {0, 0, 0};
      PrintFileDotLine(g, static_cast<int32_t>(x) + kBodyLeft - 1, kBandTop, width, kBandHeight);
    }
    x += width;
  }
}

void ListWin::PrintFileQList(fw::Graphics& g, int32_t firstRow, int32_t lastRow, int32_t firstColumn,
                             int32_t columnOffset, int32_t contentWidth, int32_t contentHeight,
                             bool gridLines) {
  (void)columnOffset;
  (void)contentHeight;  // pagination chose the rows
  const ListBoxEx& grid = *ListBox1;
  const int32_t end = StripEnd(grid, DocColumnCount(), firstColumn, contentWidth);
  const int32_t left = kBodyLeft - 1;
  const int32_t baseline = CellBaseline(grid);
  int64_t y = 0;
  for (int32_t r = std::max(0, firstRow); r <= lastRow && r < grid.ListCount(); ++r) {
    const int32_t height = grid.RowHeightAt(r);
    const int32_t top = kBodyTop + static_cast<int32_t>(y);
    int64_t x = 0;
    for (int32_t c = std::max(0, firstColumn); c < end; ++c) {
      const int32_t width = grid.ColumnWidth[c];
      const int32_t cellLeft = left + static_cast<int32_t>(x);
      if (width > 0) {
        SetCellStyle(g, grid, c);
        const int32_t textLeft = cellLeft + grid.hMargin;
        if (grid.myCellKind[c] == 1) {
          g.DrawString(CellText(grid, r, c), textLeft, top + baseline);
        } else {
          const int32_t lineStep = static_cast<int32_t>(g.TextSize) + 3;
          const int32_t align = grid.tAlign[c];
          const int32_t point = align == 3 ? PointOffset(g, grid, c) : 0;
          const std::vector<std::string> lines = fw::Split(grid.Cell(r, c), "\r");
          for (size_t k = 0; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            int32_t start = textLeft;
            if (align == 1) {
              start += static_cast<int32_t>((width - g.StringWidth(line)) / 2);
            } else if (align == 2) {
              start += static_cast<int32_t>(width - g.StringWidth(line)) - 4;
            } else if (align == 3) {
              const std::string whole = fw::NthField(line, ".", 1);
              start += 13 + point - static_cast<int32_t>(g.StringWidth(whole));
            }
            g.DrawString(line, start, top + baseline + static_cast<int32_t>(k) * lineStep);
          }
        }
      }
      if (gridLines) {
        g.ForeColor = {0, 0, 0};
        PrintFileDotLine(g, cellLeft, top, width, height);
      }
      x += width;
    }
    y += height;
  }
  g.TextFont = kPrintFont;
  g.TextSize = kHeaderSize;
  g.Bold = g.Italic = g.Underline = false;
  g.ForeColor = {0, 0, 0};
}

