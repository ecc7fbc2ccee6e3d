#include "platform/qt/XLaunch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibrary>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include <xcb/xcb.h>

namespace fw::qt {

namespace {

// The calls of the X library that Qt loaded, looked up once.
struct Xcb {
  decltype(&xcb_connect) connect = nullptr;
  decltype(&xcb_disconnect) disconnect = nullptr;
  decltype(&xcb_connection_has_error) hasError = nullptr;
  decltype(&xcb_get_setup) setup = nullptr;
  decltype(&xcb_setup_roots_iterator) roots = nullptr;
  decltype(&xcb_generate_id) generateId = nullptr;
  decltype(&xcb_create_window) createWindow = nullptr;
  decltype(&xcb_change_property) changeProperty = nullptr;
  decltype(&xcb_get_property) getProperty = nullptr;
  decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
  decltype(&xcb_get_property_value) propertyValue = nullptr;
  decltype(&xcb_intern_atom) internAtom = nullptr;
  decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
  decltype(&xcb_send_event) sendEvent = nullptr;
  decltype(&xcb_wait_for_event) waitForEvent = nullptr;
  decltype(&xcb_flush) flush = nullptr;
  decltype(&xcb_query_extension) queryExtension = nullptr;
  decltype(&xcb_query_extension_reply) queryExtensionReply = nullptr;

