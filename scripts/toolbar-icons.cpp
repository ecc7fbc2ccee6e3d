// Draws the toolbar's pictures: 32 x 32 icons with transparency, and beside each icon
// family its mask (black where the icon shows, white where it is transparent). Run by
// scripts/make-toolbar-icons, which writes them into resources/.
//
//   toolbar-icons OUTPUT_FOLDER
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// The output folder; main sets it before any icon is drawn, and Save builds each path as out + "/"
// + name + ".png".
QString out;

// Shared palette: green badges mark adding, red marks removal, blue marks the marking and listing
// icons, and yellow fills picked cells.
const QColor kInk(40, 44, 52);
const QColor kGridLine(120, 128, 140);
const QColor kAdd(38, 150, 60);
const QColor kRemove(205, 50, 45);
const QColor kMark(40, 110, 205);
const QColor kPick(255, 214, 90);

// Premultiplied ARGB filled with transparent pixels, so whatever is left unpainted has alpha 0 and
// turns white in a mask.
QImage NewIcon() {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

void Save(const QImage& image, const QString& name) {
  // A failed write ends the program with status 1, so the icons after it are not written.
  if (!image.save(out + "/" + name + ".png", "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
    std::exit(1);
  }
}

// Black where the picture is opaque; alpha up to a half counts as transparent.
QImage MaskOf(const QImage& image) {
  QImage mask(image.size(), QImage::Format_RGB32);
  // pixel() gives the alpha unchanged, so an antialiased edge pixel with alpha 100 turns white and
  // one with alpha 200 turns black.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      mask.setPixel(x, y, qAlpha(image.pixel(x, y)) > 127 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  return mask;
}

void Draw(QImage& image, const std::function<void(QPainter&)>& paint) {
  // The painter lives only inside Draw, so painting is finished before the caller saves the image;
  // antialiasing is on unless a painting step turns it off.
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  paint(p);
}

// ---- the grid every cell icon starts from: a header row and three by three cells.

constexpr int kL = 3, kT = 4, kW = 26, kH = 24;  // the grid's outer box
// Each cell is 26 / 3, about 8.67 px wide, and 24 / 4 = 6 px high.
constexpr int kCols = 3, kRows = 4;               // the header row counts as a row

// For example, CellRect(1, 2) starts at x = 3 + 8.67 = 11.67 and y = 4 + 2 * 6 = 16.
QRectF CellRect(int col, int row) {
  const double w = double(kW) / kCols, h = double(kH) / kRows;
  return QRectF(kL + col * w, kT + row * h, w, h);
}

// A null fill leaves the white body and the tinted header; a fill that returns an invalid QColor
// leaves that cell as it is.
void Grid(QPainter& p, const std::function<QColor(int col, int row)>& fill = nullptr) {
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(kL, kT, kW, kH));
  p.setBrush(QColor(200, 208, 220));
  // The header tint covers the top row's 6 px, and the cell fills come after it, so a fill for row
  // 0 paints over the tint.
  p.drawRect(QRectF(kL, kT, kW, double(kH) / kRows));
  if (fill) {
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kCols; ++c) {
        QColor color = fill(c, r);
        if (!color.isValid()) continue;
        p.setBrush(color);
        p.drawRect(CellRect(c, r));
      }
  }
  // Lines are drawn without antialiasing so that each 1 px line stays one crisp pixel wide;
  // antialiasing is turned back on at the end for the badge drawn after.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(kGridLine, 1));
  p.setBrush(Qt::NoBrush);
  // The inner lines go over the fills: vertical ones at x 11.67 and 20.33, horizontal ones at y
  // 10, 16 and 22.
  for (int c = 1; c < kCols; ++c) p.drawLine(QPointF(CellRect(c, 0).left(), kT), QPointF(CellRect(c, 0).left(), kT + kH));
  for (int r = 1; r < kRows; ++r) p.drawLine(QPointF(kL, CellRect(0, r).top()), QPointF(kL + kW, CellRect(0, r).top()));
  p.setPen(QPen(kInk, 1));
  // Without antialiasing, a 1 px outline spans one pixel more than the rectangle's size, so kW - 1
  // and kH - 1 make it cover exactly x 3 to 28 and y 4 to 27.
  p.drawRect(QRectF(kL, kT, kW - 1, kH - 1));
  p.setRenderHint(QPainter::Antialiasing, true);
}

