#pragma once
// The key of a Qt key event as the framework's KeyDown events carry it, and which
// key events are keystrokes at all.
#include <QKeyEvent>
#include <string>

namespace fw::qt {

// A modifier pressed on its own is no keystroke: it types nothing and moves nowhere.
inline bool ModifierOnly(const QKeyEvent& key) {
  switch (key.key()) {
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Meta: case Qt::Key_Alt:
    case Qt::Key_AltGr: case Qt::Key_CapsLock: case Qt::Key_Super_L: case Qt::Key_Super_R:
      return true;
    default:
      return false;
  }
}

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
    default: break;
  }
  // With Ctrl held the keyboard produces a control character, which would read as one
  // of the keys above (Ctrl+A as Home, Ctrl+M as Return): such a chord names its own key.
  const QString text = e->text();
  const bool control = text.size() == 1 && (text[0].unicode() < 32 || text[0].unicode() == 127);
  if (control && (e->modifiers() & Qt::ControlModifier)) {
    if (e->key() < 0x20 || e->key() > 0x7e) return "";
    const QChar own(e->key());
    return QString(e->modifiers() & Qt::ShiftModifier ? own : own.toLower()).toStdString();
  }
  return text.toStdString();
}

}  // namespace fw::qt
