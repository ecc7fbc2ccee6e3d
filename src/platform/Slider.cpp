#include "platform/Slider.h"

#include <QPalette>
#include <QSlider>
#include <QWidget>

#include <algorithm>

namespace fw {

Slider::Slider(Window& owner, bool horizontal) : Control(owner) {
  slider_ = new QSlider(horizontal ? Qt::Horizontal : Qt::Vertical);
  slider_->setTracking(true);
  slider_->setTickPosition(QSlider::NoTicks);
  QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int v) {
    if (!applying_) SetValue(v);
  });
  Apply();
  AttachPeer(slider_);
}

void Slider::DropPeer() {
  slider_ = nullptr;
  Control::DropPeer();
}

void Slider::Apply() {
  if (!slider_) return;
  applying_ = true;
  slider_->setRange(minimum_, std::max(minimum_, maximum_));
  slider_->setPageStep(std::max(1, pageStep_));
  slider_->setSingleStep(std::max(1, lineStep_));
  slider_->setValue(value_);
  applying_ = false;
}

void Slider::SetValue(int value) {
  value = std::clamp(value, minimum_, std::max(minimum_, maximum_));
  if (value == value_) return;
  value_ = value;
  Apply();
  if (ValueChanged) ValueChanged();
}

void Slider::SetMinimum(int value) {
  minimum_ = value;
  Apply();
  SetValue(value_);
}

void Slider::SetMaximum(int value) {
  maximum_ = value;
  Apply();
  SetValue(value_);
}

void Slider::SetPageStep(int value) {
  pageStep_ = value;
  Apply();
}

void Slider::SetLineStep(int value) {
  lineStep_ = value;
  Apply();
}

Line::Line(Window& owner, int x1, int y1, int x2, int y2, int rgb) : Control(owner), color_(rgb) {
  auto* w = new QWidget;
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
  w->setPalette(p);
  AttachPeer(w);
  SetBounds(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

}  // namespace fw