// A badge in the lower right corner, inside the grid's box so that the shared mask holds it.
void Badge(QPainter& p, const QColor& color, const std::function<void(QPainter&, QRectF)>& glyph) {
  // The circle ends at x 29 and y 28, which are the grid box's right and bottom edges (3 + 26 and
  // 4 + 24).
  const QRectF r(16, 15, 13, 13);
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(color);
  p.drawEllipse(r);
  glyph(p, r);
}

void Plus(QPainter& p, QRectF r) {
  // Flat caps keep each arm at exactly 3.5 px from the centre, 7 px end to end.
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::FlatCap));
  const QPointF c = r.center();
  p.drawLine(QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 3.5));
}

void Cross(QPainter& p, QRectF r) {
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::FlatCap));
  const QPointF c = r.center();
  p.drawLine(QPointF(c.x() - 3, c.y() - 3), QPointF(c.x() + 3, c.y() + 3));
  p.drawLine(QPointF(c.x() - 3, c.y() + 3), QPointF(c.x() + 3, c.y() - 3));
}

void Letter(QPainter& p, QRectF r, const QString& text, int px = 10) {
  QFont f("DejaVu Sans");
  f.setPixelSize(px);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  // Raising the top of the box by 1 px moves the centred text half a pixel up.
  p.drawText(r.adjusted(0, -1, 0, 0), Qt::AlignCenter, text);
}

void ArrowDown(QPainter& p, QRectF r) {
  // The shaft runs from 4 above the centre to 1 below it and the head from the centre down to 4
  // below, so the two overlap by 1 px.
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::white);
  const QPointF c = r.center();
  p.drawLine(QPointF(c.x(), c.y() - 4), QPointF(c.x(), c.y() + 1));
  // The pen is cleared before the head so that the triangle has no stroke widening it.
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(c.x() - 3.5, c.y()), QPointF(c.x() + 3.5, c.y()), QPointF(c.x(), c.y() + 4)}));
}

void ArrowRight(QPainter& p, QRectF r) {
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::white);
  const QPointF c = r.center();
  // The same arrow turned to point right: the shaft from 4 left of the centre to 1 right of it,
  // the head reaching 4 right.
  p.drawLine(QPointF(c.x() - 4, c.y()), QPointF(c.x() + 1, c.y()));
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() - 3.5), QPointF(c.x(), c.y() + 3.5), QPointF(c.x() + 4, c.y())}));
}

void Sweep(QPainter& p, QRectF r) {
  // An eraser.
  p.save();
  p.translate(r.center());
  // With y pointing down, -35 degrees tilts the eraser counter-clockwise; the white body sits left
  // of the centre and the pink tip right of it.
  p.rotate(-35);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(-4.5, -2.5, 5, 5));
  p.setBrush(QColor(255, 190, 200));
  p.drawRect(QRectF(0.5, -2.5, 4, 5));
  p.restore();
}

// The header row is skipped, so only the column's body cells are filled; an invalid QColor means
// the cell is left unfilled.
QColor Column(int col, int row, int which, const QColor& color) {
  return col == which && row > 0 ? color : QColor();
}
// Unlike Column, the row index is taken as it is, so which = 0 would fill the header.
QColor Row(int col, int row, int which, const QColor& color) {
  (void)col;
  return row == which ? color : QColor();
}

// Each channel is moved to a third of its value plus 170, so 170 to 255; kAdd (38, 150, 60)
// becomes (182, 220, 190).
QColor Light(const QColor& c) { return QColor(c.red() / 3 + 170, c.green() / 3 + 170, c.blue() / 3 + 170); }

// Cell icons get no mask of their own; they share cell_mask, written at the end of CellIcons.
void CellIcon(const QString& name, const std::function<QColor(int, int)>& fill,
              const std::function<void(QPainter&)>& extra) {
  QImage image = NewIcon();
  Draw(image, [&](QPainter& p) {
    Grid(p, fill);
    if (extra) extra(p);
  });
  Save(image, name);
}

// ---- the other icons.

