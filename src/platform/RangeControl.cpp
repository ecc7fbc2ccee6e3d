/*
 * Keeps the value, bounds and steps in the control itself and copies them onto the slider peer
 * only while one exists. A user's move reaches SetValue through the peer's valueChanged signal;
 * applying_ keeps Apply's own writes to the peer from coming back as moves.
 */
#include "platform/RangeControl.h"

#include <QAbstractSlider>

#include <algorithm>

namespace fw {

RangeControl::RangeControl(Window& owner, QAbstractSlider* peer, int pageStep)
    : Control(owner), peer_(peer), pageStep_(pageStep) {
  QObject::connect(peer_, &QAbstractSlider::valueChanged, peer_, [this](int v) {
    if (!applying_) SetValue(v);
  });
  Apply();
  AttachPeer(peer_);
}

void RangeControl::DropPeer() {
  peer_ = nullptr;
  Control::DropPeer();
}

void RangeControl::Apply() {
  if (!peer_) return;
  applying_ = true;
  peer_->setRange(minimum_, std::max(minimum_, maximum_));
  peer_->setPageStep(std::max(1, pageStep_));
  peer_->setSingleStep(std::max(1, lineStep_));
  peer_->setValue(value_);
  applying_ = false;
}

void RangeControl::SetValue(int value) {
  // A maximum below the minimum counts as the minimum: with minimum 10 and maximum 5, a value of 7
  // becomes 10.
  value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
  if (value == value_) return;
  value_ = value;
  Apply();
  Event_ValueChanged();
}

void RangeControl::SetMinimum(int value) {
  minimum_ = value;
  Apply();
  SetValue(value_);
}

void RangeControl::SetMaximum(int value) {
  maximum_ = value;
  Apply();
  SetValue(value_);
}

void RangeControl::SetPageStep(int value) {
  pageStep_ = value;
  Apply();
}

void RangeControl::SetLineStep(int value) {
  lineStep_ = value;
  Apply();
}

void RangeControl::Event_ValueChanged() {
  if (ValueChanged) ValueChanged();
}

}  // namespace fw
