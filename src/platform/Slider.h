#pragma once
#include "platform/RangeControl.h"

namespace fw {

class Slider : public RangeControl {
 public:
  explicit Slider(Window& owner, bool horizontal = true);
};

// A straight line of one point between two points of the window, in a colour.
class Line : public Control {
 public:
  Line(Window& owner, int x1, int y1, int x2, int y2, int rgb = 0);
  int Color() const { return color_; }

 private:
  int color_;
};

}  // namespace fw