void DiskIcon() {
  QImage image = NewIcon();
  Draw(image, [](QPainter& p) {
    QPainterPath body;
    // The top-right corner is cut from (24, 4) to (28, 8).
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(45, 85, 170));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 238, 245));
    p.drawRect(QRectF(8, 5, 15, 9));
    p.setBrush(QColor(45, 85, 170));
    p.drawRect(QRectF(18, 6, 3, 6));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(7, 17, 18, 10), 1.5, 1.5);
    p.setPen(QPen(QColor(150, 160, 180), 1));
    p.drawLine(QPointF(9, 20.5), QPointF(23, 20.5));
    p.drawLine(QPointF(9, 23.5), QPointF(23, 23.5));
  });
  Save(image, "disk");
  // Each non-cell icon is written twice: the picture, and its mask under the same name with
  // "_mask" added.
  Save(MaskOf(image), "disk_mask");
}

// Drawn in order: paper in the tray, the body over it, the printed sheet in front, and a green
// light at the right.
void PrinterBody(QPainter& p) {
  p.setPen(QPen(QColor(90, 95, 105), 1));
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(QRectF(9, 3, 14, 11));
  p.setBrush(QColor(160, 166, 178));
  p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
  p.setBrush(QColor(250, 250, 250));
  p.drawRect(QRectF(8, 20, 16, 9));
  p.setPen(QPen(QColor(150, 155, 165), 1));
  p.drawLine(QPointF(10, 23.5), QPointF(22, 23.5));
  p.drawLine(QPointF(10, 26.5), QPointF(19, 26.5));
  p.setPen(Qt::NoPen);
  p.setBrush(kAdd);
  p.drawEllipse(QRectF(24, 15, 3, 3));
}

void PrinterIcon() {
  QImage image = NewIcon();
  Draw(image, [](QPainter& p) { PrinterBody(p); });
  Save(image, "printer");
  Save(MaskOf(image), "printer_mask");
}

