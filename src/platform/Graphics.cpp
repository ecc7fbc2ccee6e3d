#include "platform/Graphics.h"
#include "platform/qt/QtFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <cmath>

#include "platform/qt/Replay.h"

#include "platform/Fonts.h"
#include "platform/Picture.h"

namespace fw {

// Building a QFont and its metrics is the costly part of drawing text; a grid paints
// thousands of cells in a handful of styles, so the last font is kept.
struct Graphics::FontCache {
  std::string family;
  double size = -1;
  bool bold = false, italic = false, underline = false;
  QFont font;
  std::unique_ptr<QFontMetricsF> metrics;
};

Graphics::Graphics(QPainter* painter, int width, int height)
    : painter_(painter), width_(width), height_(height), font_(std::make_unique<FontCache>()) {}

Graphics::Graphics(Recording* recording, int width, int height)
    : painter_(nullptr),
      recording_(recording),
      width_(width),
      height_(height),
      font_(std::make_unique<FontCache>()) {}

Graphics::~Graphics() {
  if (painter_ && clipDepth_ > 0) painter_->restore();
}

DrawOp Graphics::TextOp(DrawOp::Kind kind) const {
  DrawOp op;
  op.kind = kind;
  op.color = ForeColor;
  op.font = TextFont;
  op.size = TextSize;
  op.bold = Bold;
  op.italic = Italic;
  op.underline = Underline;
  return op;
}

void Graphics::Record(DrawOp op) { recording_->ops.push_back(std::move(op)); }

namespace {
// Characters of a UTF-8 text, split into narrow (below U+0100) and wide ones.
void CountChars(const std::string& text, int& narrow, int& wide) {
  narrow = wide = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (len == 2 && c < 0xC4) ++narrow;  // U+0080 to U+00FF
    else if (len == 1) ++narrow;
    else ++wide;
    i += len;
  }
}
}  // namespace

void Graphics::ApplyFont() {
  FontCache& f = *font_;
  if (!f.metrics || f.family != TextFont || f.size != TextSize || f.bold != Bold ||
      f.italic != Italic || f.underline != Underline) {
    f.family = TextFont;
    f.size = TextSize;
    f.bold = Bold;
    f.italic = Italic;
    f.underline = Underline;
    f.font = QFont(QString::fromStdString(DrawingFamily(TextFont)));
    // Sizes are taken as pixels, as on the 72-dpi screens the documents were made on,
    // so a layout measured in pixels stays the same on every screen.
    f.font.setPixelSize(std::max(1, static_cast<int>(std::lround(TextSize > 0 ? TextSize : 12))));
    f.font.setBold(Bold);
    f.font.setItalic(Italic);
    f.font.setUnderline(Underline);
    qt::SmoothText(f.font);
    f.metrics = std::make_unique<QFontMetricsF>(f.font);
  }
  if (painter_ && painter_->font() != f.font) painter_->setFont(f.font);
}

void Graphics::ApplyPen() {
  if (!painter_) return;
  QColor c(ForeColor.r, ForeColor.g, ForeColor.b);
  painter_->setPen(QPen(c, std::max(1, PenWidth), Qt::SolidLine, Qt::SquareCap));
}

void Graphics::FillRect(int x, int y, int w, int h) {
  if (recording_) {
    if (w <= 0 || h <= 0) return;
    DrawOp op = TextOp(DrawOp::Fill);
    op.x = x, op.y = y, op.w = w, op.h = h;
    return Record(op);
  }
  if (!painter_ || w <= 0 || h <= 0) return;
  painter_->fillRect(x, y, w, h, QColor(ForeColor.r, ForeColor.g, ForeColor.b));
}

void Graphics::DrawRect(int x, int y, int w, int h) {
  if (recording_) {
    if (w <= 0 || h <= 0) return;
    DrawOp op = TextOp(DrawOp::Rect);
    op.x = x, op.y = y, op.w = w, op.h = h;
    return Record(op);
  }
  if (!painter_ || w <= 0 || h <= 0) return;
  ApplyPen();
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(x, y, w - 1, h - 1);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
  if (recording_) {
    DrawOp op = TextOp(DrawOp::Line);
    op.x = x1, op.y = y1, op.x2 = x2, op.y2 = y2;
    return Record(op);
  }
  if (!painter_) return;
  ApplyPen();
  painter_->drawLine(x1, y1, x2, y2);
}

void Graphics::DrawDashedLine(int x1, int y1, int x2, int y2) {
  if (!painter_) return;
  QPen pen(QColor(ForeColor.r, ForeColor.g, ForeColor.b), std::max(1, PenWidth));
  pen.setDashPattern({2, 2});
  painter_->setPen(pen);
  painter_->drawLine(x1, y1, x2, y2);
}

void Graphics::DrawDottedLine(int x1, int y1, int x2, int y2) {
  const Segment line{x1, y1, x2, y2};
  DrawDottedLines(&line, 1);
}

