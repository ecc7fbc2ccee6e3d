/*
 * Holds what both print renderers call for each cell: the text to print, the style to draw it in,
 * the offset of the decimal point and the row's first baseline.
 */
#include "print/PrintText.h"

#include <cstdio>

#include "controls/ListBoxEx.h"

namespace print {

std::string CellText(const ListBoxEx& grid, int32_t row, int32_t column) {
  if (grid.myCellKind[column] == 1) return grid.CellCheck(row, column) ? "true" : "false";
  return grid.Cell(row, column);
}

void SetCellStyle(fw::Graphics& g, const ListBoxEx& grid, int32_t column) {
  const bool checkbox = grid.myCellKind[column] == 1;
  g.TextFont = grid.FontDefault;
  g.TextSize = grid.FontSizeDefault;
  // A checkbox column prints "true" or "false" without bold, italic or underline, but still in the
  // column's colour.
  g.Bold = !checkbox && grid.myBold[column];
  g.Italic = !checkbox && grid.myItalic[column];
  g.Underline = !checkbox && grid.myUnderline[column];
  const Color c = grid.tColors[column];
  g.ForeColor = {c.r, c.g, c.b};
}

int32_t PointOffset(fw::Graphics& g, const ListBoxEx& grid, int32_t column) {
  const int32_t digits = grid.tAlignOff[column];
  if (digits == 0) return 0;
  // The caller's font and style are saved and restored around the measurement, so a cell style
  // already set on g survives the call.
  const std::string font = g.TextFont;
  const double size = g.TextSize;
  const bool bold = g.Bold, italic = g.Italic, underline = g.Underline;
  g.TextFont = grid.FontDefault;
  g.TextSize = grid.FontSizeDefault;
  g.Bold = g.Italic = g.Underline = false;
  const int32_t five = static_cast<int32_t>(g.StringWidth("5"));
  g.TextFont = font;
  g.TextSize = size;
  g.Bold = bold, g.Italic = italic, g.Underline = underline;
  // With 2 decimals, a "5" 7 wide and hMargin 2, this gives 3 × 7 + 2 = 23.
  return (digits + 1) * five + grid.hMargin;
}

std::string PrintDateText(const fw::Date& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", date.Year, date.Month, date.Day);
  return text;
}

int32_t CellBaseline(const ListBoxEx& grid) { return grid.DefaultRowHeight() + 2 + grid.vMargin; }

}  // namespace print
