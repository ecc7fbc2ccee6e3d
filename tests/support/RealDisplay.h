#pragma once
// What the tests on a real X server share: tools run beside the event loop, a
// top-level window given the keyboard, and dialogs shown for real.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/Window.h"
#include "platform/WindowModal.h"
#include "support/ModalAnswerer.h"

namespace zelvotest {

// Generous: the real-display run shares the machine with other tests.
inline constexpr int kRealStepMs = 20000;

// Runs a program without blocking the event loop (keys typed while it blocks get lost)
// and waits for it to end.
inline bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(5000)) return false;
  return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kRealStepMs) &&
         process.exitStatus() == QProcess::NormalExit;
}

inline bool Xdotool(const QStringList& arguments) { return RunTool("xdotool", arguments); }

// What a program prints, run without blocking the event loop; empty when it did not run.
inline QString ToolOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(5000) ||
      !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kRealStepMs))
    return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Where X has a top-level window's own area (inside the window manager's frame) on the
// screen, as xwininfo reads it from the server; empty when X could not say.
inline QRect OnX(QWidget* top) {
  int x = 0, y = 0, width = 0, height = 0;
  for (const QString& line : ToolOutput("xwininfo", {"-id", QString::number(top->winId())}).split('\n')) {
    const QString name = line.section(':', 0, 0).trimmed();
    const int value = line.section(':', 1).trimmed().toInt();
    if (name == "Absolute upper-left X") x = value;
    else if (name == "Absolute upper-left Y") y = value;
    else if (name == "Width") width = value;
    else if (name == "Height") height = value;
  }
  return QRect(x, y, width, height);
}

// Whether the window manager has taken on the shown top-level window: mapped, drawn and
// framed. The window manager says so on the window itself (the frame's extents); the
// toolkit may not learn of the frame until the window is moved.
inline bool Framed(QWidget* top) {
  return top->isVisible() && top->windowHandle() && top->windowHandle()->isExposed() &&
         ToolOutput("xprop", {"-id", QString::number(top->winId()), "_NET_FRAME_EXTENTS"}).contains('=');
}

// Waits until the window manager has shown the window as a user sees a window just
// opened: framed, in front, with the keyboard. It maps and focuses a window in its own
// time: a step that works in another window before then may see the new window take the
// activation back.
inline bool WindowManaged(QWidget* top) {
  return QTest::qWaitFor([&] { return top->isActiveWindow() && Framed(top); }, kRealStepMs);
}

// Waits until X shows the window where the program last put it. The window manager moves
// a window when it gets to it (and a window placed before it was framed is placed again
// once it is): until then a click aimed where the program put the window, or at another
// window beneath, lands elsewhere.
inline bool PlacedOnX(QWidget* top) {
  return QTest::qWaitFor([&] { return OnX(top) == top->geometry(); }, kRealStepMs);
}

// A click of the first button at a point of the widget, by the X server's own pointer.
inline bool ClickForReal(QWidget* widget, QPoint at) {
  const QPoint global = widget->mapToGlobal(at);
  return Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

// Every input-method event that reaches a widget, as the widget sees it.
class Compositions : public QObject {
 public:
  std::vector<std::string> preedits, commits;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::InputMethod && watched->isWidgetType()) {
      auto* e = static_cast<QInputMethodEvent*>(event);
      if (!e->preeditString().isEmpty()) preedits.push_back(e->preeditString().toStdString());
      if (!e->commitString().isEmpty()) commits.push_back(e->commitString().toStdString());
    }
    return false;
  }
  bool Saw(const std::string& preedit) const {
    return std::find(preedits.begin(), preedits.end(), preedit) != preedits.end();
  }
};

// Waits until the program has handled every key sent before: a lone right Ctrl, which
// neither the input method nor a widget acts on, goes out after them and comes in last.
// The right one: the release of a chord's Ctrl (the left, as xdotool types "ctrl+…")
// may still be on its way.
inline bool KeysHandled() {
  struct LoneCtrl : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
      constexpr quint32 kRightControl = 0xffe4;  // its X key symbol
      if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control &&
          static_cast<QKeyEvent*>(event)->nativeVirtualKey() == kRightControl)
        seen = true;
      return false;
    }
  } lone;
  QCoreApplication::instance()->installEventFilter(&lone);
  const bool handled = Xdotool({"key", "Control_R"}) && QTest::qWaitFor([&] { return lone.seen; }, kRealStepMs);
  QCoreApplication::instance()->removeEventFilter(&lone);
  return handled;
}

// Waits until the widget has the keyboard in the active window and the input method has
// followed it there, so that keys sent afterwards reach it.
inline bool KeyboardIn(QWidget* widget) {
  return QTest::qWaitFor([&] { return QApplication::focusWidget() == widget && widget->isActiveWindow(); },
                         kRealStepMs) &&
         KeysHandled();
}

// Gives a shown top-level widget the keyboard as a click on it would: through the window
// manager, once it has framed the window. The window manager takes the request after
// whatever it still had to do (focus a window it maps, hand the keyboard on from one it
// unmaps), so none of that takes the keyboard away afterwards.
inline bool FocusTopLevel(QWidget* top) {
  return QTest::qWaitFor([&] { return Framed(top); }, kRealStepMs) &&
         Xdotool({"windowactivate", "--sync", QString::number(top->winId())}) && WindowManaged(top);
}

// Shows the next modal window on screen for real and runs `user` once it is up; the
// user's steps end the dialog as a person would.
inline void RunNextDialogForReal(std::function<void(fw::Window&)> user) {
  Dialogs().Expect("Window", [user](fw::ModalDialog& d) {
    fw::Window& window = static_cast<fw::WindowModal&>(d).window;
    QTimer::singleShot(0, [user, &window] { user(window); });
    d.RunReal();
    d.answered = true;
  });
}

}  // namespace zelvotest