void Graphics::DrawDottedLines(const Segment* lines, int count) {
  if (recording_) {
    for (int i = 0; i < count; ++i) {
      DrawOp op = TextOp(DrawOp::DottedLine);
      op.x = lines[i].x1, op.y = lines[i].y1, op.x2 = lines[i].x2, op.y2 = lines[i].y2;
      Record(op);
    }
    return;
  }
  if (!painter_ || count <= 0) return;
  // One unit on, two off, in units of the pen's width; flat ends so that a dot covers
  // exactly its unit and the pattern starts at the first point.
  QPen pen(QColor(ForeColor.r, ForeColor.g, ForeColor.b), std::max(1, PenWidth), Qt::CustomDashLine,
           Qt::FlatCap);
  pen.setDashPattern({1, 2});
  painter_->setPen(pen);
  // Lines run through the middle of the unit row or column below and right of the
  // points, where the one-point pen of the grid draws.
  QLineF q[8];
  for (int done = 0; done < count;) {
    const int n = std::min(8, count - done);
    for (int i = 0; i < n; ++i) {
      const Segment& l = lines[done + i];
      const double hx = l.x1 == l.x2 ? 0.5 : 0, hy = l.y1 == l.y2 ? 0.5 : 0;
      q[i] = QLineF(l.x1 + hx, l.y1 + hy, l.x2 + hx, l.y2 + hy);
    }
    painter_->drawLines(q, n);
    done += n;
  }
}

void Graphics::ClipRect(int x, int y, int w, int h) {
  if (recording_) {
    DrawOp op;
    op.kind = DrawOp::Clip;
    op.x = x, op.y = y, op.w = w, op.h = h;
    return Record(op);
  }
  if (!painter_) return;
  if (clipDepth_ > 0) painter_->restore();
  painter_->save();
  clipDepth_ = 1;
  painter_->setClipRect(QRect(x, y, std::max(0, w), std::max(0, h)), Qt::IntersectClip);
}

void Graphics::ClearClip() {
  if (recording_) {
    DrawOp op;
    op.kind = DrawOp::Unclip;
    return Record(op);
  }
  if (painter_ && clipDepth_ > 0) painter_->restore();
  clipDepth_ = 0;
}

std::unique_ptr<Picture> Graphics::NewPicture(int width, int height) const {
  if (recording_) return Picture::Recorded(width, height, recording_->metrics);
  const QPaintDevice* device = painter_ ? painter_->device() : nullptr;
  // On paper, a printer's or a PDF file's, a picture keeps its drawing as vectors.
  if (device && (dynamic_cast<const QPagedPaintDevice*>(device) || device->devType() == QInternal::Picture))
    return Picture::Recorded(width, height);
  return std::make_unique<Picture>(width, height);
}

void Graphics::DrawString(const std::string& text, int x, int y) {
  if (recording_) {
    if (text.empty()) return;
    DrawOp op = TextOp(DrawOp::Text);
    op.text = text;
    op.x = x, op.y = y;
    return Record(op);
  }
  if (!painter_ || text.empty()) return;
  ApplyFont();
  painter_->setPen(QColor(ForeColor.r, ForeColor.g, ForeColor.b));
  painter_->drawText(QPointF(x, y), QString::fromUtf8(text.data(), static_cast<qsizetype>(VisiblePart(text, x))));
}

namespace {

// The byte offset after the first `chars` characters of UTF-8 text (its size when it
// has fewer).
size_t AfterChars(const std::string& text, size_t chars) {
  size_t at = 0;
  for (; at < text.size() && chars > 0; --chars) {
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

// Whether the text may hold right-to-left letters or direction marks: such a text is
// reordered for display, so its beginning need not be what shows at its left. Erring
// towards yes only costs the time of drawing it whole.
bool MayRunRightToLeft(const std::string& text) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = b[i];
    if (c < 0xC0) continue;
    const unsigned char c1 = i + 1 < n ? b[i + 1] : 0, c2 = i + 2 < n ? b[i + 2] : 0;
    if (c >= 0xD6 && c <= 0xDF) return true;                        // U+0580 to U+07FF
    if (c == 0xE0 && c1 >= 0xA0 && c1 <= 0xA3) return true;         // U+0800 to U+08FF
    if (c == 0xE2 && c1 == 0x80 && (c2 == 0x8E || c2 == 0x8F || (c2 >= 0xAA && c2 <= 0xAE)))
      return true;                                                  // marks and embeddings
    if (c == 0xE2 && c1 == 0x81 && c2 >= 0xA6 && c2 <= 0xA9) return true;  // isolates
    if (c == 0xEF && c1 >= 0xAC && c1 <= 0xBB) return true;         // U+FB00 to U+FEFF
    if (c == 0xF0 && (c1 == 0x90 || c1 == 0x9E)) return true;       // U+10000.., U+1E000..
  }
  return false;
}

}  // namespace

