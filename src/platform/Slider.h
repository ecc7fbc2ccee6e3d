#pragma once
// A horizontal or vertical slider whose value is kept here, so it works before it is
// shown and after its window has closed. Every change of value, by the user (while the
// thumb is dragged too) or by code, raises ValueChanged.
#include <functional>

#include "platform/Control.h"

class QSlider;

namespace fw {

class Slider : public Control {
 public:
  explicit Slider(Window& owner, bool horizontal = true);

  int Value() const { return value_; }
  void SetValue(int value);
  int Minimum() const { return minimum_; }
  void SetMinimum(int value);
  int Maximum() const { return maximum_; }
  void SetMaximum(int value);
  int PageStep() const { return pageStep_; }
  void SetPageStep(int value);
  int LineStep() const { return lineStep_; }
  void SetLineStep(int value);

  std::function<void()> ValueChanged;

  void DropPeer() override;

 private:
  void Apply();
  QSlider* slider_ = nullptr;
  int value_ = 0, minimum_ = 0, maximum_ = 100, pageStep_ = 10, lineStep_ = 1;
  bool applying_ = false;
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