void PageSetupIcon() {
  QImage image = NewIcon();
  Draw(image, [](QPainter& p) {
    // A sheet with its margins and a ruler along its top.
    p.setPen(QPen(QColor(90, 95, 105), 1));
    p.setBrush(QColor(252, 252, 252));
    p.drawRect(QRectF(6.5, 2.5, 19, 27));
    p.setPen(QPen(kMark, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(9.5, 6.5, 13, 19));
    p.setPen(QPen(QColor(150, 155, 165), 1));
    // The lines come at y = 10, 13, 16, 19 and 22, and the half-pixel offset puts each 1 px line
    // on one pixel row.
    for (int y = 10; y <= 22; y += 3) p.drawLine(QPointF(11, y + 0.5), QPointF(21, y + 0.5));
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.setBrush(kPick);
    p.drawRect(QRectF(2.5, 2.5, 27, 4));
    // The ticks come at x = 5, 8, … 26, eight of them, each 2 px long from the ruler's top edge.
    for (int x = 5; x <= 28; x += 3) p.drawLine(QPointF(x + 0.5, 2.5), QPointF(x + 0.5, 4.5));
  });
  Save(image, "printer2");
  Save(MaskOf(image), "printer2_mask");
}

void FindIcon() {
  QImage image = NewIcon();
  Draw(image, [](QPainter& p) {
    p.setPen(QPen(QColor(60, 65, 75), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(19, 19), QPointF(28, 28));
    p.setPen(QPen(QColor(60, 65, 75), 2.5));
    // The lens fill's alpha of 235 is above 127, so the mask counts it as opaque.
    p.setBrush(QColor(205, 228, 250, 235));
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree: the highlight starts at 100 degrees and sweeps 70,
    // across the upper left of the lens.
    p.drawArc(QRectF(7, 7, 10, 10), 100 * 16, 70 * 16);
  });
  Save(image, "find");
  Save(MaskOf(image), "find_mask");
}

void PrefIcon() {
  QImage image = NewIcon();
  Draw(image, [](QPainter& p) {
    // A document with three sliders: the document's settings.
    p.setPen(QPen(QColor(90, 95, 105), 1));
    p.setBrush(QColor(252, 252, 252));
    QPainterPath sheet;
    sheet.moveTo(5.5, 2.5);
    sheet.lineTo(20.5, 2.5);
    sheet.lineTo(26.5, 8.5);
    sheet.lineTo(26.5, 29.5);
    sheet.lineTo(5.5, 29.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(20.5, 2.5), QPointF(20.5, 8.5));
    p.drawLine(QPointF(20.5, 8.5), QPointF(26.5, 8.5));
    const int ys[] = {12, 18, 24};
    // Knob x positions, one per slider, on the rows at y 12, 18 and 24.
    const int knobs[] = {17, 11, 20};
    for (int i = 0; i < 3; ++i) {
      p.setPen(QPen(QColor(140, 145, 155), 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(9, ys[i]), QPointF(23, ys[i]));
      p.setPen(QPen(QColor(20, 60, 130), 1));
      p.setBrush(kMark);
      p.drawEllipse(QPointF(knobs[i], ys[i]), 2.6, 2.6);
    }
  });
  Save(image, "pref");
  Save(MaskOf(image), "pref_mask");
}

void CellIcons() {
  // The light colours are computed once; the fill lambdas capture them by reference and are called
  // only inside CellIcon.
  const QColor addLight = Light(kAdd), removeLight = Light(kRemove), markLight = Light(kMark), pick = kPick;
  CellIcon("cell05", [&](int c, int r) { return Column(c, r, 2, addLight); },
           [](QPainter& p) { Badge(p, kAdd, Plus); });
  CellIcon("cell06", [&](int c, int r) { return c >= 1 && r > 0 ? addLight : QColor(); },
           [](QPainter& p) { Badge(p, kAdd, [](QPainter& q, QRectF r) { Letter(q, r, "n"); }); });
  CellIcon("cell07", [&](int c, int r) { return Column(c, r, 1, addLight); },
           [](QPainter& p) { Badge(p, kAdd, ArrowDown); });
  CellIcon("cell08", [&](int c, int r) { return Column(c, r, 1, removeLight); },
           [](QPainter& p) { Badge(p, kRemove, Cross); });
  CellIcon("cell09", [&](int c, int r) { return Row(c, r, 3, addLight); },
           [](QPainter& p) { Badge(p, kAdd, Plus); });
  CellIcon("cell10", [&](int c, int r) { return r >= 2 ? addLight : QColor(); },
           [](QPainter& p) { Badge(p, kAdd, [](QPainter& q, QRectF r) { Letter(q, r, "n"); }); });
  CellIcon("cell11", [&](int c, int r) { return Row(c, r, 2, addLight); },
           [](QPainter& p) { Badge(p, kAdd, ArrowRight); });
  CellIcon("cell12", [&](int c, int r) { return Row(c, r, 2, removeLight); },
           [](QPainter& p) { Badge(p, kRemove, Cross); });
  CellIcon("cell13", [&](int, int r) { return r > 0 ? removeLight : QColor(); },
           [](QPainter& p) { Badge(p, kRemove, Cross); });
  CellIcon("cell14", [&](int, int) { return removeLight; }, [](QPainter& p) { Badge(p, kRemove, Cross); });
  CellIcon("cell15", [&](int c, int r) { return c == 0 ? markLight : (r == 0 && c == 0 ? pick : QColor()); },
           [](QPainter& p) { Badge(p, kMark, [](QPainter& q, QRectF r) { Letter(q, r, "i"); }); });
  CellIcon("cell16", [&](int c, int r) { return Column(c, r, 0, markLight); },
           [](QPainter& p) {
             QFont f("DejaVu Sans");
             f.setPixelSize(6);
             f.setBold(true);
             p.setFont(f);
             p.setPen(kInk);
             // Row numbers 1 to 3 are written in column 0's body cells, below the header.
             for (int r = 1; r < kRows; ++r) p.drawText(CellRect(0, r), Qt::AlignCenter, QString::number(r));
             Badge(p, kMark, ArrowDown);
           });
  CellIcon("cell17", [&](int c, int r) { return Column(c, r, 0, markLight); },
           [](QPainter& p) {
             Badge(p, kMark, [](QPainter& q, QRectF r) {
               // A sum sign.
               const QPointF c = r.center();
               q.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
               q.setBrush(Qt::NoBrush);
               q.drawPolyline(QPolygonF({QPointF(c.x() + 3, c.y() - 3.5), QPointF(c.x() - 3, c.y() - 3.5),
                                         QPointF(c.x() + 0.5, c.y()), QPointF(c.x() - 3, c.y() + 3.5),
                                         QPointF(c.x() + 3, c.y() + 3.5)}));
             });
           });
  // Only the header cell of column 0 is filled.
  CellIcon("cell18", [&](int c, int r) { return r == 0 ? (c == 0 ? pick : QColor()) : QColor(); },
           [](QPainter& p) {
             Badge(p, kMark, [](QPainter& q, QRectF r) {
               q.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
               const QPointF c = r.center();
               q.drawLine(QPointF(c.x() - 4, c.y() - 1.5), QPointF(c.x() + 4, c.y() - 1.5));
               q.drawLine(QPointF(c.x() + 1.5, c.y() - 4), QPointF(c.x() + 4, c.y() - 1.5));
               q.drawLine(QPointF(c.x() - 4, c.y() + 2), QPointF(c.x() + 4, c.y() + 2));
               q.drawLine(QPointF(c.x() - 1.5, c.y() + 4.5), QPointF(c.x() - 4, c.y() + 2));
             });
           });
  // A null fill gives the plain grid under a two-headed arrow.
  CellIcon("cell19", nullptr, [](QPainter& p) {
    Badge(p, kMark, [](QPainter& q, QRectF r) {
      q.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
      const QPointF c = r.center();
      q.drawLine(QPointF(c.x() - 4, c.y()), QPointF(c.x() + 4, c.y()));
      q.drawLine(QPointF(c.x() - 4, c.y()), QPointF(c.x() - 2, c.y() - 2));
      q.drawLine(QPointF(c.x() - 4, c.y()), QPointF(c.x() - 2, c.y() + 2));
      q.drawLine(QPointF(c.x() + 4, c.y()), QPointF(c.x() + 2, c.y() - 2));
      q.drawLine(QPointF(c.x() + 4, c.y()), QPointF(c.x() + 2, c.y() + 2));
    });
  });
  CellIcon("cell20", [&](int c, int r) { return Column(c, r, 0, pick); },
           [](QPainter& p) {
             Badge(p, kMark, [](QPainter& q, QRectF r) {
               q.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
               const QPointF c = r.center();
               q.drawLine(QPointF(c.x() - 1.5, c.y() - 4), QPointF(c.x() - 1.5, c.y() + 4));
               q.drawLine(QPointF(c.x() - 1.5, c.y() - 4), QPointF(c.x() - 4, c.y() - 1.5));
               q.drawLine(QPointF(c.x() + 2, c.y() - 4), QPointF(c.x() + 2, c.y() + 4));
               q.drawLine(QPointF(c.x() + 2, c.y() + 4), QPointF(c.x() + 4.5, c.y() + 1.5));
             });
           });
  CellIcon("cell21", [&](int c, int r) { return Column(c, r, 1, pick); },
           [](QPainter& p) { Badge(p, kRemove, Sweep); });
  CellIcon("cell22", [&](int, int r) { return r > 0 ? pick : QColor(); },
           [](QPainter& p) { Badge(p, kRemove, Sweep); });

  // One mask for all of them: the grid's box, which every cell icon fills.
  QImage mask = NewIcon();
  Draw(mask, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // An integer rectangle with no pen fills exactly x 3 to 28 and y 4 to 27, the box every cell
    // icon's grid covers; MaskOf then turns it black.
    p.drawRect(QRect(kL, kT, kW, kH));
  });
  Save(MaskOf(mask), "cell_mask");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: toolbar-icons OUTPUT_FOLDER\n");
    // Status 2 for a wrong argument count, unlike the 1 that Save exits with.
    return 2;
  }
  // Setting the platform before QGuiApplication is built lets the program run without a display;
  // the application itself has to exist before QFont and text drawing are used.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Set before the first Save; the icons are then written in this order, and a failed write stops
  // the rest.
  out = QString::fromLocal8Bit(argv[1]);
  DiskIcon();
  PrinterIcon();
  PageSetupIcon();
  FindIcon();
  PrefIcon();
  CellIcons();
  return 0;
}
