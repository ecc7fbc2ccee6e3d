#pragma once
// The pointer shapes the application sets on its controls.
class QWidget;

namespace fw {

enum class MouseCursor { Arrow, PointingFinger, SplitterEastWest };

// Platform internals: shows the shape over the widget.
void ApplyCursor(QWidget* widget, MouseCursor cursor);

}  // namespace fw
