#pragma once
// A control whose value lies between a minimum and a maximum (a slider, a scroll bar).
// The value is kept here, so it works before it is shown and after its window has
// closed. Every change of value, by the user (while the thumb is dragged too) or by
// code, raises ValueChanged.
#include <functional>

#include "platform/Control.h"

class QAbstractSlider;

namespace fw {

class RangeControl : public Control {
 public:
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
  virtual void Event_ValueChanged();

  void DropPeer() override;

 protected:
  RangeControl(Window& owner, QAbstractSlider* peer, int pageStep);

 private:
  void Apply();
  QAbstractSlider* peer_ = nullptr;
  int value_ = 0, minimum_ = 0, maximum_ = 100, pageStep_, lineStep_ = 1;
  bool applying_ = false;
};

}  // namespace fw
