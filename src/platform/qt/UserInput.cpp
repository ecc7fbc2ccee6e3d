#include "platform/qt/UserInput.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include <poll.h>

#include "platform/qt/Xcb.h"

namespace fw::qt {

namespace {

using Clock = std::chrono::steady_clock;

struct LatestInput {
  uint32_t time = 0;
  Clock::time_point noted;
};

LatestInput& Latest() {
  static LatestInput latest;
  return latest;
}

// Far longer than a busy server takes to answer.
constexpr auto kServerTimeWait = std::chrono::milliseconds(2000);

// Beyond half its span the server's clock no longer tells earlier from later.
constexpr auto kInputRemembered = std::chrono::milliseconds(uint32_t{1} << 31) - std::chrono::hours(1);

// The steps waiting for the input sent before them, each behind its marker.
struct Waiting {
  uint32_t marker;
  std::function<void()> then;
};
std::deque<Waiting>& WaitingSteps() {
  static std::deque<Waiting> steps;
  return steps;
}

// The steps whose markers came back, or that waited long enough, go on from the event
// loop in the order they asked.
void RunWaitingUpTo(uint32_t marker) {
  auto& steps = WaitingSteps();
  while (!steps.empty() && static_cast<int32_t>(marker - steps.front().marker) >= 0) {
    QTimer::singleShot(0, std::move(steps.front().then));
    steps.pop_front();
  }
}

xcb_atom_t MarkerAtom(xcb_connection_t* c) {
  static const xcb_atom_t atom = AtomOf(c, "_ZELVO_INPUT_SO_FAR");
  return atom;
}

// Sees every key and button the server reports before anything else in the program
// may hold it back, and the markers coming back behind them.
class InputTimes : public QAbstractNativeEventFilter {
 public:
  // The input extension's events come as generic events under its major opcode.
  InputTimes(uint8_t inputExtension, xcb_atom_t marker) : inputExtension_(inputExtension), marker_(marker) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
      case XCB_CLIENT_MESSAGE: {
        const auto* sent = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (!marker_ || sent->type != marker_ || sent->format != 32) break;
        RunWaitingUpTo(sent->data.data32[0]);
        return true;
      }
      default:
        break;
    }
    // Sent again by the program itself: already counted when it first came.
    if (event->response_type & 0x80) return false;
    switch (event->response_type & 0x7f) {
      case XCB_KEY_PRESS: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        Note(key->time);
        break;
      }
      case XCB_BUTTON_PRESS: {
        const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
        Note(button->time);
        break;
      }
      case XCB_GE_GENERIC: {
        if (!inputExtension_ || reinterpret_cast<const xcb_ge_generic_event_t*>(event)->extension != inputExtension_)
          break;
        // The pointer's buttons come through the input extension: its device events
        // carry their type at byte 8 and the server's time at byte 12.
        const auto* bytes = reinterpret_cast<const uint8_t*>(event);
        uint16_t kind;
        uint32_t time;
        std::memcpy(&kind, bytes + 8, sizeof kind);
        std::memcpy(&time, bytes + 12, sizeof time);
        constexpr uint16_t kButtonPress = 4, kTouchBegin = 18;
        if (kind == kButtonPress || kind == kTouchBegin) Note(time);
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  static void Note(uint32_t time) {
    LatestInput& latest = Latest();
    if (time && (!LastUserInput() || !After(latest.time, time))) latest = {time, Clock::now()};
  }
  uint8_t inputExtension_;
  xcb_atom_t marker_;
};

bool& Watching() {
  static bool watching = false;
  return watching;
}

}  // namespace

void WatchUserInput() {
  if (Watching() || !QCoreApplication::instance()) return;
  Watching() = true;
  uint8_t inputExtension = 0;
  xcb_atom_t marker = 0;
  if (xcb_connection_t* c = ToolkitConnection()) {
    const char name[] = "XInputExtension";
    if (xcb_query_extension_reply_t* reply =
            Xcb()->queryExtensionReply(c, Xcb()->queryExtension(c, sizeof name - 1, name), nullptr)) {
      if (reply->present) inputExtension = reply->major_opcode;
      std::free(reply);
    }
    marker = MarkerAtom(c);
  }
  // Kept for the process's life, as the application it serves.
  static InputTimes* const filter = new InputTimes(inputExtension, marker);
  QCoreApplication::instance()->installNativeEventFilter(filter);
}

uint32_t LastUserInput() {
  const LatestInput& latest = Latest();
  return latest.time && Clock::now() - latest.noted < kInputRemembered ? latest.time : 0;
}

void AfterInputSoFar(std::function<void()> then) {
  xcb_connection_t* c = ToolkitConnection();
  xcb_window_t to = 0;
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle()) {
      to = static_cast<xcb_window_t>(window->winId());
      break;
    }
  if (!Watching() || !c || !to || !MarkerAtom(c)) {
    QTimer::singleShot(0, std::move(then));
    return;
  }
  static uint32_t markers = 0;
  const uint32_t marker = ++markers;
  WaitingSteps().push_back({marker, std::move(then)});
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = to;
  event.type = MarkerAtom(c);
  event.data.data32[0] = marker;
  // No event mask: the server hands it to the client that made the window, this one,
  // behind every event it queued for it before.
  Xcb()->sendEvent(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  Xcb()->flush(c);
  // A window destroyed meanwhile takes the marker with it.
  QTimer::singleShot(2000, [marker] { RunWaitingUpTo(marker); });
}

uint32_t ServerTime() {
  if (!ToolkitConnection()) return 0;
  const XcbCalls& x = *Xcb();
  // A connection of our own, kept: on the toolkit's the notice would be the toolkit's to
  // read. Used from the event loop's thread only.
  static xcb_connection_t* own = nullptr;
  static xcb_window_t window = 0;
  static xcb_atom_t stamp = 0;
  auto drop = [&x] {
    x.disconnect(own);
    own = nullptr;
  };
  if (own && x.hasError(own)) drop();
  if (!own) {
    const std::string display = ToolkitDisplay();
    if (display.empty()) return 0;
    own = x.connect(display.c_str(), nullptr);
    if (x.hasError(own)) {
      drop();
      return 0;
    }
    window = x.generateId(own);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    x.createWindow(own, XCB_COPY_FROM_PARENT, window, RootOf(own), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                   XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    stamp = AtomOf(own, "_ZELVO_TIME_STAMP");
  }
  x.changeProperty(own, XCB_PROP_MODE_APPEND, window, stamp, XCB_ATOM_STRING, 8, 0, nullptr);
  x.flush(own);
  // A server that keeps every client waiting (another client holds it) tells nothing;
  // the program goes on without the time rather than hang with it.
  const auto giveUp = Clock::now() + kServerTimeWait;
  for (;;) {
    while (xcb_generic_event_t* event = x.pollForEvent(own)) {
      const bool notice = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
      const uint32_t time = notice ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
      std::free(event);
      if (notice) return time;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
    pollfd readable{x.fileDescriptor(own), POLLIN, 0};
    if (x.hasError(own) || left <= 0 || (poll(&readable, 1, static_cast<int>(left)) < 0 && errno != EINTR)) break;
  }
  // Its notice may still come: a later call must not take it for its own.
  std::fprintf(stderr, "zelvo: the display server did not tell its time within %lld ms\n",
               static_cast<long long>(kServerTimeWait.count()));
  drop();
  return 0;
}

}  // namespace fw::qt
