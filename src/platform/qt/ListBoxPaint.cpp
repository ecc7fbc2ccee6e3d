// Painting of the list box: only the rows in view, each cell clipped to itself, the
// owner asked first for the background and the text of every cell.
#include <QPainter>

#include <algorithm>

#include "platform/ListBox.h"
#include "platform/Picture.h"
#include "platform/qt/ListBoxRows.h"

namespace fw {

namespace {
const Color kBorderColor{128, 128, 128};
const Color kSelectionColor{181, 213, 255};
constexpr int kTextMargin = 2;
constexpr int kCheckBoxSize = 11;

void DrawBorder(Graphics& g, int style, bool vertical, int w, int h) {
  g.ForeColor = kBorderColor;
  g.PenWidth = 1;
  auto line = [&](int offset) {
    if (vertical) g.DrawLine(w - 1 - offset, 0, w - 1 - offset, h - 1);
    else g.DrawLine(0, h - 1 - offset, w - 1, h - 1 - offset);
  };
  switch (style) {
    case ListBox::BorderDashed:
      if (vertical) g.DrawDashedLine(w - 1, 0, w - 1, h - 1);
      else g.DrawDashedLine(0, h - 1, w - 1, h - 1);
      break;
    case ListBox::BorderSolid: line(0); break;
    case ListBox::BorderThick: line(0); line(1); break;
    case ListBox::BorderDouble: line(0); line(2); break;
    default: break;  // none
  }
}

void DrawCheckBox(Graphics& g, int h, bool checked) {
  int x = 4, y = std::max(0, (h - kCheckBoxSize) / 2);
  g.ForeColor = {255, 255, 255};
  g.FillRect(x, y, kCheckBoxSize, kCheckBoxSize);
  g.ForeColor = {90, 90, 90};
  g.DrawRect(x, y, kCheckBoxSize, kCheckBoxSize);
  if (checked) {
    g.ForeColor = {0, 0, 0};
    g.PenWidth = 2;
    g.DrawLine(x + 2, y + 5, x + 4, y + 8);
    g.DrawLine(x + 4, y + 8, x + 8, y + 2);
    g.PenWidth = 1;
  }
}
}  // namespace

void ListBox::PaintCell(Graphics& g, int r, int c, int x, int y, int w, int h) {
  QPainter* p = g.Painter();
  p->save();
  p->translate(x, y);
  p->setClipRect(0, 0, w, h);
  g.SetSize(w, h);
  g.ForeColor = {0, 0, 0};
  g.PenWidth = g.PenHeight = 1;
  g.TextFont = textFont_;
  g.TextSize = textSize_;
  g.Bold = g.Italic = g.Underline = false;

  bool inRows = r < ListCount();
  if (!Event_CellBackgroundPaint(g, r, c) && inRows && r == listIndex_) {
    g.ForeColor = kSelectionColor;
    g.FillRect(0, 0, w, h);
  }
  if (inRows && !(r == editRow_ && c == editColumn_)) {
    if (CellType(r, c) == TypeCheckBox) {
      DrawCheckBox(g, h, CellCheck(r, c));
    } else {
      g.Bold = CellBold(r, c);
      g.Italic = CellItalic(r, c);
      g.Underline = CellUnderline(r, c);
      std::string text = Cell(r, c);
      int tx = kTextMargin;
      int align = CellAlignment(r, c);
      if (align == AlignCenter || align == AlignRight) {
        int tw = static_cast<int>(g.StringWidth(text));
        tx = align == AlignCenter ? (w - tw) / 2 : w - kTextMargin - tw;
      } else if (align == AlignDecimal) {
        // The point stands `offset` pixels from the right edge (the offset is
        // negative); text without a point ends where the point would be.
        int offset = CellAlignmentOffset(r, c);
        int pointX = offset < 0 ? w + offset : w - kTextMargin;
        size_t dot = text.find('.');
        tx = pointX - static_cast<int>(g.StringWidth(text.substr(0, dot)));
      }
      int ty = 1 + g.TextAscent();
      g.ForeColor = {0, 0, 0};
      if (!Event_CellTextPaint(g, r, c, tx, ty)) {
        g.ForeColor = {0, 0, 0};
        g.DrawString(text, tx, ty);
      }
    }
  }
  // The edited cell keeps its borders around the editor.
  if (inRows) {
    DrawBorder(g, CellBorderRight(r, c), true, w, h);
    DrawBorder(g, CellBorderBottom(r, c), false, w, h);
  }
  p->restore();
}

void ListBox::PaintRows(Graphics& g, int width, int height) {
  QPainter* p = g.Painter();
  p->fillRect(0, 0, width, height, Qt::white);
  int y = 0;
  // Past the last row the owner still paints the empty area, row by row.
  for (int r = scrollRow_; y < height; ++r) {
    int h = RowHeightAt(r);
    int x = -scrollX_;
    for (int c = 0; c < columnCount_ && x < width; ++c) {
      int w = ColumnWidthPixels(c);
      if (x + w > 0 && w > 0) PaintCell(g, r, c, x, y, w, h);
      x += w;
    }
    y += h;
  }
  g.SetSize(width, height);
}

void ListBox::DrawInto(Picture& picture) {
  Graphics& g = picture.Graphics();
  PaintRows(g, picture.Width(), picture.Height());
}

}  // namespace fw
