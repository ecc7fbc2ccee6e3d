#include "platform/qt/LaunchedWindow.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Launch.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"
#include "platform/qt/StartupNotification.h"
#include "platform/qt/UserInput.h"
#include "platform/qt/Xcb.h"

namespace fw::qt {

LaunchPlace PlaceLaunch(uint32_t launchTime, uint32_t lastInput, uint32_t now) {
  if (!lastInput || !launchTime) return LaunchPlace::Front;
  if (!now) return After(lastInput, launchTime) ? LaunchPlace::Behind : LaunchPlace::Front;
  if (After(launchTime, now)) launchTime = now;
  // Both lie in the past, up to a whole span of the clock: whichever is younger came
  // later.
  return now - lastInput < now - launchTime ? LaunchPlace::Behind : LaunchPlace::Front;
}

uint32_t KeyboardRequestTime(uint32_t launchTime, uint32_t lastInput) {
  if (!launchTime || !lastInput) return launchTime ? launchTime : lastInput;
  return After(lastInput, launchTime) ? lastInput : launchTime;
}

namespace {

// A window that gives way to any document (the holder of the menus while none is open)
// is no window the user types in: it is about to go.
bool StepsAside(const QWidget* window) {
  const auto* peer = qobject_cast<const WindowPeer*>(window);
  return peer && peer->Owner() && peer->Owner()->StepsAsideForDocuments;
}

// The window of the program the user types in, when it is another than `window`: the
// active one. With none active the user works in another program, if in any.
QWidget* TypedIn(const QWidget* window) {
  QWidget* typing = QApplication::activeWindow();
  return typing && typing != window && typing->isVisible() && !typing->isMinimized() && !StepsAside(typing) ? typing
                                                                                                          : nullptr;
}

// The windows raised back over a window placed behind, bottom first: the one typed in
// and, where that one works on the document below it (the find window), that document,
// so that the find window goes on searching the document it searched.
std::vector<QWidget*> RaisedBack(QWidget* typing, const QWidget* placed) {
  std::vector<QWidget*> windows;
  const auto* peer = qobject_cast<const WindowPeer*>(typing);
  Application* app = Application::Current();
  if (peer && peer->Owner() && peer->Owner()->StandsOverDocuments && app)
    if (Window* worked = app->WindowWorkedIn())
      if (QWidget* document = worked->Peer();
          document && document != placed && document != typing && document->isVisible() && !document->isMinimized())
        windows.push_back(document);
  windows.push_back(typing);
  return windows;
}

// A request about the window to the window manager, sent to the root window.
void AskWindowManager(QWidget* window, const char* request, std::array<uint32_t, 3> data) {
  xcb_connection_t* c = ToolkitConnection();
  const xcb_window_t w = XWindowOf(window);
  if (!c || !w) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = w;
  event.type = AtomOf(c, request);
  std::copy(data.begin(), data.end(), event.data.data32);
  Xcb()->sendEvent(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  Xcb()->flush(c);
}

// Asked as a pager asks: window managers take stacking requests from applications only
// as ordinary configure requests, and some ignore a raise of a window without the
// keyboard.
void Raise(QWidget* window) {
  constexpr uint32_t kFromPager = 2, kNoSibling = 0, kAbove = 0;
  AskWindowManager(window, "_NET_RESTACK_WINDOW", {kFromPager, kNoSibling, kAbove});
}

// Marks the window for the user's attention (the taskbar flashes its entry). Some
// window managers mark only a window that something covers.
void AskForAttention(QWidget* window) {
  xcb_connection_t* c = ToolkitConnection();
  constexpr uint32_t kAdd = 1;
  if (c) AskWindowManager(window, "_NET_WM_STATE", {kAdd, AtomOf(c, "_NET_WM_STATE_DEMANDS_ATTENTION"), 0});
}

// Asks the window manager for the keyboard as of the time given: it weighs that time
// against what the user did since, as its rules for new windows say, and brings the
// window (from another workspace, minimised, under a shown desktop) or marks it for
// attention. (The toolkit would ask as of the latest event it read, older than a launch
// from a terminal, which the window manager refuses once the user worked elsewhere.)
void ActivateAsOf(QWidget* window, uint32_t time) {
  constexpr uint32_t kFromApplication = 1;
  AskWindowManager(window, "_NET_ACTIVE_WINDOW", {kFromApplication, time, XWindowOf(QApplication::activeWindow())});
}

// Where the launch stands by the user's typing so far: behind only while a window of
// the program has the keyboard (`typing`) and the user typed there after launching.
LaunchPlace PlaceNow(const QWidget* typing, const Launch* launch) {
  return typing && launch ? PlaceLaunch(launch->Time(), LastUserInput(), ServerTime()) : LaunchPlace::Front;
}

// Whether the keyboard is with a window of this program or with none, as the window
// manager says: a request for it then takes it from no other program.
bool KeyboardHereOrNowhere() {
  const xcb_window_t active = WindowWithKeyboard();
  if (!active) return true;
  const QWindowList windows = QGuiApplication::topLevelWindows();
  return std::any_of(windows.begin(), windows.end(),
                     [active](const QWindow* w) { return w->handle() && w->winId() == active; });
}

// Where another program has the keyboard, the request is as old as the user's doing, and
// the window manager weighs it against what they did there since. Otherwise it is made
// as of now: the window manager also counts the times the toolkit stamps on this
// program's own windows as it shows them, and refuses a request older than the moment
// one of them went (the window holding the menus steps aside for the document), leaving
// the keyboard with nobody.
uint32_t RequestTime(const Launch* launch) {
  const uint32_t latest = KeyboardRequestTime(launch ? launch->Time() : 0, LastUserInput());
  if (!KeyboardHereOrNowhere()) return latest;
  const uint32_t now = ServerTime();
  return now ? now : latest;
}

// Shows a hidden window without asking the window manager for the keyboard: the toolkit
// reads its own mark of a window shown without activating as it maps it.
void ShowWithoutKeyboard(QWidget* window) {
  QWindow* handle = window->windowHandle();
  handle->setProperty("_q_showWithoutActivating", true);
  window->show();
  handle->setProperty("_q_showWithoutActivating", QVariant());
}

// The window declines the keyboard whatever the window manager's rules would give it (a
// restored window, a modal one) until it says otherwise.
void DeclineKeyboard(QWidget* window, bool decline) {
  QWindow* handle = window->windowHandle();
  if (bool(handle->flags() & Qt::WindowDoesNotAcceptFocus) != decline)
    handle->setFlag(Qt::WindowDoesNotAcceptFocus, decline);
}

// A launched window, placed once it is on screen: until then what the user types counts
// too.
class Placing : public QObject {
 public:
  // It lives as long as the window's native window, whose exposure it watches.
  explicit Placing(QWidget* window) : QObject(window->windowHandle()), window_(window) {
    window->windowHandle()->installEventFilter(this);
  }

  static Placing* Of(QWidget* window) {
    if (auto* placing = window->windowHandle()->findChild<Placing*>(QString(), Qt::FindDirectChildrenOnly))
      return placing;
    return new Placing(window);
  }

  LaunchPlace Show(std::shared_ptr<Launch> launch) {
    launches_.push_back(std::move(launch));
    // Shown already for an earlier launch, the window manager yet to map it: the latest
    // launch places it then.
    if (placeWhenMapped_) return LaunchPlace::Behind;
    if (!window_->isVisible()) {
      // Without the keyboard, which the window manager would give by a time older than
      // the launch: placed once mapped.
      ShowWithoutKeyboard(window_);
      placeWhenMapped_ = true;
      return LaunchPlace::Behind;
    }
    if (window_->windowHandle()->isExposed()) {
      raiseOwn_ = true;
      return Place();
    }
    // Shown by other means a moment ago, on its way to the screen.
    if (!HiddenByWindowManager(XWindowOf(window_))) {
      placeWhenMapped_ = true;
      return LaunchPlace::Behind;
    }
    return PlaceHidden();
  }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_ && watched == parent() &&
        static_cast<QWindow*>(watched)->isExposed() && placeWhenMapped_)
      Place();
    return false;
  }

