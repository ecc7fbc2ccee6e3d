#include "controls/CanvasHeader.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/ListBoxEx.h"
#include "platform/Picture.h"
#include "platform/ScrollBar.h"
#include "platform/Window.h"

namespace {

// A document window's grid and header, laid out as the window places them.
struct Header {
  fw::Window window;
  ListBoxEx grid{window};
  CanvasHeader head{window};
  fw::ScrollBar bar{window};
  std::vector<std::string> windowEvents;
  explicit Header(std::vector<int> widths, int rows = 0) {
    grid.SetBounds(0, 40, 300, 120);
    head.SetBounds(0, 20, 300, 20);
    bar.SetBounds(0, 160, 284, 16);
    grid.InitApp();
    grid.RedimArrays(-1, -1);
    grid.FontDefault = "Osaka";
    grid.FontSizeDefault = 12;
    grid.hScroll = &bar;
    for (int r = 0; r < rows; ++r) grid.AddRow();
    const std::string headings[] = {"名前", "Price", "済", "Notes"};
    for (size_t i = 0; i < widths.size(); ++i) {
      std::string s = std::to_string(widths[i]) + "\t0\t0\tfalse\t0\t0\t0\tfalse\tfalse\tfalse\t0\t" +
                      headings[i % 4];
      if (i == 0) grid.AddColumn0(s, "");
      else grid.AddColumn(s, "");
    }
    head.mylist = &grid;
    head.kind = 1;
    head.Column = !widths.empty();
    head.MouseDown = [this](int x, int y) {
      windowEvents.push_back("down " + std::to_string(x) + "," + std::to_string(y));
      return true;
    };
    head.MouseDrag = [this](int x, int) { windowEvents.push_back("drag " + std::to_string(x)); };
    head.MouseUp = [this](int x, int) { windowEvents.push_back("up " + std::to_string(x)); };
  }
};

TEST(CanvasHeaderTest, BorderZoneIsThreePixelsWide) {
  struct Case { int x; bool resize; int column; };
  const std::vector<Case> cases = {{98, false, 0},  {99, true, 0},  {100, true, 0}, {101, true, 0},
                                   {102, false, 0}, {199, true, 1}, {201, true, 1}, {150, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Header h({100, 100});
    h.head.Event_MouseMove(c.x, 7);
    EXPECT_EQ(h.head.ResizeMode, c.resize);
    EXPECT_EQ(h.head.ResizeColumn, c.resize);
    EXPECT_EQ(h.head.Cursor(), c.resize ? fw::MouseCursor::SplitterEastWest : fw::MouseCursor::Arrow);
    if (c.resize) {
      EXPECT_EQ(h.head.ResizeColNum, c.column);
    }
  }
  // Without columns pointer movement changes nothing.
  Header empty({});
  empty.head.ResizeMode = true;
  empty.head.Event_MouseMove(50, 5);
  EXPECT_TRUE(empty.head.ResizeMode);
  // ... and a press then is no resize of a column that is not there.
  EXPECT_TRUE(empty.head.Event_MouseDown(50, 5));
  EXPECT_EQ(empty.windowEvents, std::vector<std::string>{"down 50,5"});
  EXPECT_FALSE(empty.head.ResizeMode);
}

TEST(CanvasHeaderTest, PressSelectsTheColumnUnderThePointer) {
  Header h({100, 100, 80});
  h.bar.SetMaximum(1000);
  h.bar.SetValue(30);
  struct Case { int x; int selected; };
  // Scrolled by 30: column 0 spans -30..70, and a border pixel belongs to the left column.
  for (const Case& c : std::vector<Case>{{0, 0}, {70, 0}, {71, 1}, {250, 2}, {290, 2}}) {
    SCOPED_TRACE(c.x);
    h.grid.myHeadingIndex = 2;
    h.windowEvents.clear();
    h.head.Event_MouseMove(c.x, 5);
    if (h.head.ResizeMode) continue;
    EXPECT_TRUE(h.head.Event_MouseDown(c.x, 5));
    EXPECT_EQ(h.grid.myHeadingIndex, c.selected);
    EXPECT_EQ(h.head.prevx, c.x);
    EXPECT_EQ(h.windowEvents.size(), 1u);
  }
  // Right of the last column: nothing is selected, the window still hears the press.
  h.grid.myHeadingIndex = 1;
  h.head.Event_MouseMove(295, 5);
  h.head.HandleClick(295, 5);
  EXPECT_EQ(h.grid.myHeadingIndex, 1);
}

TEST(CanvasHeaderTest, DraggingABorderResizesItsColumn) {
  Header h({100, 40, 80}, 3);
  h.head.Event_MouseMove(140, 5);
  ASSERT_TRUE(h.head.ResizeMode);
  ASSERT_EQ(h.head.ResizeColNum, 1);
  EXPECT_TRUE(h.head.Event_MouseDown(140, 5));
  EXPECT_TRUE(h.windowEvents.empty());
  struct Step { int x; int width; };
  for (const Step& s : std::vector<Step>{{90, 7}, {100, 17}, {100, 17}, {160, 77}}) {
    h.head.Event_MouseDrag(s.x, 5);
    EXPECT_EQ(h.grid.ColumnWidth[1], s.width) << "at x " << s.x;
  }
  EXPECT_TRUE(h.head.resized);
  EXPECT_EQ(h.grid.ColumnWidths(), "100,77,80");
  EXPECT_EQ(h.grid.totWidth, 257);
  EXPECT_EQ(h.bar.Maximum(), 0);
  h.head.Event_MouseUp(160, 5);
  // The step that did not move sideways went to the window.
  EXPECT_EQ(h.windowEvents, (std::vector<std::string>{"drag 100", "up 160"}));
  // The next movement starts over.
  h.head.Event_MouseMove(20, 5);
  EXPECT_FALSE(h.head.resized);
  EXPECT_FALSE(h.head.ResizeMode);
  // A drag outside a resize goes to the window.
  h.head.Event_MouseDrag(25, 5);
  EXPECT_EQ(h.windowEvents.back(), "drag 25");
}

// Both header styles over a small grid, written to PNG files to be looked at (set
// ZELVO_SCREENSHOTS to a folder to keep them).
TEST(CanvasHeaderTest, ScreenshotOfBothStyles) {
  for (int style : {0, 1}) {
    SCOPED_TRACE(style);
    Header h({90, 70, 40, 100}, 6);
    for (int r = 0; r < 6; ++r) {
      h.grid.SetCell(r, 0, "項目" + std::to_string(r + 1));
      h.grid.SetCell(r, 1, std::to_string(r * 125) + ".5");
      h.grid.SetCellCheck(r, 2, r % 2 == 0);
      h.grid.SetCell(r, 3, "note " + std::to_string(r));
    }
    h.grid.tAlign[1] = 3;
    h.grid.tAlignOff[1] = 2;
    h.grid.myCellKind[2] = 1;
    h.grid.myBold[0] = true;
    h.grid.CellBorderR = 3;
    h.grid.CellBorderB = 2;
    h.grid.SetDefaultRowHeight(17);
    h.grid.DrawList();
    h.grid.myHeadingIndex = 1;
    h.head.BgImage = style;
    h.head.DrawCanvas();

    fw::Picture shot(300, 140);
    fw::Picture gridPart(300, 120);
    h.grid.DrawInto(gridPart);
    shot.Graphics().DrawPicture(*h.head.OffScn, 0, 0);
    shot.Graphics().DrawPicture(gridPart, 0, 20);
    const fw::Picture& head = *h.head.OffScn;
    // Border lines right of every column, from row 1 to H - 1.
    for (int x : {90, 160, 200}) EXPECT_EQ(head.Pixel(x, 10), (fw::Color{0, 0, 0})) << x;
    if (style == 0) {
      // The selected column is grey from 2 right of its left border to 2 left of its
      // right border line, leaving a white pixel column at each side.
      EXPECT_EQ(head.Pixel(91, 10), (fw::Color{255, 255, 255}));
      EXPECT_EQ(head.Pixel(92, 10), (fw::Color{200, 200, 200}));
      EXPECT_EQ(head.Pixel(158, 10), (fw::Color{200, 200, 200}));
      EXPECT_EQ(head.Pixel(20, 2), (fw::Color{255, 255, 255}));
    } else {
      EXPECT_EQ(head.Pixel(91, 2), headbk1()->Pixel(0, 2));
      EXPECT_EQ(head.Pixel(20, 2), headbk0()->Pixel(0, 2));
    }
    // Check boxes in the check column, and a cell text drawn in the grid.
    bool dark = false;
    for (int x = 0; x < 90 && !dark; ++x)
      for (int y = 20; y < 37 && !dark; ++y) dark = shot.Pixel(x, y).r < 100;
    EXPECT_TRUE(dark);
    const char* dir = std::getenv("ZELVO_SCREENSHOTS");
    std::string folder = dir ? dir : std::getenv("ZELVO_TEST_ROOT");
    EXPECT_TRUE(shot.SaveAsPNG(folder + "/grid-header-style" + std::to_string(style) + ".png"));
  }
}

}  // namespace
