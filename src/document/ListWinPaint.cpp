// Cell painting (row colouring, the block, the focused checkbox cell) and the info bar.
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Graphics.h"
#include "platform/System.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

fw::Color Grey(int v) { return fw::Color{v, v, v}; }

}  // namespace

bool ListWin::ListBox1_CellBackgroundPaint(fw::Graphics& g, int32_t row, int32_t column) {
  ListBoxEx& grid = *ListBox1;
  const int32_t rows = grid.ListCount();
  if (row > rows - 1) return false;
  if (grid.ColumnWidth.empty() || rows <= 0) return false;
  if (column > static_cast<int32_t>(grid.ColumnWidth.size()) - 1) return false;
  // Only the top default-height strip is filled, also in taller rows.
  const int w = grid.ColumnWidth[column];
  const int h = grid.DefaultRowHeight();
  const bool even = row % 2 == 0;
  if (pPref[17] == 1 && ((even && pPref[18] == 0) || (!even && pPref[18] == 1))) {
    g.ForeColor = fw::Color::FromInt(pPref[19]);
    g.FillRect(0, 0, w, h);
  }
  const bool marked =
      block_.Shown() ? block_.Contains(row, column)
                     : focus_.CheckBox() && column == focus_.PosCellCol() && row == focus_.PosCellRow();
  if (marked) {
    // Asked only for marked cells: every cell of every row comes through here.
    g.ForeColor = fw::Color::FromInt(fw::HighlightColor());
    g.FillRect(0, 0, w, h);
  }
  return false;
}

bool ListWin::ListBox1_CellTextPaint(fw::Graphics& g, int32_t row, int32_t column, int32_t x,
                                     int32_t y) {
  ListBoxEx& grid = *ListBox1;
  if (column >= 0 && column < static_cast<int32_t>(grid.tColors.size())) {
    const auto& c = grid.tColors[column];
    g.ForeColor = fw::Color{c.r, c.g, c.b};
  }
  g.DrawString(std::string(grid.CellView(row, column)), x, y);
  // The list box's own row selection must never show; the block replaces it.
  if (grid.ListIndex() != -1) grid.SetListIndex(-1);
  return true;
}

void ListWin::Canvas1_Paint(fw::Graphics& g) {
  const int W = g.Width(), H = g.Height();
  if (gPref[23] == 0 || gPref[44] > 126) {
    const bool active = pActive || pActiveSheet;
    const int base = active ? 0 : 10;
    g.ForeColor = Grey(gCanvas1Color(base + 1));
    g.FillRect(0, 0, W, H);
    g.ForeColor = Grey(gCanvas1Color(base + 2));
    g.DrawLine(0, 0, W, 0);
    g.ForeColor = Grey(gCanvas1Color(base + 3));
    g.DrawLine(0, H - 1, W, H - 1);
  } else {
    g.ForeColor = Grey(232);
    g.FillRect(0, 0, W, H);
    g.ForeColor = Grey(192);
    g.DrawLine(0, H - 1, W, H - 1);
  }
}

bool ListWin::Canvas1_MouseDown(int32_t x, int32_t y) {
  (void)x;
  (void)y;
  return true;
}

void ListWin::Canvas1_MouseUp(int32_t x, int32_t y) {
  (void)x;
  (void)y;
  UnselectCell(true);
}
