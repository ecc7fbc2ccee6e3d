/*
 * Drives the program's controls and windows as a person would, by sending mouse, key and
 * input-method events to their Qt widgets through QTest and QApplication, and reads back menu
 * state, window grabs, pixels and text fit. Mouse helpers go through Target, which finds the child
 * widget under a point and converts the point into that child's coordinates. Key and text helpers
 * go through KeyTarget, which prefers the focused widget of the same window. When a control has no
 * peer widget, these helpers send nothing, and the checks return false or -1.
 */
#include "support/Input.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/Control.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"

namespace zelvotest {

namespace {

// Each bit of the test's modifier flags maps to one Qt modifier, and the bits combine: Shift|Ctrl
// gives both ShiftModifier and ControlModifier.
Qt::KeyboardModifiers Mods(int m) {
  Qt::KeyboardModifiers out;
  if (m & Shift) out |= Qt::ShiftModifier;
  if (m & Ctrl) out |= Qt::ControlModifier;
  if (m & Alt) out |= Qt::AltModifier;
  if (m & Meta) out |= Qt::MetaModifier;
  return out;
}

// The widget under a point of the control, and the point in its coordinates.
QWidget* Target(fw::Control& control, int& x, int& y) {
  QWidget* peer = control.Peer();
  if (!peer) return nullptr;
  // Queued events are handled first, so that the child lookup sees the widgets as they stand after
  // any pending changes.
  QApplication::processEvents();
  QWidget* child = peer->childAt(x, y);
  // A point over no child goes to the peer itself, with its coordinates unchanged.
  if (!child) return peer;
  // For a child placed at (10,20) in the peer, the point (15,25) becomes (5,5).
  QPoint p = child->mapFrom(peer, QPoint(x, y));
  x = p.x();
  y = p.y();
  return child;
}

QWidget* KeyTarget(QWidget* peer) {
  if (!peer) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  // The focused widget wins if it is the peer, lies inside it, or is anywhere in the same
  // top-level window, so a key sent to a window reaches whichever control has focus.
  if (focus && (focus == peer || peer->isAncestorOf(focus) || focus->window() == peer->window())) return focus;
  return peer;
}

Qt::Key KeyOf(const std::string& key) {
  static const struct { const char* name; Qt::Key key; } table[] = {
      {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Tab", Qt::Key_Tab},
      {"Escape", Qt::Key_Escape}, {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},
      {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Home", Qt::Key_Home}, {"End", Qt::Key_End},
      {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown}, {"Backspace", Qt::Key_Backspace},
      {"Delete", Qt::Key_Delete}, {"Space", Qt::Key_Space}, {"Dead_Grave", Qt::Key_Dead_Grave}};
  // Named keys come from the table; any other text is parsed as a key sequence.
  for (const auto& entry : table)
    if (key == entry.name) return entry.key;
  QKeySequence seq(QString::fromStdString(key));
  // Only a single-key sequence gives a key; "a,b" has two and yields Key_unknown.
  if (seq.count() == 1) return seq[0].key();
  return Qt::Key_unknown;
}

void SendKey(QWidget* target, const std::string& key, int modifiers) {
  if (!target) return;
  // Activation and focus changes arrive as queued events; a person's key comes after them.
  QApplication::processEvents();
  Qt::Key k = KeyOf(key);
  // Shift+Tab is sent as Backtab, the key Qt itself reports for that combination.
  if (k == Qt::Key_Tab && (modifiers & Shift)) k = Qt::Key_Backtab;
  // QTest goes through the shortcut map first, as keys from the window system do.
  if (key.size() == 1 && k == Qt::Key_unknown)
    QTest::keyClick(target, key[0], Mods(modifiers));
  else if (k >= Qt::Key_Dead_Grave && k <= Qt::Key_Dead_Longsolidusoverlay)
    QTest::sendKeyEvent(QTest::Click, target, k, QString(), Mods(modifiers));  // types nothing of its own
  else
    QTest::keyClick(target, k, Mods(modifiers));
}

}  // namespace

void Click(fw::Control& control, int x, int y, int modifiers) {
  if (QWidget* w = Target(control, x, y)) QTest::mouseClick(w, Qt::LeftButton, Mods(modifiers), QPoint(x, y));
}

void DoubleClick(fw::Control& control, int x, int y, int modifiers) {
  if (QWidget* w = Target(control, x, y)) {
    QTest::mouseClick(w, Qt::LeftButton, Mods(modifiers), QPoint(x, y));
    // A single click comes before the double-click event, so the widget gets the press and release
    // that begin a double click.
    QTest::mouseDClick(w, Qt::LeftButton, Mods(modifiers), QPoint(x, y));
  }
}

void RightClick(fw::Control& control, int x, int y) {
  if (QWidget* w = Target(control, x, y)) QTest::mouseClick(w, Qt::RightButton, {}, QPoint(x, y));
}

namespace {
QAction* FindAction(const QList<QAction*>& actions, const QString& caption) {
  for (QAction* a : actions) {
    if (a->text() == caption) return a;
    if (QMenu* sub = a->menu())
      if (QAction* found = FindAction(sub->actions(), caption)) return found;
  }
  return nullptr;
}
}  // namespace

bool MenuShowsEnabled(fw::Window& window, const std::string& menu, const std::string& caption) {
  if (!window.Peer()) return false;
  // The menu caption is matched against the exact action text, searching submenus too.
  QAction* top = FindAction(window.Peer()->menuBar()->actions(), QString::fromStdString(menu));
  if (!top || !top->menu()) return false;
  QAction* item = FindAction(top->menu()->actions(), QString::fromStdString(caption));
  // The item counts only if it is both enabled and visible.
  return item && item->isEnabled() && item->isVisible();
}

void RightPress(fw::Control& control, int x, int y) {
  if (QWidget* w = Target(control, x, y)) QTest::mousePress(w, Qt::RightButton, {}, QPoint(x, y));
}

void Press(fw::Control& control, int x, int y, int modifiers) {
  if (QWidget* w = Target(control, x, y)) QTest::mousePress(w, Qt::LeftButton, Mods(modifiers), QPoint(x, y));
}

void Move(fw::Control& control, int x, int y, bool buttonDown) {
  QWidget* peer = control.Peer();
  if (!peer) return;
  // Unlike the other mouse helpers, Move does not process pending events first.
  QWidget* w = peer->childAt(x, y) ? peer->childAt(x, y) : peer;
  QPoint p = w->mapFrom(peer, QPoint(x, y));
  // A move changes no button, so the button is NoButton; the held left button shows only in the
  // buttons state.
  QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton,
                buttonDown ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Release(fw::Control& control, int x, int y, int modifiers) {
  if (QWidget* w = Target(control, x, y)) QTest::mouseRelease(w, Qt::LeftButton, Mods(modifiers), QPoint(x, y));
}

void Key(fw::Control& control, const std::string& key, int modifiers) {
  SendKey(KeyTarget(control.Peer()), key, modifiers);
}

void Key(fw::Window& window, const std::string& key, int modifiers) {
  SendKey(KeyTarget(fw::qt::WidgetOf(window)), key, modifiers);
}

namespace {
void Commit(QWidget* target, const std::string& utf8) {
  if (!target) return;
  QInputMethodEvent e;
  // Text arrives as one committed input-method string rather than as key events, so any UTF-8 text
  // can be typed at once.
  e.setCommitString(QString::fromStdString(utf8));
  QApplication::sendEvent(target, &e);
}
}  // namespace

void Type(fw::Control& control, const std::string& utf8) { Commit(KeyTarget(control.Peer()), utf8); }
void Type(fw::Window& window, const std::string& utf8) { Commit(KeyTarget(fw::qt::WidgetOf(window)), utf8); }

void Compose(fw::Window& window, const std::string& utf8) {
  QWidget* target = KeyTarget(fw::qt::WidgetOf(window));
  if (!target) return;
  // A preedit string with no attributes shows text still being composed; nothing is committed.
  QInputMethodEvent e(QString::fromStdString(utf8), {});
  QApplication::sendEvent(target, &e);
}

void ProcessEvents(int milliseconds) {
  QApplication::processEvents();
  // Events are processed before and after the wait, so work queued during the wait is also
  // handled.
  if (milliseconds > 0) QTest::qWait(milliseconds);
  QApplication::processEvents();
}

bool Grab(fw::Window& window, const std::string& pngPath) {
  QWidget* w = fw::qt::WidgetOf(window);
  if (!w) return false;
  // The grab covers the whole widget of the window; it returns false if there is no widget or the
  // PNG cannot be saved.
  return w->grab().save(QString::fromStdString(pngPath), "PNG");
}

}  // namespace zelvotest

namespace zelvotest {

// Widgets released with deleteLater are destroyed now instead of on a later pass of the event
// loop.
void FlushDeletedWidgets() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

namespace {
// Looks for the dialog every 10 ms; each attempt schedules the next by value, so
// nothing keeps itself alive once the key is pressed.
void AttemptPress(const std::string& key, bool* pressed) {
  // The key goes to whatever modal widget is active, and *pressed is set only once it has been
  // sent; the flag must outlive the attempts.
  if (QWidget* box = QApplication::activeModalWidget()) {
    SendKey(box, key, NoMod);
    if (pressed) *pressed = true;
    return;
  }
  QTimer::singleShot(10, [key, pressed] { AttemptPress(key, pressed); });
}
}  // namespace

// Returns at once; the first attempt runs once the event loop turns, such as inside the dialog's
// own modal loop.
void PressInNextRealDialog(const std::string& key, bool* pressed) {
  QTimer::singleShot(10, [key, pressed] { AttemptPress(key, pressed); });
}

void PointInGrab(fw::Control& control, int& x, int& y) {
  QWidget* peer = control.Peer();
  if (!peer) return;
  // Grab saves the whole window, so a control's point is shifted by the control's offset within
  // that window.
  QPoint p = peer->mapTo(peer->window(), QPoint(x, y));
  x = p.x();
  y = p.y();
}

int PixelOfPng(const std::string& pngPath, int x, int y) {
  QImage image(QString::fromStdString(pngPath));
  if (image.isNull() || !image.valid(x, y)) return -1;
  // The alpha bits are dropped, so pure red reads 0xFF0000; an unreadable file or a point outside
  // the image gives -1.
  return static_cast<int>(image.pixel(x, y) & 0xFFFFFF);
}

bool FitsOnOneLine(fw::Control& control, const std::string& text) {
  QWidget* peer = control.Peer();
  if (!peer) return false;
  QFontMetrics metrics(peer->font());
  // The text fits when its advance fits the control's width and one line's height fits its height.
  return metrics.horizontalAdvance(QString::fromStdString(text)) <= peer->width() &&
         metrics.height() <= peer->height();
}

}  // namespace zelvotest
