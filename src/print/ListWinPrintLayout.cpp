// The layout-priority renderers: each cell shows only the part of its text that
// belongs in it, as if drawn into a picture of its own and copied by its alignment.
// The cut is made by clipping, which leaves the same pixels and keeps text as text.
// Pictures cover the strip's window only, so a very wide table costs no more than a
// narrow one.
#include <algorithm>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Picture.h"
#include "platform/Strings.h"
#include "print/PrintText.h"

using namespace print;

namespace {

// Where a strip's picture starts in the table's layout: the part of the first column
// left of the strip is not in it.
int32_t SourceX(const ListBoxEx& grid, int32_t firstColumn, int32_t columnOffset) {
  if (columnOffset <= 0 || firstColumn < 0 || firstColumn >= grid.ColumnCount()) return 0;
  return grid.ColumnWidth[firstColumn];
}

// Copies the part (sourceX, sourceWidth) of a text drawn at x 0 into a picture
// `pictureWidth` wide to `targetX`: the text starts at targetX − sourceX and shows
// only where the copy and that picture both reach.
void DrawCut(fw::Graphics& g, const std::string& text, int32_t targetX, int32_t top, int32_t height,
             int32_t baseline, int32_t sourceX, int32_t sourceWidth, int32_t pictureWidth) {
  const int32_t origin = targetX - sourceX;
  const int32_t left = std::max(targetX, origin);
  const int32_t right = std::min<int64_t>(int64_t{targetX} + sourceWidth, int64_t{origin} + pictureWidth);
  if (right <= left || height <= 0 || text.empty()) return;
  g.ClipRect(left, top, right - left, height);
  g.DrawString(text, origin, top + baseline);
  g.ClearClip();
}

}  // namespace

std::unique_ptr<fw::Picture> ListWin::PrintFileLHeader(fw::Graphics& page, int32_t firstColumn,
                                                       int32_t columnOffset, int32_t contentWidth,
                                                       bool gridLines) {
  const ListBoxEx& grid = *ListBox1;
  auto band = page.NewPicture(std::max(1, contentWidth + 1), kBandHeight);
  fw::Graphics& g = band->Graphics();
  const int32_t hM = grid.hMargin;
  const int32_t shift = SourceX(grid, firstColumn, columnOffset);
  int64_t x = int64_t{columnOffset} - shift;
  for (int32_t c = std::max(0, firstColumn); c < DocColumnCount(); ++c) {
    const int32_t width = grid.ColumnWidth[c];
    if (x <= contentWidth) {
      const int32_t cx = static_cast<int32_t>(x);
      if (width > 0) {
        g.TextFont = kPrintFont;
        g.TextSize = kHeadingSize;
        g.Bold = g.Italic = g.Underline = false;
        g.ForeColor = {0, 0, 0};
        const std::string heading = grid.Heading(c);
        const int32_t w = static_cast<int32_t>(g.StringWidth(heading));
        const int32_t pictureWidth = contentWidth + 1;
        if (w < width) {
          DrawCut(g, heading, cx + static_cast<int32_t>((width - w) / 2.0), 0, kBandHeight, kBandBaseline, 0,
                  w, pictureWidth);
        } else {
          const int32_t crop = width - 2 * hM;
          const int32_t s = static_cast<int32_t>((w - crop) / 2.0);
          if (crop > 0) DrawCut(g, heading, cx + hM, 0, kBandHeight, kBandBaseline, s, crop, pictureWidth);
        }
      }
      if (gridLines) {
        g.ForeColor = {0, 0, 0};
        PrintFileDotLine(g, cx, 0, width, kBandHeight);
      }
    }
    x += width;
  }
  return band;
}

std::unique_ptr<fw::Picture> ListWin::PrintFileLList(fw::Graphics& page, int32_t firstRow, int32_t lastRow,
                                                     int32_t firstColumn, int32_t columnOffset,
                                                     int32_t contentWidth, int32_t contentHeight,
                                                     bool gridLines) {
  const ListBoxEx& grid = *ListBox1;
  auto body = page.NewPicture(std::max(1, contentWidth + 1), std::max(1, contentHeight));
  fw::Graphics& g = body->Graphics();
  const int32_t hM = grid.hMargin;
  const int32_t baseline = CellBaseline(grid);
  const int32_t shift = SourceX(grid, firstColumn, columnOffset);
  const int32_t columns = DocColumnCount();
  int64_t y = 0;
  for (int32_t r = std::max(0, firstRow); r <= lastRow && r < grid.ListCount(); ++r) {
    const int32_t height = grid.RowHeightAt(r);
    const int32_t top = static_cast<int32_t>(y);
    // Rows below the foot of the sheet do not show; the page's walk still covers them
    // all, as a tall page needs.
    if (y >= contentHeight) break;
    int64_t x = int64_t{columnOffset} - shift;
    for (int32_t c = std::max(0, firstColumn); c < columns; ++c) {
      const int32_t width = grid.ColumnWidth[c];
      if (x > contentWidth) {  // right of the strip
        x += width;
        continue;
      }
      const int32_t cx = static_cast<int32_t>(x);
      if (width > 0 && height > 0 && contentWidth > 0) {
        SetCellStyle(g, grid, c);
        const std::string text = CellText(grid, r, c);
        const int32_t tw = static_cast<int32_t>(g.StringWidth(text));
        const int32_t cw = contentWidth;  // the width of the picture a cell is drawn in
        auto cut = [&](int32_t targetX, int32_t sourceX, int32_t sourceWidth) {
          DrawCut(g, text, targetX, top, height, baseline, sourceX, sourceWidth, cw);
        };
        switch (grid.tAlign[c]) {
          case 0:
            if (tw + hM < width) cut(cx + hM, 0, cw);
            else cut(cx + hM, 0, width - 10);
            break;
          case 1:
            if (tw < width) cut(static_cast<int32_t>((cx + hM) + width / 2.0 - tw / 2.0 - hM), 0, tw);
            else cut(cx + hM, static_cast<int32_t>((tw - (width - 2 * hM)) / 2.0), width - 2 * hM);
            break;
          case 2:
            if (tw + 2 * hM < width) cut(cx + width - tw - hM, 0, width);
            else cut(cx + hM, tw - width + 2 * hM, width);
            break;
          case 3:
            if (tw + 2 * hM < width) {
              const int32_t p = PointOffset(g, grid, c);
              const int32_t iw = static_cast<int32_t>(g.StringWidth(fw::NthField(text, ".", 1)));
              cut(std::max(cx + width - 2 * hM - p - iw, cx + hM), 0, cw);
            } else {
              cut(cx + hM, tw - width + 2 * hM, width - 2 * hM);
            }
            break;
          default: break;
        }
      }
      if (gridLines) {
        g.ForeColor = {0, 0, 0};
        PrintFileDotLine(g, cx, top, width, height);
      }
      x += width;
    }
    y += height;
  }
  return body;
}
