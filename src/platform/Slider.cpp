/*
 * Builds two Qt-backed controls: a slider, which is a QSlider that reports every move while
 * dragged and is run by RangeControl, and a line, which is a plain widget filled with one colour
 * and sized to the box between its two ends.
 */
#include "platform/Slider.h"

#include <QPalette>
#include <QSlider>
#include <QWidget>

#include <algorithm>

namespace fw {

namespace {

QSlider* NewSlider(bool horizontal) {
  auto* slider = new QSlider(horizontal ? Qt::Horizontal : Qt::Vertical);
  slider->setTracking(true);
  slider->setTickPosition(QSlider::NoTicks);
  return slider;
}

}  // namespace

Slider::Slider(Window& owner, bool horizontal) : RangeControl(owner, NewSlider(horizontal), 10) {}

Line::Line(Window& owner, int x1, int y1, int x2, int y2, int rgb) : Control(owner), color_(rgb) {
  auto* w = new QWidget;
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255));
  w->setPalette(p);
  AttachPeer(w);
  // The box includes both ends, so from (5,2) to (1,2) gives x 1, y 2, width 5 and height 1.
  SetBounds(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

}  // namespace fw