  Xcb() {
    QLibrary xcb("xcb", 1);
    auto get = [&](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(xcb.resolve(name)); };
    get(connect, "xcb_connect");
    get(disconnect, "xcb_disconnect");
    get(hasError, "xcb_connection_has_error");
    get(setup, "xcb_get_setup");
    get(roots, "xcb_setup_roots_iterator");
    get(generateId, "xcb_generate_id");
    get(createWindow, "xcb_create_window");
    get(changeProperty, "xcb_change_property");
    get(getProperty, "xcb_get_property");
    get(getPropertyReply, "xcb_get_property_reply");
    get(propertyValue, "xcb_get_property_value");
    get(internAtom, "xcb_intern_atom");
    get(internAtomReply, "xcb_intern_atom_reply");
    get(sendEvent, "xcb_send_event");
    get(waitForEvent, "xcb_wait_for_event");
    get(flush, "xcb_flush");
    get(queryExtension, "xcb_query_extension");
    get(queryExtensionReply, "xcb_query_extension_reply");
  }
  bool Loaded() const {
    return connect && disconnect && hasError && setup && roots && generateId && createWindow && changeProperty &&
           getProperty && getPropertyReply && propertyValue && internAtom && internAtomReply && sendEvent &&
           waitForEvent && flush && queryExtension && queryExtensionReply;
  }
};

const Xcb* Lib() {
  static const Xcb xcb;
  return xcb.Loaded() ? &xcb : nullptr;
}

// Qt's own connection: requests on it reach the server in order with the toolkit's, so
// a property set here is there before the toolkit maps the window.
xcb_connection_t* Connection() {
  if (!Lib() || QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) { return Lib()->roots(Lib()->setup(c)).data->root; }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      Lib()->internAtomReply(c, Lib()->internAtom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_window_t WindowOf(QWidget* widget) {
  return widget && widget->window()->windowHandle() ? static_cast<xcb_window_t>(widget->window()->winId()) : 0;
}

uint32_t& LatestInput() {
  static uint32_t time = 0;
  return time;
}

std::function<void(uint32_t, uint32_t)>& InputHook() {
  static std::function<void(uint32_t, uint32_t)> hook;
  return hook;
}

// Sees every key and button the server reports before anything else in the program
// may hold it back.
class InputTimes : public QAbstractNativeEventFilter {
 public:
  // The input extension's events come as generic events under its major opcode.
  explicit InputTimes(uint8_t inputExtension) : inputExtension_(inputExtension) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Sent again by the program itself: already counted when it first came.
    if (event->response_type & 0x80) return false;
    switch (event->response_type & 0x7f) {
      case XCB_KEY_PRESS: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        Note(key->time, key->event);
        break;
      }
      case XCB_BUTTON_PRESS: {
        const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
        Note(button->time, button->event);
        break;
      }
      case XCB_GE_GENERIC: {
        if (!inputExtension_ || reinterpret_cast<const xcb_ge_generic_event_t*>(event)->extension != inputExtension_)
          break;
        // The pointer's buttons come through the input extension: its device events
        // carry their type at byte 8, the server's time at byte 12 and their window at
        // byte 24.
        const auto* bytes = reinterpret_cast<const uint8_t*>(event);
        uint16_t kind;
        uint32_t time, window;
        std::memcpy(&kind, bytes + 8, sizeof kind);
        std::memcpy(&time, bytes + 12, sizeof time);
        std::memcpy(&window, bytes + 24, sizeof window);
        constexpr uint16_t kButtonPress = 4, kTouchBegin = 18;
        if (kind == kButtonPress || kind == kTouchBegin) Note(time, window);
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  static void Note(uint32_t time, uint32_t window) {
    if (time && (!LatestInput() || After(time, LatestInput()))) LatestInput() = time;
    if (InputHook()) InputHook()(time, window);
  }
  uint8_t inputExtension_;
};

}  // namespace

void WatchUserInput() {
  static InputTimes* filter = nullptr;
  if (filter || !QCoreApplication::instance()) return;
  uint8_t inputExtension = 0;
  if (xcb_connection_t* c = Connection()) {
    const char name[] = "XInputExtension";
    if (xcb_query_extension_reply_t* reply =
            Lib()->queryExtensionReply(c, Lib()->queryExtension(c, sizeof name - 1, name), nullptr)) {
      if (reply->present) inputExtension = reply->major_opcode;
      std::free(reply);
    }
  }
  filter = new InputTimes(inputExtension);
  QCoreApplication::instance()->installNativeEventFilter(filter);
}

void OnUserInput(std::function<void(uint32_t time, uint32_t window)> then) { InputHook() = std::move(then); }

uint32_t ServerTime() {
  if (!Connection()) return 0;
  const Xcb& x = *Lib();
  // A connection of our own, kept: on the toolkit's the notice would be the toolkit's to
  // read. Used from the event loop's thread only.
  static xcb_connection_t* own = nullptr;
  static xcb_window_t window = 0;
  static xcb_atom_t stamp = 0;
  if (own && x.hasError(own)) {
    x.disconnect(own);
    own = nullptr;
  }
  if (!own) {
    own = x.connect(nullptr, nullptr);
    if (x.hasError(own)) {
      x.disconnect(own);
      own = nullptr;
      return 0;
    }
    window = x.generateId(own);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    x.createWindow(own, XCB_COPY_FROM_PARENT, window, Root(own), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                   XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    stamp = Atom(own, "_ZELVO_TIME_STAMP");
  }
  x.changeProperty(own, XCB_PROP_MODE_APPEND, window, stamp, XCB_ATOM_STRING, 8, 0, nullptr);
  x.flush(own);
  while (xcb_generic_event_t* event = x.waitForEvent(own)) {
    const bool notice = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
    const uint32_t time = notice ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
    std::free(event);
    if (notice) return time;
  }
  return 0;
}

uint32_t LastUserInput() { return LatestInput(); }

uint32_t TimeOfStartupId(const std::string& id) {
  const size_t at = id.rfind("_TIME");
  if (at == std::string::npos || at + 5 >= id.size() || id.size() - at - 5 > 10) return 0;
  uint64_t time = 0;
  for (size_t i = at + 5; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    time = time * 10 + static_cast<uint64_t>(id[i] - '0');
  }
  return time <= 0xffffffffu ? static_cast<uint32_t>(time) : 0;
}

void SetStartupId(QWidget* window, const std::string& id) {
  xcb_connection_t* c = Connection();
  const xcb_window_t w = WindowOf(window);
  if (!c || !w || id.empty()) return;
  Lib()->changeProperty(c, XCB_PROP_MODE_REPLACE, w, Atom(c, "_NET_STARTUP_ID"), Atom(c, "UTF8_STRING"), 8,
                        static_cast<uint32_t>(id.size()), id.data());
}

void EndStartup(const std::string& id) {
  xcb_connection_t* c = Connection();
  if (!c || id.empty()) return;
  // The message goes to the root window in pieces of 20 bytes, its closing NUL
  // included, the first under the atom that begins one; any window of the sender's
  // names it. Ids are kept free of the characters the format would have to escape.
  std::string message = "remove: ID=" + id;
  message.push_back('\0');
  const xcb_window_t root = Root(c);
  xcb_window_t from = 0;
  for (QWindow* top : QGuiApplication::topLevelWindows())
    if (top->handle()) from = static_cast<xcb_window_t>(top->winId());
  if (!from) from = root;
  const xcb_atom_t begin = Atom(c, "_NET_STARTUP_INFO_BEGIN"), more = Atom(c, "_NET_STARTUP_INFO");
  for (size_t at = 0; at < message.size(); at += 20) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = from;
    event.type = at == 0 ? begin : more;
    std::memcpy(event.data.data8, message.data() + at, std::min<size_t>(20, message.size() - at));
    Lib()->sendEvent(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
  }
  Lib()->flush(c);
}

void KeepFromKeyboard(QWidget* window) {
  xcb_connection_t* c = Connection();
  const xcb_window_t w = WindowOf(window);
  if (!c || !w) return;
  const Xcb& x = *Lib();
  // The toolkit keeps the time on a window of its own where the window manager reads it
  // there; the window names it.
  xcb_window_t timeWindow = w;
  if (xcb_get_property_reply_t* reply = x.getPropertyReply(
          c, x.getProperty(c, 0, w, Atom(c, "_NET_WM_USER_TIME_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr)) {
    if (reply->format == 32 && reply->value_len == 1)
      std::memcpy(&timeWindow, x.propertyValue(reply), sizeof timeWindow);
    std::free(reply);
  }
  const uint32_t never = 0;
  x.changeProperty(c, XCB_PROP_MODE_REPLACE, timeWindow, Atom(c, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                   &never);
  x.flush(c);
}

uint32_t XWindowOf(QWidget* window) { return Connection() ? WindowOf(window) : 0; }

void StandBelow(QWidget* window, uint32_t above) {
  xcb_connection_t* c = Connection();
  const xcb_window_t w = WindowOf(window), sibling = above;
  if (!c || !w || !sibling || w == sibling) return;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = w;
  event.type = Atom(c, "_NET_RESTACK_WINDOW");
  // Said as a pager says it: window managers take stacking requests from applications
  // only as ordinary configure requests, which cannot name a window of another frame.
  constexpr uint32_t kFromPager = 2, kBelow = 1;
  event.data.data32[0] = kFromPager;
  event.data.data32[1] = sibling;
  event.data.data32[2] = kBelow;
  Lib()->sendEvent(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  Lib()->flush(c);
}

}  // namespace fw::qt
