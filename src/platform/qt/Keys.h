#pragma once
// The key of a Qt key event as the framework's KeyDown events carry it.
#include <QKeyEvent>
#include <string>

namespace fw::qt {

inline std::string FrameworkKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: return std::string(1, char(8));
    case Qt::Key_Tab: case Qt::Key_Backtab: return std::string(1, char(9));
    case Qt::Key_Enter: return std::string(1, char(3));
    case Qt::Key_Return: return std::string(1, char(13));
    case Qt::Key_Escape: return std::string(1, char(27));
    case Qt::Key_Left: return std::string(1, char(28));
    case Qt::Key_Right: return std::string(1, char(29));
    case Qt::Key_Up: return std::string(1, char(30));
    case Qt::Key_Down: return std::string(1, char(31));
    case Qt::Key_Delete: return std::string(1, char(127));
    case Qt::Key_Home: return std::string(1, char(1));
    case Qt::Key_End: return std::string(1, char(4));
    case Qt::Key_PageUp: return std::string(1, char(11));
    case Qt::Key_PageDown: return std::string(1, char(12));
    default: return e->text().toStdString();
  }
}

}  // namespace fw::qt
