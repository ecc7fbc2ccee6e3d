#include "platform/ScrollBar.h"

#include <QScrollBar>

#include <algorithm>

namespace fw {

ScrollBar::ScrollBar(Window& owner, bool horizontal) : Control(owner) {
  bar_ = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical);
  QObject::connect(bar_, &QScrollBar::valueChanged, bar_, [this](int v) {
    if (!applying_) SetValue(v);
  });
  Apply();
  AttachPeer(bar_);
}

void ScrollBar::DropPeer() {
  bar_ = nullptr;
  Control::DropPeer();
}

void ScrollBar::Apply() {
  if (!bar_) return;
  applying_ = true;
  bar_->setRange(minimum_, std::max(minimum_, maximum_));
  bar_->setPageStep(std::max(1, pageStep_));
  bar_->setSingleStep(std::max(1, lineStep_));
  bar_->setValue(value_);
  applying_ = false;
}

void ScrollBar::SetValue(int value) {
  value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
  if (value == value_) return;
  value_ = value;
  Apply();
  Event_ValueChanged();
}

void ScrollBar::SetMinimum(int value) {
  minimum_ = value;
  Apply();
  SetValue(value_);
}

void ScrollBar::SetMaximum(int value) {
  maximum_ = value;
  Apply();
  SetValue(value_);
}

void ScrollBar::SetPageStep(int value) {
  pageStep_ = value;
  Apply();
}

void ScrollBar::SetLineStep(int value) {
  lineStep_ = value;
  Apply();
}

void ScrollBar::Event_ValueChanged() {
  if (ValueChanged) ValueChanged();
}

}  // namespace fw
