/*
 * Makes a Qt scroll bar, horizontal or vertical, and hands it to RangeControl with its owning
 * window.
 */
#include "platform/ScrollBar.h"

#include <QScrollBar>

namespace fw {

ScrollBar::ScrollBar(Window& owner, bool horizontal)
    : RangeControl(owner, new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical), 20) {}

}  // namespace fw
