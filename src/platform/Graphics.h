#pragma once
// Drawing on a control, a cell or a picture. The state (colour, font, style, pen) is
// plain data that every drawing call reads, as the application code expects of its
// framework; the painter behind it is private.
#include <memory>
#include <string>

#include "platform/Recording.h"

class QPainter;

namespace fw {

class Picture;

class Graphics {
 public:
  // Platform internals: draws through painter, which the caller keeps alive.
  Graphics(QPainter* painter, int width, int height);
  // Drawing collected into recording, which the caller keeps alive.
  Graphics(Recording* recording, int width, int height);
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
  // Dots one unit long and three apart from (x1, y1) towards (x2, y2), the first at the
  // start: a dotted outline as one stroke instead of a line per dot.
  void DrawDottedLine(int x1, int y1, int x2, int y2);
  struct Segment {
    int x1, y1, x2, y2;
  };
  // Several dotted lines in one stroke.
  void DrawDottedLines(const Segment* lines, int count);
  // Later drawing is cut to the rectangle (within any cut the painter already has).
  void ClipRect(int x, int y, int w, int h);
  void ClearClip();
  // A picture to draw into and copy from onto this graphics: recorded like this one
  // (and measured alike) on a recording or a printer, raster on the screen.
  std::unique_ptr<Picture> NewPicture(int width, int height) const;
  bool IsRecording() const { return recording_ != nullptr; }
  Recording* GetRecording() const { return recording_; }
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
  // How many bytes of a text drawn at x can show inside the painter's clip.
  size_t VisiblePart(const std::string& text, int x);
  DrawOp TextOp(DrawOp::Kind kind) const;
  void Record(DrawOp op);
  QPainter* painter_;
  Recording* recording_ = nullptr;
  int width_, height_;
  int clipDepth_ = 0;
  std::unique_ptr<FontCache> font_;
};

}  // namespace fw
