#pragma once
// A scroll bar whose value is kept here, so it works before it is shown and after its
// window has closed. Every change of value, by the user or by code, raises ValueChanged.
#include <functional>

#include "platform/Control.h"

class QScrollBar;

namespace fw {

class ScrollBar : public Control {
 public:
  explicit ScrollBar(Window& owner, bool horizontal = true);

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

 private:
  void Apply();
  QScrollBar* bar_ = nullptr;
  int value_ = 0, minimum_ = 0, maximum_ = 100, pageStep_ = 20, lineStep_ = 1;
  bool applying_ = false;
};

}  // namespace fw
