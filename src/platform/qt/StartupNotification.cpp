#include "platform/qt/StartupNotification.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>

#include "platform/qt/Xcb.h"

namespace fw::qt {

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
  xcb_connection_t* c = ToolkitConnection();
  const xcb_window_t w = XWindowOf(window);
  if (!c || !w || id.empty()) return;
  Xcb()->changeProperty(c, XCB_PROP_MODE_REPLACE, w, AtomOf(c, "_NET_STARTUP_ID"), AtomOf(c, "UTF8_STRING"), 8,
                        static_cast<uint32_t>(id.size()), id.data());
}

void EndStartup(const std::string& id) {
  xcb_connection_t* c = ToolkitConnection();
  if (!c || id.empty()) return;
  // The message goes to the root window in pieces of 20 bytes, its closing NUL
  // included, the first under the atom that begins one; any window of the sender's
  // names it. Ids are kept free of the characters the format would have to escape.
  std::string message = "remove: ID=" + id;
  message.push_back('\0');
  const xcb_window_t root = RootOf(c);
  xcb_window_t from = 0;
  for (QWindow* top : QGuiApplication::topLevelWindows())
    if (top->handle()) from = static_cast<xcb_window_t>(top->winId());
  if (!from) from = root;
  const xcb_atom_t begin = AtomOf(c, "_NET_STARTUP_INFO_BEGIN"), more = AtomOf(c, "_NET_STARTUP_INFO");
  for (size_t at = 0; at < message.size(); at += 20) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = from;
    event.type = at == 0 ? begin : more;
    std::memcpy(event.data.data8, message.data() + at, std::min<size_t>(20, message.size() - at));
    Xcb()->sendEvent(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
  }
  Xcb()->flush(c);
}

}  // namespace fw::qt
