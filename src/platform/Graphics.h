#pragma once
// Drawing on a control, a cell or a picture. The state (colour, font, style, pen) is
// plain data that every drawing call reads, as the application code expects of its
// framework; the painter behind it is private.
#include <memory>
#include <string>

class QPainter;

namespace fw {

class Picture;

struct Color {
  int r = 0, g = 0, b = 0;
  static Color FromInt(int v) { return {(v >> 16) & 255, (v >> 8) & 255, v & 255}; }
  int ToInt() const { return r * 65536 + g * 256 + b; }
  friend bool operator==(const Color&, const Color&) = default;
};

class Graphics {
 public:
  // Platform internals: draws through painter, which the caller keeps alive.
  Graphics(QPainter* painter, int width, int height);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  Color ForeColor;
  std::string TextFont = "System";
  double TextSize = 12;
  bool Bold = false, Italic = false, Underline = false;
  int PenWidth = 1, PenHeight = 1;

  void FillRect(int x, int y, int w, int h);
  void DrawRect(int x, int y, int w, int h);
  void DrawLine(int x1, int y1, int x2, int y2);
  // Dashed line, for cell borders.
  void DrawDashedLine(int x1, int y1, int x2, int y2);
  // One line of text with its baseline at y.
  void DrawString(const std::string& text, int x, int y);
  double StringWidth(const std::string& text);
  int TextHeight();
  int TextAscent();
  // A picture drawn whole at (x, y).
  void DrawPicture(const Picture& picture, int x, int y);
  // The source rectangle of the picture, stretched to the destination rectangle.
  void DrawPicture(const Picture& picture, int x, int y, int w, int h, int sx, int sy, int sw,
                   int sh);
  // Platform internals: the painter, and the size of the area being drawn (a list box
  // moves one context from cell to cell).
  QPainter* Painter() const { return painter_; }
  void SetSize(int width, int height) { width_ = width; height_ = height; }

 private:
  struct FontCache;
  void ApplyFont();
  void ApplyPen();
  QPainter* painter_;
  int width_, height_;
  std::unique_ptr<FontCache> font_;
};

}  // namespace fw
