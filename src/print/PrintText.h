#pragma once
// What the renderers of both print modes share: the fixed places on a sheet, the text
// a cell prints and the graphics state a cell is drawn in.
#include <cstdint>
#include <string>

#include "platform/Graphics.h"
#include "platform/System.h"

class ListBoxEx;

namespace print {

// Sheet places in points.
constexpr int32_t kBodyLeft = 46, kBandTop = 50, kBandHeight = 20, kBodyTop = 70;
constexpr int32_t kBandBaseline = 15;
// Headings print in this font and size, header and footer texts in the next.
constexpr const char* kPrintFont = "osaka";
constexpr int32_t kHeadingSize = 12, kHeaderSize = 9;

// A cell's printed text: "true" or "false" for a checkbox.
std::string CellText(const ListBoxEx& grid, int32_t row, int32_t column);
// Sets the cell's font, size, colour and style (a checkbox is never styled).
void SetCellStyle(fw::Graphics& g, const ListBoxEx& grid, int32_t column);
// Distance from the start of the cell's text area to its decimal point: 0 without
// digits after the point, else the digits and the point in widths of "5" plus the
// margin, measured plain in the grid's font on g.
int32_t PointOffset(fw::Graphics& g, const ListBoxEx& grid, int32_t column);
// The date at the top of every sheet: YYYY/MM/DD.
std::string PrintDateText(const fw::Date& date);
// The first baseline of a row's text, below the row's top.
int32_t CellBaseline(const ListBoxEx& grid);

}  // namespace print
