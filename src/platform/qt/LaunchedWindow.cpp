#include "platform/qt/LaunchedWindow.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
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

// Asks the window manager for the keyboard as of the user's launch: it weighs that time
// against what the user did since in other programs, as its rules for new windows say.
// (The toolkit would ask as of the latest event it read, older than a launch from a
// terminal, which the window manager refuses once the user worked elsewhere.)
void ActivateAsOf(QWidget* window, uint32_t time) {
  constexpr uint32_t kFromApplication = 1;
  AskWindowManager(window, "_NET_ACTIVE_WINDOW", {kFromApplication, time, XWindowOf(QApplication::activeWindow())});
}

// Shows a hidden window without asking the window manager for the keyboard: the toolkit
// reads its own mark of a window shown without activating as it maps it.
void ShowWithoutKeyboard(QWidget* window) {
  QWindow* handle = window->windowHandle();
  handle->setProperty("_q_showWithoutActivating", true);
  window->show();
  handle->setProperty("_q_showWithoutActivating", QVariant());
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
    if (window_->isMinimized()) {
      // A window manager gives a window it restores the keyboard, whatever the time: the
      // window declines it until it is placed.
      window_->windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, true);
      window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
      raiseOwn_ = placeWhenMapped_ = true;
      return LaunchPlace::Behind;
    }
    if (!window_->isVisible()) {
      // Without the keyboard, which the window manager would give by a time older than
      // the launch: it stacks such a window just below the one that has the keyboard.
      ShowWithoutKeyboard(window_);
      placeWhenMapped_ = true;
      return LaunchPlace::Behind;
    }
    // Shown already for an earlier launch, the window manager yet to map it.
    if (!window_->windowHandle()->isExposed()) {
      placeWhenMapped_ = true;
      return LaunchPlace::Behind;
    }
    raiseOwn_ = true;
    return Place();
  }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_ && watched == parent() &&
        static_cast<QWindow*>(watched)->isExposed() && placeWhenMapped_)
      Place();
    return false;
  }

  // Behind: just below the window typed in and above every other, raised first when it
  // was on screen already, then that window raised back over it. A window gone meanwhile
  // (the one that holds the menus, say) is no window to stand against.
  LaunchPlace Place() {
    placeWhenMapped_ = false;
    if (QWindow* handle = window_->windowHandle(); handle->flags() & Qt::WindowDoesNotAcceptFocus)
      handle->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    // Placed by the latest launch; each ends (its launcher told) once it is placed.
    const std::vector<std::shared_ptr<Launch>> launches = std::move(launches_);
    launches_.clear();
    const std::shared_ptr<Launch> launch = launches.empty() ? nullptr : launches.back();
    QWidget* typing = TypedIn(window_);
    const LaunchPlace place =
        typing && launch ? PlaceLaunch(launch->Time(), LastUserInput(), ServerTime()) : LaunchPlace::Front;
    if (place == LaunchPlace::Behind) {
      if (raiseOwn_) Raise(window_);
      Raise(typing);
      QApplication::alert(window_);
    } else if (!window_->isActiveWindow()) {
      ActivateAsOf(window_, launch && launch->Time() ? launch->Time() : ServerTime());
    }
    raiseOwn_ = false;
    return place;
  }

  QPointer<QWidget> window_;
  std::vector<std::shared_ptr<Launch>> launches_;
  bool placeWhenMapped_ = false;
  bool raiseOwn_ = false;
};

}  // namespace

std::optional<LaunchPlace> ShowLaunched(QWidget* window, const std::shared_ptr<Launch>& launch) {
  if (!ToolkitConnection()) return std::nullopt;
  (void)window->winId();
  SetStartupId(window, launch->StartupId());
  return Placing::Of(window)->Show(launch);
}

}  // namespace fw::qt
