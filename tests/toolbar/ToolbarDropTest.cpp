// The customisation dialog's drag and drop rules, without a drag: hit tests of the order
// strip and the palette, and what each drop does to the working order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolbar/ToolbarDrop.h"
#include "toolbar/ToolbarItem.h"

namespace {

using Order = std::vector<int32_t>;

// The expected positions give an ordinary item a cell 50 pixels wide and the separator 101 a cell
// 12 wide. In {0, 101, 9} the third cell starts at 50 + 12 = 62, so x 61 is position 1 and x 62 is
// position 2. An empty order or a negative x gives -1, and any x right of the last cell gives the
// last position.
TEST(ToolbarDrop, StripPositionsFollowTheCellWidths) {
  const struct {
    Order order;
    int x;
    int32_t pos;
  } cases[] = {
      {{}, 0, -1},          {{}, 300, -1},
      {{5, 6}, 0, 0},       {{5, 6}, 49, 0},    {{5, 6}, 50, 1},   {{5, 6}, 99, 1},
      {{5, 6}, 640, 1},     // right of the last cell: the last entry
      {{101, 5}, 11, 0},    {{101, 5}, 12, 1},  {{101}, 12, 0},
      {{0, 101, 9}, 61, 1}, {{0, 101, 9}, 62, 2},
      {{5}, -3, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(GetItemPos(c.order, c.x), c.pos) << "x=" << c.x;
}

// In these cases the palette cells are 44 pixels square on a grid stepping 110 across and 55 down,
// starting at (66, 6), with five columns to a row. Ids 0 to 23 fill the rows in order, 101 follows
// 23 in the fifth row, and 102 and 103 open the sixth row, which is empty from its third column
// on. Points in the gaps between cells hit no cell.
TEST(ToolbarDrop, PaletteCellsAndTheirEdges) {
  const struct {
    int x, y;
    int32_t id;  // -1: no cell
  } cases[] = {
      {66, 6, 0},    {109, 49, 0},  {65, 20, -1},   {110, 20, -1},  {80, 5, -1},   {80, 50, -1},
      {176, 6, 1},   {506, 6, 4},   {549, 49, 4},   {550, 20, -1},  {66, 61, 5},   {420, 235, 23},
      {520, 235, 101}, {80, 290, 102}, {200, 300, 103}, {300, 300, -1}, {420, 300, -1}, {520, 300, -1},
      {80, 280, -1},  // between the fifth and the sixth row
      {140, 20, -1},  // between two columns
  };
  for (const auto& c : cases) {
    auto cell = PaletteCellAt(c.x, c.y);
    EXPECT_EQ(cell ? cell->id : -1, c.id) << c.x << "," << c.y;
  }
}

// "Canvas1 N" moves the entry at strip position N: it is removed, then inserted at the position
// under x in the shortened order. Dragging the first of five to x 160 (position 3) therefore gives
// {6, 7, 8, 5, 9}. "Canvas2 id" inserts a palette item before the entry under x, but a drop on or
// right of the last cell appends it. An item already present is refused as Duplicate, while 101,
// 102 and 103 may repeat.
TEST(ToolbarDrop, DropsOnTheStrip) {
  const Order five = {5, 6, 7, 8, 9};
  const struct {
    const char* what;
    Order order;
    std::string drag;
    int x;
    Order expected;
    StripDrop result;
  } cases[] = {
      {"first onto fourth", five, "Canvas1 0", 160, {6, 7, 8, 5, 9}, StripDrop::Changed},
      {"fifth onto second", five, "Canvas1 4", 60, {5, 9, 6, 7, 8}, StripDrop::Changed},
      {"onto itself", five, "Canvas1 2", 110, five, StripDrop::Changed},
      {"right of the last", five, "Canvas1 1", 600, {5, 7, 8, 9, 6}, StripDrop::Changed},
      {"position beyond the order", five, "Canvas1 5", 10, five, StripDrop::Ignored},
      {"position from an empty strip", {}, "Canvas1 -1", 10, {}, StripDrop::Ignored},
      {"item onto the first", five, "Canvas2 0", 10, {0, 5, 6, 7, 8, 9}, StripDrop::Changed},
      {"item onto the last", five, "Canvas2 0", 210, {5, 6, 7, 8, 9, 0}, StripDrop::Changed},
      {"item right of the last", five, "Canvas2 0", 600, {5, 6, 7, 8, 9, 0}, StripDrop::Changed},
      {"item onto an empty strip", {}, "Canvas2 23", 100, {23}, StripDrop::Changed},
      {"item already there", five, "Canvas2 7", 10, five, StripDrop::Duplicate},
      {"separator twice", {101}, "Canvas2 101", 0, {101, 101}, StripDrop::Changed},
      {"space twice", {102, 5}, "Canvas2 102", 0, {102, 102, 5}, StripDrop::Changed},
      {"flexible space twice", {103}, "Canvas2 103", 70, {103, 103}, StripDrop::Changed},
      {"id no toolbar shows", five, "Canvas2 57", 10, five, StripDrop::Ignored},
      {"default set over a longer order", {101, 101, 5, 6, 7, 8, 9, 13, 14, 15, 18}, kDefaultSetDragText, 0,
       DefaultToolbarOrder(), StripDrop::Changed},
      {"default set on an empty strip", {}, kDefaultSetDragText, 0, DefaultToolbarOrder(), StripDrop::Changed},
      {"unknown source", five, "Canvas9 1", 10, five, StripDrop::Ignored},
  };
  for (const auto& c : cases) {
    Order order = c.order;
    EXPECT_EQ(DropOnStrip(order, c.drag, c.x), c.result) << c.what;
    EXPECT_EQ(order, c.expected) << c.what;
  }
}

// Only a "Canvas1" drag whose position lies inside the order removes an entry. Palette drags, the
// default set and out-of-range positions leave the order as it was.
TEST(ToolbarDrop, DropsOffTheStripRemoveOnlyStripEntries) {
  const struct {
    const char* what;
    Order order;
    std::string drag;
    Order expected;
  } cases[] = {
      {"middle entry", {5, 101, 6}, "Canvas1 1", {5, 6}},
      {"last entry, picked right of it", {5, 6}, "Canvas1 1", {5}},
      {"empty strip", {}, "Canvas1 -1", {}},
      {"position beyond the order", {5, 6}, "Canvas1 9", {5, 6}},
      {"palette entry", {5, 6}, "Canvas2 5", {5, 6}},
      {"default set", {5, 6}, kDefaultSetDragText, {5, 6}},
  };
  for (const auto& c : cases) {
    Order order = c.order;
    DropOffStrip(order, c.drag);
    EXPECT_EQ(order, c.expected) << c.what;
  }
}

}  // namespace
