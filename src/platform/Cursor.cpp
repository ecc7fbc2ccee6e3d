/*
 * Maps each MouseCursor value to the matching Qt cursor shape and sets it on the widget; a null
 * widget is ignored.
 */
#include "platform/Cursor.h"

#include <QCursor>
#include <QWidget>

namespace fw {

void ApplyCursor(QWidget* widget, MouseCursor cursor) {
  if (!widget) return;
  switch (cursor) {
    case MouseCursor::Arrow: widget->setCursor(Qt::ArrowCursor); break;
    case MouseCursor::PointingFinger: widget->setCursor(Qt::PointingHandCursor); break;
    case MouseCursor::SplitterEastWest: widget->setCursor(Qt::SplitHCursor); break;
  }
}

}  // namespace fw
