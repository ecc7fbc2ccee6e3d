#pragma once
// Drawing kept as a list of operations instead of pixels. A Graphics over a recording
// collects what is drawn (tests read it back, with text measured by fixed metrics); a
// recorded picture keeps its drawing as vectors, so that copying part of it onto a
// printed page stays sharp at the printer's resolution and small in a PDF.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

struct Color {
  int r = 0, g = 0, b = 0;
  static Color FromInt(int v) { return {(v >> 16) & 255, (v >> 8) & 255, v & 255}; }
  int ToInt() const { return r * 65536 + g * 256 + b; }
  friend bool operator==(const Color&, const Color&) = default;
};

// Text measured without fonts: every character below U+0100 is charWidth wide, every
// other one twice that, whatever the font, size and style.
struct FixedMetrics {
  double charWidth = 7;
  int ascent = 10;
  int height = 14;
};

struct Recording;

struct DrawOp {
  enum Kind {
    Line,        // (x, y) to (x2, y2)
    DottedLine,  // dots one long, three apart, from (x, y) towards (x2, y2)
    Rect,        // outline of (x, y, w, h)
    Fill,        // (x, y, w, h) filled
    Text,        // text with its baseline at (x, y)
    Picture,     // picture's (sx, sy, w, h) copied to (x, y, w, h)
    Clip,        // later drawing is cut to (x, y, w, h)
    Unclip,      // later drawing is not cut
    PageBreak,   // a printed sheet ends here
  };
  Kind kind = Line;
  int x = 0, y = 0, x2 = 0, y2 = 0, w = 0, h = 0, sx = 0, sy = 0;
  Color color;
  std::string text, font;
  double size = 0;
  bool bold = false, italic = false, underline = false;
  std::shared_ptr<const Recording> picture;
};

struct Recording {
  std::vector<DrawOp> ops;
  // Set for tests: text is measured by these instead of the fonts.
  std::optional<FixedMetrics> metrics;

  // A drawn text as it reaches the recording's own coordinates: nested pictures are
  // moved to where they were copied, and the text keeps the part of it not cut off.
  struct VisibleText {
    std::string text;
    int x = 0, y = 0;             // baseline start
    // The area it can show in, right and bottom excluded; wide open when uncut.
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    Color color;
    std::string font;
    double size = 0;
    bool bold = false, italic = false, underline = false;
    int sheet = 0;                // sheets counted from 0 by the page breaks before it
  };
  std::vector<VisibleText> Texts() const;
  // The dots drawn, as the one-pixel dashes they stand for: start points, in order,
  // with nested pictures placed and cut as for texts.
  struct Dash {
    int x = 0, y = 0;
    bool vertical = false;
    int sheet = 0;
    friend bool operator==(const Dash&, const Dash&) = default;
  };
  std::vector<Dash> Dashes() const;
};

}  // namespace fw
