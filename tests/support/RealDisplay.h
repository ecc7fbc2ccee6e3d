#pragma once
// What the tests on a real X server share: tools run beside the event loop, a
// top-level window given the keyboard, and dialogs shown for real. A step that fails
// says what it saw: on a busy machine a flake then names its own cause.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <gtest/gtest.h>

#include "platform/Window.h"
#include "platform/WindowModal.h"
#include "support/ModalAnswerer.h"

namespace zelvotest {

// Generous: the real-display run shares the machine with other tests.
inline constexpr int kRealStepMs = 20000;

// Runs a program without blocking the event loop (keys typed while it blocks get lost)
// and waits for it to end.
inline testing::AssertionResult RunTool(const QString& program, const QStringList& arguments) {
  const std::string call = (program + " " + arguments.join(' ')).toStdString();
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(kRealStepMs)) return testing::AssertionFailure() << call << " did not start";
  if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kRealStepMs))
    return testing::AssertionFailure() << call << " still ran after " << kRealStepMs << " ms";
  if (process.exitStatus() != QProcess::NormalExit)
    return testing::AssertionFailure() << call << " crashed: " << process.readAllStandardError().toStdString();
  return testing::AssertionSuccess();
}

inline testing::AssertionResult Xdotool(const QStringList& arguments) { return RunTool("xdotool", arguments); }

