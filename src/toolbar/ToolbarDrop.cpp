/*
 * Turns points on the dialog's canvases into order positions and palette cells, and encodes drags
 * as text made of a source canvas, a space and a number. Drops are applied to a working order. A
 * drag's text is read back by ParseDragText; DropOnStrip then moves, inserts or replaces entries,
 * and DropOffStrip removes one. Every function works only on the order passed in and keeps no
 * state.
 */
#include "toolbar/ToolbarDrop.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "toolbar/ToolbarItem.h"

const char* const kDefaultSetDragText = "Canvas3 Default";

namespace {
constexpr int kPaletteColumns = 5;
constexpr int kPaletteRows = 6;

bool InOrder(const std::vector<int32_t>& order, int32_t position) {
  return position >= 0 && position < static_cast<int32_t>(order.size());
}
}  // namespace

int StripCellWidth(int32_t id) { return id == kToolbarSeparator ? kStripSeparatorWidth : kStripCellWidth; }

// Walks cell edges from 0. For order {0, 101, 9} the edges are 50, 62 and 112, so x = 55 gives 1
// (the separator), x = 500 gives 2, and a negative x gives -1.
int32_t GetItemPos(const std::vector<int32_t>& order, int x) {
  int edge = 0;
  int32_t pos = -1;
  for (int32_t id : order) {
    if (x < edge) break;
    edge += StripCellWidth(id);
    ++pos;
  }
  return pos;
}

int PaletteColumnLeft(int column) { return 65 + 110 * column; }

int PaletteRowTop(int row) { return row < 5 ? 5 + 55 * row : 285; }

// Cell 25 gives 25 - 24 + 101 = 102, the space.
int32_t PaletteCellId(int cell) { return cell < kToolbarItemCount ? cell : cell - kToolbarItemCount + kToolbarSeparator; }

std::optional<PaletteCell> PaletteCellAt(int x, int y) {
  int column = -1, row = -1;
  for (int c = 0; c < kPaletteColumns; ++c)
    if (x > PaletteColumnLeft(c) && x < PaletteColumnLeft(c) + kPaletteCellSize) column = c;
  for (int r = 0; r < kPaletteRows; ++r)
    if (y > PaletteRowTop(r) && y < PaletteRowTop(r) + kPaletteCellSize) row = r;
  if (column < 0 || row < 0) return std::nullopt;
  const int cell = row * kPaletteColumns + column;
  if (cell > 26) return std::nullopt;
  return PaletteCell{column, row, PaletteCellId(cell)};
}

std::string StripDragText(int32_t position) { return "Canvas1 " + std::to_string(position); }

std::string PaletteDragText(int32_t id) { return "Canvas2 " + std::to_string(id); }

DragText ParseDragText(const std::string& text) {
  DragText drag;
  const size_t space = text.find(' ');
  drag.source = text.substr(0, space);
  if (space == std::string::npos) return drag;
  std::string field = text.substr(space + 1);
  field = field.substr(0, field.find(' '));
  // Read as a number: what does not start with one is 0, what overflows is no position.
  const long long value = std::strtoll(field.c_str(), nullptr, 10);
  // Out-of-range values become INT32_MIN, which InOrder and IsToolbarId both reject.
  if (value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max())
    drag.number = static_cast<int32_t>(value);
  else
    drag.number = std::numeric_limits<int32_t>::min();
  return drag;
}

bool CheckDouble(const std::vector<int32_t>& order, int32_t id) {
  // Ids above 100, the separator and the two spaces, may appear any number of times.
  if (id > 100) return true;
  return std::find(order.begin(), order.end(), id) == order.end();
}

StripDrop DropOnStrip(std::vector<int32_t>& order, const std::string& dragText, int x) {
  const DragText drag = ParseDragText(dragText);
  if (drag.source == "Canvas1") {
    const int32_t from = drag.number;
    const int32_t to = GetItemPos(order, x);
    if (!InOrder(order, from) || !InOrder(order, to)) return StripDrop::Ignored;
    if (to == from) return StripDrop::Changed;
    const int32_t moved = order[from];
    // Erases, then inserts at the target index: moving 0 to 2 in {a, b, c, d} gives {b, c, a, d}.
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, moved);
    return StripDrop::Changed;
  }
  if (drag.source == "Canvas2") {
    const int32_t id = drag.number;
    if (!IsToolbarId(id)) return StripDrop::Ignored;
    if (!CheckDouble(order, id)) return StripDrop::Duplicate;
    const int32_t to = GetItemPos(order, x);
    const int32_t last = static_cast<int32_t>(order.size()) - 1;
    // A drop at or past the last entry appends. On an empty order both to and last are -1, so the
    // id is appended there too.
    if (to == last) order.push_back(id);
    else order.insert(order.begin() + to, id);
    return StripDrop::Changed;
  }
  if (drag.source == "Canvas3") {
    order = DefaultToolbarOrder();
    return StripDrop::Changed;
  }
  return StripDrop::Ignored;
}

bool DropOffStrip(std::vector<int32_t>& order, const std::string& dragText) {
  const DragText drag = ParseDragText(dragText);
  if (drag.source != "Canvas1" || !InOrder(order, drag.number)) return false;
  order.erase(order.begin() + drag.number);
  return true;
}
