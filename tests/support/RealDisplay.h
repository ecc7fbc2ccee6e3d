#pragma once
// What the tests on a real X server share: tools run beside the event loop, a
// top-level window given the keyboard, and dialogs shown for real.
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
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

// Waits until the program has handled every key sent before: a lone Ctrl, which neither
// the input method nor a widget acts on, goes out after them and comes in last.
inline bool KeysHandled() {
  struct LoneCtrl : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
        seen = true;
      return false;
    }
  } lone;
  QCoreApplication::instance()->installEventFilter(&lone);
  const bool handled = Xdotool({"key", "ctrl"}) && QTest::qWaitFor([&] { return lone.seen; }, kRealStepMs);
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

// Gives a top-level widget the keyboard, with or without a window manager to do it.
inline bool FocusTopLevel(QWidget* top) {
  top->activateWindow();
  return Xdotool({"windowfocus", "--sync", QString::number(top->winId())}) &&
         QTest::qWaitFor([&] { return top->isActiveWindow(); }, kRealStepMs);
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
