#pragma once
// The customisation dialog's drag and drop as plain rules over the working order: where
// a point lies on the order strip and on the palette, what a drag carries, and what a
// drop does to the order. The dialog starts the drags and hands the drops to these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Order strip: one cell per entry from x = 0, a separator 12 pixels wide, others 50.
constexpr int kStripSeparatorWidth = 12;
constexpr int kStripCellWidth = 50;
int StripCellWidth(int32_t id);

// Index of the entry whose cell starts at or left of x: the last one right of the
// strip's entries, -1 for an empty order.
int32_t GetItemPos(const std::vector<int32_t>& order, int x);

// Palette: five columns every 110 pixels from x = 65, six rows every 55 pixels from
// y = 5 (the last 60 pixels below the fifth), cells 45 pixels square; a point on a
// cell's border is outside it.
constexpr int kPaletteCellSize = 45;
int PaletteColumnLeft(int column);
int PaletteRowTop(int row);
struct PaletteCell {
  int column, row;
  int32_t id;
};
// The cell under a point, or none between cells and on the three empty cells.
std::optional<PaletteCell> PaletteCellAt(int x, int y);
// The id a palette cell stands for: items 0 to 23 in reading order, then the separator,
// the space and the flexible space.
int32_t PaletteCellId(int cell);

// What a drag carries: its source canvas and a number.
std::string StripDragText(int32_t position);
std::string PaletteDragText(int32_t id);
extern const char* const kDefaultSetDragText;
struct DragText {
  std::string source;
  int32_t number = 0;
};
DragText ParseDragText(const std::string& text);

// True when a palette entry may join the order: separators and spaces always, an item
// only while it is not there yet.
bool CheckDouble(const std::vector<int32_t>& order, int32_t id);

enum class StripDrop { Changed, Duplicate, Ignored };
// A drop on the order strip at x: a strip entry moves there, a palette entry is added in
// front of the entry there (at the end right of the last), the default set replaces the
// order. Positions outside the order and ids no toolbar shows are ignored.
StripDrop DropOnStrip(std::vector<int32_t>& order, const std::string& dragText, int x);

// A drop on the palette or on the dialog: a dragged strip entry leaves the order. True
// when something was removed.
bool DropOffStrip(std::vector<int32_t>& order, const std::string& dragText);