  // The launches end (each launcher told) as the window is placed, by the latest.
  std::vector<std::shared_ptr<Launch>> TakeLaunches() {
    std::vector<std::shared_ptr<Launch>> launches = std::move(launches_);
    launches_.clear();
    return launches;
  }

  // On screen: behind, the windows typed in raised back over it, it first raised when
  // it was on screen already; in front, the window manager asked for the keyboard.
  LaunchPlace Place() {
    placeWhenMapped_ = false;
    DeclineKeyboard(window_, false);
    const std::vector<std::shared_ptr<Launch>> launches = TakeLaunches();
    const Launch* launch = launches.empty() ? nullptr : launches.back().get();
    QWidget* typing = TypedIn(window_);
    const LaunchPlace place = PlaceNow(typing, launch);
    if (place == LaunchPlace::Behind) {
      if (raiseOwn_) Raise(window_);
      for (QWidget* over : RaisedBack(typing, window_)) Raise(over);
      AskForAttention(window_);
    } else if (!window_->isActiveWindow()) {
      ActivateAsOf(window_, RequestTime(launch));
    }
    raiseOwn_ = false;
    return place;
  }

  // Kept off the screen by the window manager: it is asked at once, and decides. Typed
  // past, the request is as old as the launch, which it refuses and marks; a minimised
  // window is restored without the keyboard instead and stands behind once mapped.
  LaunchPlace PlaceHidden() {
    const Launch* launch = launches_.back().get();
    const LaunchPlace place = PlaceNow(TypedIn(window_), launch);
    if (place == LaunchPlace::Behind && window_->isMinimized() && !DesktopShown()) {
      DeclineKeyboard(window_, true);
      window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
      raiseOwn_ = placeWhenMapped_ = true;
      return place;
    }
    const std::vector<std::shared_ptr<Launch>> launches = TakeLaunches();
    ActivateAsOf(window_, place == LaunchPlace::Front ? RequestTime(launch) : launch->Time());
    return place;
  }