// What a program prints, run without blocking the event loop; empty when it did not run.
// One that did not end in time is named on the test's output: the step that asked it
// saw nothing, and would not say why.
inline QString ToolOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(kRealStepMs) ||
      !QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kRealStepMs)) {
    std::fprintf(stderr, "%s did not run to its end within %d ms\n", (program + " " + arguments.join(' ')).toUtf8().constData(),
                 kRealStepMs);
    return {};
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

// The X server's reply to a request sent on `c`, waited for a step at most (the event
// loop waits too, as it would for a reply waited for by libxcb). Null when the server
// answered with an error, and, with a failure that names the request, when it did not
// answer.
template <class Reply>
Reply* ReplyWithin(xcb_connection_t* c, unsigned sequence, const std::string& request) {
  xcb_flush(c);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRealStepMs);
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  while (!xcb_poll_for_reply(c, sequence, &reply, &error)) {
    if (std::chrono::steady_clock::now() >= until) {
      ADD_FAILURE() << "the X server did not answer " << request << " within " << kRealStepMs << " ms";
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::free(error);
  return static_cast<Reply*>(reply);
}

// What the program has asked of the server so far reaches it now: a window it shut, a
// grab it ended.
inline void FlushToServer() {
  if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) xcb_flush(x11->connection());
}

// An atom's number, asked of the server a step at most; 0 when it did not say.
inline xcb_atom_t AtomWithin(xcb_connection_t* c, const std::string& name) {
  auto* r = ReplyWithin<xcb_intern_atom_reply_t>(c, xcb_intern_atom(c, 0, name.size(), name.data()).sequence,
                                                 "the atom " + name);
  const xcb_atom_t atom = r ? r->atom : 0;
  std::free(r);
  return atom;
}

// A window's property of 32-bit values (windows, atoms, numbers); empty where it has none.
inline std::vector<uint32_t> ValuesWithin(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type, const std::string& what) {
  auto* r = ReplyWithin<xcb_get_property_reply_t>(c, xcb_get_property(c, 0, window, property, type, 0, 1024).sequence,
                                                  what);
  std::vector<uint32_t> values;
  if (r && r->format == 32) {
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
    values.assign(v, v + xcb_get_property_value_length(r) / 4);
  }
  std::free(r);
  return values;
}

// A window's text property (a title, a start-up id), of any type; empty where it has none.
inline std::string TextWithin(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, const std::string& what) {
  auto* r = ReplyWithin<xcb_get_property_reply_t>(
      c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096).sequence, what);
  std::string text;
  if (r && r->format == 8)
    text.assign(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
  std::free(r);
  return text;
}

// Whether X shows the window (mapped, and its frame too), asked on `c`.
inline bool ViewableWithin(xcb_connection_t* c, xcb_window_t window) {
  auto* a = ReplyWithin<xcb_get_window_attributes_reply_t>(c, xcb_get_window_attributes(c, window).sequence,
                                                           "whether the window is mapped");
  const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(a);
  return viewable;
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

// A widget as a failure names it: its class, its name if it has one, and its window by
// the title the user sees.
inline std::string Named(const QObject* object) {
  if (!object) return "nothing";
  std::string name = object->metaObject()->className();
  if (!object->objectName().isEmpty()) name += " " + object->objectName().toStdString();
  if (object->isWidgetType()) {
    const QWidget* top = static_cast<const QWidget*>(object)->window();
    const std::string title = QString(top->windowTitle()).remove("[*]").toStdString();
    if (!title.empty()) return (top == object ? "" : name + " in ") + "\"" + title + "\"";
    if (top != object) name += " in " + Named(top);
  }
  return name;
}

inline std::string Shown(QRect r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
         std::to_string(r.y());
}

// The window the window manager says has the keyboard (the root's _NET_ACTIVE_WINDOW).
inline unsigned long ActiveWindow() {
  return ToolOutput("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).section('#', 1).trimmed().section(',', 0, 0).toULong(
      nullptr, 16);
}

// An X window as a failure names it: the program's by its title, another by its number.
inline std::string NamedOnX(unsigned long window) {
  if (window == 0) return "none";
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->internalWinId() == window) return Named(top);
  return "another window, " + QString::number(window, 16).prepend("0x").toStdString();
}

// Where the keyboard is, as the toolkit sees it and as X does: the window with the
// server's input focus and the window manager's active window can tell a key that never
// came from one that came and went elsewhere.
inline std::string KeyboardState() {
  const unsigned long focus = ToolOutput("xdotool", {"getwindowfocus", "-f"}).trimmed().toULong();
  return "active window " + Named(QApplication::activeWindow()) + ", keyboard in " +
         Named(QApplication::focusWidget()) + "; on X the input focus in " + NamedOnX(focus) +
         ", the window manager's active window " + NamedOnX(ActiveWindow());
}

// Whether the window manager has taken on the shown top-level window: mapped, drawn and
// framed. The window manager says so on the window itself (the frame's extents); the
// toolkit may not learn of the frame until the window is moved.
inline bool Framed(QWidget* top) {
  return top->isVisible() && top->windowHandle() && top->windowHandle()->isExposed() &&
         ToolOutput("xprop", {"-id", QString::number(top->winId()), "_NET_FRAME_EXTENTS"}).contains('=');
}

// How far the window manager has got with a window, for a step that waited in vain.
inline std::string WindowState(QWidget* top) {
  return Named(top) + (top->isVisible() ? " shown" : " hidden") +
         (top->windowHandle() && top->windowHandle()->isExposed() ? ", exposed" : ", not exposed") +
         (Framed(top) ? ", framed" : ", not framed") + ", " + KeyboardState();
}

// Waits until the window manager has shown the window as a user sees a window just
// opened: framed, in front, with the keyboard. It maps and focuses a window in its own
// time: a step that works in another window before then may see the new window take the
// activation back.
inline testing::AssertionResult WindowManaged(QWidget* top) {
  if (QTest::qWaitFor([&] { return top->isActiveWindow() && Framed(top); }, kRealStepMs))
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "not managed in front: " << WindowState(top);
}

// Waits until X shows the window where the program last put it. The window manager moves
// a window when it gets to it (and a window placed before it was framed is placed again
// once it is): until then a click aimed where the program put the window, or at another
// window beneath, lands elsewhere.
inline testing::AssertionResult PlacedOnX(QWidget* top) {
  if (QTest::qWaitFor([&] { return OnX(top) == top->geometry(); }, kRealStepMs)) return testing::AssertionSuccess();
  // The least size the toolkit and X each hold the window to tells a size the window
  // manager refused from one it has not yet applied.
  const QString limits = ToolOutput("xprop", {"-id", QString::number(top->winId()), "WM_NORMAL_HINTS"})
                             .split('\n', Qt::SkipEmptyParts)
                             .filter("minimum size")
                             .join("")
                             .simplified();
  return testing::AssertionFailure() << Named(top) << " is at " << Shown(OnX(top)) << " on X, put at "
                                     << Shown(top->geometry()) << "; the toolkit's least size "
                                     << top->minimumWidth() << "x" << top->minimumHeight() << ", on X "
                                     << (limits.isEmpty() ? "none" : limits.toStdString());
}

// A click of the first button at a point of the widget, by the X server's own pointer.
inline testing::AssertionResult ClickForReal(QWidget* widget, QPoint at) {
  const QPoint global = widget->mapToGlobal(at);
  return Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

// What reached the program's windows while it lives, in order: keys and buttons with the
// widget each went to, the menu shortcuts they set off, what the input method committed,
// and where the focus went; the last of them, enough to show a step. A step that waited
// in vain prints it: a key or a click lost on a busy machine then shows where it went,
// or that it never came.
class InputTrail : public QObject {
 public:
  int buttonsUp = 0;
  InputTrail() { QCoreApplication::instance()->installEventFilter(this); }
  ~InputTrail() override { QCoreApplication::instance()->removeEventFilter(this); }
  std::string Text() const {
    if (lines_.empty()) return "no input reached the program";
    std::string text = dropped_ ? "… " : "";
    for (const std::string& line : lines_) text += line + (&line == &lines_.back() ? "" : "; ");
    return text;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Keys and buttons are told as they reach a top-level window, once each, before the
    // toolkit hands them to a widget or passes them on to its parents.
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        if (watched->isWindowType()) {
          auto* key = static_cast<QKeyEvent*>(event);
          Add(std::string(event->type() == QEvent::KeyPress ? "press " : "release ") + KeyName(*key) +
              (key->isAutoRepeat() ? " (repeated)" : "") + " for " + Named(QApplication::focusWidget()));
        }
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        if (watched->isWindowType()) {
          auto* mouse = static_cast<QMouseEvent*>(event);
          const QPoint at = mouse->globalPosition().toPoint();
          const char* what = event->type() == QEvent::MouseButtonPress     ? "button down"
                             : event->type() == QEvent::MouseButtonRelease ? "button up"
                                                                           : "double click";
          Add(std::string(what) + " at " + std::to_string(at.x()) + "," + std::to_string(at.y()) + " on " +
              Named(QApplication::widgetAt(at)));
          if (event->type() == QEvent::MouseButtonRelease) ++buttonsUp;
        }
        break;
      case QEvent::Shortcut:
        if (auto* action = qobject_cast<QAction*>(watched))
          Add("shortcut " + action->shortcut().toString().toStdString() + " for " + action->text().toStdString());
        break;
      case QEvent::InputMethod:
        if (watched->isWidgetType() && !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
          Add("commit " + static_cast<QInputMethodEvent*>(event)->commitString().toStdString() + " to " + Named(watched));
        break;
      case QEvent::FocusIn:
        if (watched->isWidgetType()) Add("focus to " + Named(watched));
        break;
      case QEvent::WindowActivate:
        if (watched->isWidgetType()) Add("window " + Named(watched) + " active");
        break;
      case QEvent::Show:
      case QEvent::Hide:
        // A menu that opens and closes between two looks is seen here only.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->windowType() == Qt::Popup)
          Add(Named(watched) + (event->type() == QEvent::Show ? " shown" : " hidden"));
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static std::string KeyName(const QKeyEvent& key) {
    if (key.key() >= Qt::Key_Shift && key.key() <= Qt::Key_AltGr)
      return QKeySequence(key.key()).toString().toStdString();
    return QKeySequence(key.keyCombination()).toString().toStdString();
  }
  void Add(const std::string& line) {
    lines_.push_back(line);
    if (lines_.size() > kKept) {
      lines_.erase(lines_.begin());
      dropped_ = true;
    }
  }
  static constexpr size_t kKept = 40;
  std::vector<std::string> lines_;
  bool dropped_ = false;
};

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

// A click of the first button at a point of the widget, once the program has it. The
// window manager holds a press on a window until it has acted on it (openbox focuses and
// raises the window), while keys go on: on a busy machine a key sent right behind the
// click reaches the program first.
inline testing::AssertionResult ClickReceived(QWidget* widget, QPoint at) {
  InputTrail trail;
  testing::AssertionResult clicked = ClickForReal(widget, at);
  if (!clicked) return clicked;
  if (QTest::qWaitFor([&] { return trail.buttonsUp > 0; }, kRealStepMs)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the click never reached the program: " << trail.Text();
}

// Waits until the program has handled every key sent before: a lone right Ctrl, which
// neither the input method nor a widget acts on, goes out after them and comes in last.
// The right one: the release of a chord's Ctrl (the left, as xdotool types "ctrl+…")
// may still be on its way.
inline testing::AssertionResult KeysHandled() {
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
  testing::AssertionResult sent = Xdotool({"key", "Control_R"});
  const bool handled = sent && QTest::qWaitFor([&] { return lone.seen; }, kRealStepMs);
  QCoreApplication::instance()->removeEventFilter(&lone);
  if (!sent) return sent;
  if (!handled) return testing::AssertionFailure() << "a lone Ctrl never came back: " << KeyboardState();
  return testing::AssertionSuccess();
}

// Waits until the widget has the keyboard in the active window and the input method has
// followed it there, so that keys sent afterwards reach it.
inline testing::AssertionResult KeyboardIn(QWidget* widget) {
  if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == widget && widget->isActiveWindow(); },
                       kRealStepMs))
    return testing::AssertionFailure() << Named(widget) << " never had the keyboard: " << KeyboardState();
  return KeysHandled();
}

// Gives a shown top-level widget the keyboard as a click on it would: through the window
// manager, once it has framed the window. The window manager takes the request after
// whatever it still had to do (focus a window it maps, hand the keyboard on from one it
// unmaps), so none of that takes the keyboard away afterwards.
inline testing::AssertionResult FocusTopLevel(QWidget* top) {
  if (!top) return testing::AssertionFailure() << "no window to focus";
  if (!QTest::qWaitFor([&] { return Framed(top); }, kRealStepMs))
    return testing::AssertionFailure() << "never framed: " << WindowState(top);
  testing::AssertionResult activated = Xdotool({"windowactivate", "--sync", QString::number(top->winId())});
  return activated ? WindowManaged(top) : activated;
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
