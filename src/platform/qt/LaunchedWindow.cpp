#include "platform/qt/LaunchedWindow.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <cstring>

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
  // Both lie in the past, up to a whole span of the clock: whichever is younger came
  // later.
  return now - lastInput < now - launchTime ? LaunchPlace::Behind : LaunchPlace::Front;
}

namespace {

// A window that gives way to any document (the holder of the menus while none is open)
// is no window the user types in: it is about to go.
bool StepsAside(const QWidget* window) {
  const auto* peer = qobject_cast<const WindowPeer*>(window);
  return peer && peer->Owner() && peer->Owner()->StepsAsideForDocuments;
}

// The window of the program the user types in, when it is another than `window`: the
// active one, or, in the moment between a dialog closing and the window manager handing
// the keyboard back, the document in front.
QWidget* TypedIn(const QWidget* window) {
  QWidget* typing = QApplication::activeWindow();
  if (!typing || StepsAside(typing))
    if (Application* app = Application::Current(); app && app->FrontWindow() && app->FrontWindow()->Peer())
      typing = app->FrontWindow()->Peer();
  return typing && typing != window && typing->isVisible() && !typing->isMinimized() && !StepsAside(typing) ? typing
                                                                                                          : nullptr;
}

// Asked as a pager asks: window managers take stacking requests from applications only
// as ordinary configure requests, and some ignore a raise of a window without the
// keyboard.
void Raise(QWidget* window) {
  xcb_connection_t* c = ToolkitConnection();
  const xcb_window_t w = XWindowOf(window);
  if (!c || !w) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = w;
  event.type = AtomOf(c, "_NET_RESTACK_WINDOW");
  constexpr uint32_t kFromPager = 2, kAbove = 0;
  event.data.data32[0] = kFromPager;
  event.data.data32[2] = kAbove;
  Xcb()->sendEvent(c, 0, RootOf(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  Xcb()->flush(c);
}

// A window the window manager has yet to map is marked as one not to be given the
// keyboard when it is: its user time becomes 0, as the window manager reads it.
void KeepFromKeyboard(QWidget* window) {
  xcb_connection_t* c = ToolkitConnection();
  const xcb_window_t w = XWindowOf(window);
  if (!c || !w) return;
  const XcbCalls& x = *Xcb();
  // The toolkit keeps the time on a window of its own where the window manager reads it
  // there; the window names it.
  xcb_window_t timeWindow = w;
  if (xcb_get_property_reply_t* reply = x.getPropertyReply(
          c, x.getProperty(c, 0, w, AtomOf(c, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr)) {
    if (reply->format == 32 && reply->value_len == 1) std::memcpy(&timeWindow, x.propertyValue(reply), sizeof timeWindow);
    std::free(reply);
  }
  const uint32_t never = 0;
  x.changeProperty(c, XCB_PROP_MODE_REPLACE, timeWindow, AtomOf(c, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                   &never);
  x.flush(c);
}

// Shows a hidden window without asking the window manager for the keyboard: the toolkit
// reads its own mark of a window shown without activating as it maps it.
void ShowWithoutKeyboard(QWidget* window) {
  QWindow* handle = window->windowHandle();
  handle->setProperty("_q_showWithoutActivating", true);
  window->show();
  handle->setProperty("_q_showWithoutActivating", QVariant());
}

// A launched window on its way to the screen, and what it still has to do once there.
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

  // The launch is done once the window is on screen.
  void HoldUntilMapped(std::shared_ptr<Launch> launch) { launch_ = std::move(launch); }

  // Shown in front, not yet mapped: input elsewhere after the launch puts it behind.
  void AwaitMapping(uint32_t launchTime, std::function<void()> putBehind) {
    mapping_ = true;
    launchTime_ = launchTime;
    putBehind_ = std::move(putBehind);
  }
  bool Mapping() const { return mapping_; }

  void InputBeforeMapped(uint32_t time) {
    if (PlaceLaunch(launchTime_, time, time) != LaunchPlace::Behind) return;
    mapping_ = false;
    if (!TypedIn(window_)) return;
    KeepFromKeyboard(window_);
    standWhenMapped_ = true;
    if (std::function<void()> behind = std::move(putBehind_)) behind();
  }

  void ShowBehind() {
    mapping_ = false;
    if (window_->isMinimized()) {
      // A window manager gives a window it restores the keyboard, whatever the time: the
      // window declines it until it stands below.
      window_->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
      window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
      raiseOwn_ = standWhenMapped_ = true;
    } else if (!window_->isVisible()) {
      // The window manager stacks a new window it gives no keyboard just below the one
      // that has it.
      ShowWithoutKeyboard(window_);
      standWhenMapped_ = true;
    } else {
      raiseOwn_ = true;
      Stand();
    }
  }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_ && watched == parent() && static_cast<QWindow*>(watched)->isExposed()) {
      mapping_ = false;
      if (standWhenMapped_) Stand();
      launch_.reset();
    }
    return false;
  }

  // Just below the window typed in and above every other: raised first when it was on
  // screen already, then that window raised back over it. A window gone meanwhile (the
  // one that holds the menus, say) is no window to stand against.
  void Stand() {
    standWhenMapped_ = false;
    if (QWindow* handle = window_->windowHandle(); handle->flags() & Qt::WindowDoesNotAcceptFocus)
      handle->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (window_->isActiveWindow()) return;
    if (QWidget* typing = TypedIn(window_)) {
      if (raiseOwn_) Raise(window_);
      Raise(typing);
    }
    raiseOwn_ = false;
    QApplication::alert(window_);
  }

  QPointer<QWidget> window_;
  std::shared_ptr<Launch> launch_;
  bool mapping_ = false;
  uint32_t launchTime_ = 0;
  std::function<void()> putBehind_;
  bool standWhenMapped_ = false;
  bool raiseOwn_ = false;
};

void WatchInputBeforeMapped() {
  static const bool watching = [] {
    OnUserInput([](uint32_t time, uint32_t window) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (QWindow* handle = top->windowHandle())
          if (auto* placing = handle->findChild<Placing*>(QString(), Qt::FindDirectChildrenOnly);
              placing && placing->Mapping() && XWindowOf(top) != window)
            placing->InputBeforeMapped(time);
    });
    return true;
  }();
  (void)watching;
}

}  // namespace

std::optional<LaunchPlace> ShowLaunched(QWidget* window, const std::shared_ptr<Launch>& launch,
                                        std::function<void()> putBehind) {
  if (!ToolkitConnection()) return std::nullopt;
  (void)window->winId();
  SetStartupId(window, launch->StartupId());
  Placing* placing = Placing::Of(window);
  if (!window->windowHandle()->isExposed()) placing->HoldUntilMapped(launch);
  if (TypedIn(window) && PlaceLaunch(launch->Time(), LastUserInput(), ServerTime()) == LaunchPlace::Behind) {
    placing->ShowBehind();
    return LaunchPlace::Behind;
  }
  if (!window->isVisible()) {
    placing->AwaitMapping(launch->Time(), std::move(putBehind));
    WatchInputBeforeMapped();
  }
  return LaunchPlace::Front;
}

}  // namespace fw::qt