  QPointer<QWidget> window_;
  std::vector<std::shared_ptr<Launch>> launches_;
  bool placeWhenMapped_ = false;
  bool raiseOwn_ = false;
};

// A dialog of a launch: ends the launch once on screen and, typed past, takes no key
// until the user gives it the keyboard. A modal window blocks the window typed in, and
// the toolkit takes the modal window for the active one and hands it the keys typed
// there, whichever window the server gives them to: a Return meant for a cell would
// answer it unread. The server's own word on where the keyboard is counts.
class LaunchDialog : public QObject, public QAbstractNativeEventFilter {
 public:
  LaunchDialog(QWidget* dialog, std::shared_ptr<Launch> launch, bool behind)
      : QObject(dialog->windowHandle()), dialog_(dialog), window_(XWindowOf(dialog)), launch_(std::move(launch)),
        behind_(behind) {
    if (behind_) {
      // A modal window asks for the keyboard itself as the window manager maps it.
      DeclineKeyboard(dialog, true);
      qApp->installEventFilter(this);
      qApp->installNativeEventFilter(this);
    }
    dialog->windowHandle()->installEventFilter(this);
  }
  ~LaunchDialog() override { TakesKeys(); }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Expose:
        if (launch_ && watched == parent() && static_cast<QWindow*>(watched)->isExposed()) Shown();
        return false;
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::InputMethod:
        return behind_ && watched->isWidgetType() && dialog_ && static_cast<QWidget*>(watched)->window() == dialog_;
      default:
        return false;
    }
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_FOCUS_IN) return false;
    const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
    if (focus->event == window_ && focus->detail != XCB_NOTIFY_DETAIL_POINTER) TakesKeys();
    return false;
  }

  void TakesKeys() {
    if (!std::exchange(behind_, false)) return;
    qApp->removeEventFilter(this);
    qApp->removeNativeEventFilter(this);
  }

  void Shown() {
    if (behind_ && dialog_) {
      DeclineKeyboard(dialog_, false);
      AskForAttention(dialog_);
    }
    launch_->End();
    launch_.reset();
  }

  QPointer<QWidget> dialog_;
  xcb_window_t window_;
  std::shared_ptr<Launch> launch_;
  bool behind_;
};

}  // namespace

std::optional<LaunchPlace> ShowLaunched(QWidget* window, const std::shared_ptr<Launch>& launch) {
  if (!ToolkitConnection()) return std::nullopt;
  (void)window->winId();
  SetStartupId(window, launch->StartupId());
  return Placing::Of(window)->Show(launch);
}

void ShowingForALaunch(QWidget* dialog) {
  const std::shared_ptr<Launch>& launch = ShownForALaunch::Current();
  if (!launch || !ToolkitConnection()) return;
  (void)dialog->winId();
  SetStartupId(dialog, launch->StartupId());
  new LaunchDialog(dialog, launch, PlaceNow(TypedIn(dialog), launch.get()) == LaunchPlace::Behind);
}

}  // namespace fw::qt
