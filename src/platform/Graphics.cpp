#include "platform/Graphics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <cmath>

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

Graphics::~Graphics() = default;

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
  if (!painter_ || w <= 0 || h <= 0) return;
  painter_->fillRect(x, y, w, h, QColor(ForeColor.r, ForeColor.g, ForeColor.b));
}

void Graphics::DrawRect(int x, int y, int w, int h) {
  if (!painter_ || w <= 0 || h <= 0) return;
  ApplyPen();
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(x, y, w - 1, h - 1);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2) {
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

void Graphics::DrawString(const std::string& text, int x, int y) {
  if (!painter_ || text.empty()) return;
  ApplyFont();
  painter_->setPen(QColor(ForeColor.r, ForeColor.g, ForeColor.b));
  painter_->drawText(QPointF(x, y), QString::fromStdString(text));
}

double Graphics::StringWidth(const std::string& text) {
  ApplyFont();
  return font_->metrics->horizontalAdvance(QString::fromStdString(text));
}

int Graphics::TextHeight() {
  ApplyFont();
  return static_cast<int>(std::ceil(font_->metrics->height()));
}

int Graphics::TextAscent() {
  ApplyFont();
  return static_cast<int>(std::ceil(font_->metrics->ascent()));
}

void Graphics::DrawPicture(const Picture& picture, int x, int y) {
  if (!painter_) return;
  if (picture.HasMask()) painter_->drawImage(QPoint(x, y), picture.Composed());
  else painter_->drawImage(QPoint(x, y), picture.Image());
}

void Graphics::DrawPicture(const Picture& picture, int x, int y, int w, int h, int sx, int sy,
                           int sw, int sh) {
  if (!painter_ || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  if (picture.HasMask()) painter_->drawImage(QRect(x, y, w, h), picture.Composed(), QRect(sx, sy, sw, sh));
  else painter_->drawImage(QRect(x, y, w, h), picture.Image(), QRect(sx, sy, sw, sh));
}

}  // namespace fw