// A cell may hold millions of characters, and shaping them all for every paint takes
// seconds while a few hundred fill any clip: a long text is cut where it has passed
// the clip's right edge, with some characters more so that the last visible one is
// still shaped with those that follow it. Short texts are drawn whole.
size_t Graphics::VisiblePart(const std::string& text, int x) {
  constexpr size_t kLongText = 16384;   // bytes
  constexpr double kFarReach = 65536;   // pixels: a text that ends there is drawn whole
  const size_t whole = text.size();
  if (text.size() <= kLongText || !painter_->hasClipping() || MayRunRightToLeft(text)) return whole;
  const double reach = painter_->clipBoundingRect().right() - x;
  if (reach > kFarReach) return whole;
  for (size_t chars = std::max<size_t>(256, static_cast<size_t>(std::max(0.0, reach)));; chars *= 2) {
    const size_t end = AfterChars(text, chars);
    if (end >= text.size()) return whole;
    if (font_->metrics->horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(end))) > reach)
      return AfterChars(text, chars + 64);
  }
}

double Graphics::StringWidth(const std::string& text) {
  if (recording_ && recording_->metrics) {
    int narrow = 0, wide = 0;
    CountChars(text, narrow, wide);
    return recording_->metrics->charWidth * (narrow + 2 * wide);
  }
  ApplyFont();
  return font_->metrics->horizontalAdvance(QString::fromStdString(text));
}

int Graphics::TextHeight() {
  if (recording_ && recording_->metrics) return recording_->metrics->height;
  ApplyFont();
  return static_cast<int>(std::ceil(font_->metrics->height()));
}

int Graphics::TextAscent() {
  if (recording_ && recording_->metrics) return recording_->metrics->ascent;
  ApplyFont();
  return static_cast<int>(std::ceil(font_->metrics->ascent()));
}

void Graphics::DrawPicture(const Picture& picture, int x, int y) {
  DrawPicture(picture, x, y, picture.Width(), picture.Height(), 0, 0, picture.Width(), picture.Height());
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int w, int h, int sx, int sy,
                           int sw, int sh) {
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  auto drawing = picture.GetRecording();
  if (recording_ || drawing) {
    // A recorded picture is copied unscaled: the part of it that the destination and
    // the picture's own bounds both hold.
    const int cw = std::min({w, sw, picture.Width() - sx});
    const int ch = std::min({h, sh, picture.Height() - sy});
    if (cw <= 0 || ch <= 0) return;
    if (recording_) {
      DrawOp op;
      op.kind = DrawOp::Picture;
      op.x = x, op.y = y, op.w = cw, op.h = ch, op.sx = sx, op.sy = sy;
      op.picture = drawing ? drawing : nullptr;
      if (!drawing) return;  // raster pictures are not recorded; nothing prints them here
      return Record(op);
    }
    if (!painter_) return;
    painter_->save();
    painter_->setClipRect(QRect(x, y, cw, ch), Qt::IntersectClip);
    painter_->translate(x - sx, y - sy);
    qt::Replay(*painter_, *drawing);
    painter_->restore();
    return;
  }
  if (!painter_) return;
  if (picture.HasMask()) painter_->drawImage(QRect(x, y, w, h), picture.Composed(), QRect(sx, sy, sw, sh));
  else painter_->drawImage(QRect(x, y, w, h), picture.Image(), QRect(sx, sy, sw, sh));
}

namespace qt {
void Replay(QPainter& painter, const Recording& recording) {
  painter.save();
  Graphics g(&painter, 0, 0);
  bool clipped = false;
  for (const DrawOp& op : recording.ops) {
    g.ForeColor = op.color;
    switch (op.kind) {
      case DrawOp::Line: g.DrawLine(op.x, op.y, op.x2, op.y2); break;
      case DrawOp::DottedLine: g.DrawDottedLine(op.x, op.y, op.x2, op.y2); break;
      case DrawOp::Rect: g.DrawRect(op.x, op.y, op.w, op.h); break;
      case DrawOp::Fill: g.FillRect(op.x, op.y, op.w, op.h); break;
      case DrawOp::Text:
        g.TextFont = op.font;
        g.TextSize = op.size;
        g.Bold = op.bold;
        g.Italic = op.italic;
        g.Underline = op.underline;
        g.DrawString(op.text, op.x, op.y);
        break;
      case DrawOp::Picture:
        if (op.picture) {
          painter.save();
          painter.setClipRect(QRect(op.x, op.y, op.w, op.h), Qt::IntersectClip);
          painter.translate(op.x - op.sx, op.y - op.sy);
          Replay(painter, *op.picture);
          painter.restore();
        }
        break;
      case DrawOp::Clip:
        if (clipped) painter.restore();
        painter.save();
        clipped = true;
        painter.setClipRect(QRect(op.x, op.y, std::max(0, op.w), std::max(0, op.h)), Qt::IntersectClip);
        break;
      case DrawOp::Unclip:
        if (clipped) painter.restore();
        clipped = false;
        break;
      case DrawOp::PageBreak: break;
    }
  }
  if (clipped) painter.restore();
  painter.restore();
}
}  // namespace qt

}  // namespace fw
