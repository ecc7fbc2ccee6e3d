/*
 * Loads the X library's calls once from the library Qt already uses, and answers questions about
 * the display through the toolkit's own connection: atoms, the root window, a widget's X window,
 * and the properties a window manager sets. Xcb() gives the call table or null when any call is
 * missing, and ToolkitConnection builds on it. Most calls answer 0, empty or false when there is
 * no connection. FirstValue reads one 32-bit property, and the window-state queries rest on it.
 */
#include "platform/qt/Xcb.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>

namespace fw::qt {

namespace {

struct Loaded : XcbCalls {
  Loaded() {
    QLibrary xcb("xcb", 1);
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(xcb.resolve(name));
      // One missing call clears `complete` for good, so Xcb() answers null and no caller ever
      // works with a half-filled table.
      complete = complete && fn;
    };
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
    get(pollForEvent, "xcb_poll_for_event");
    get(fileDescriptor, "xcb_get_file_descriptor");
    get(flush, "xcb_flush");
    get(queryExtension, "xcb_query_extension");
    get(queryExtensionReply, "xcb_query_extension_reply");
    get(keyboardMapping, "xcb_get_keyboard_mapping");
    get(keyboardMappingReply, "xcb_get_keyboard_mapping_reply");
  }
  bool complete = true;
};

}  // namespace

// The table is built once, on first use, and the library is never asked again.
const XcbCalls* Xcb() {
  static const Loaded calls;
  return calls.complete ? &calls : nullptr;
}

xcb_connection_t* ToolkitConnection() {
  // On another platform, such as offscreen tests, the answer is null, and so are the calls built
  // on it.
  if (!Xcb() || QGuiApplication::platformName() != "xcb") return nullptr;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

std::string ToolkitDisplay() {
  // Empty when there is no X connection, or when libX11's XDisplayString cannot be found.
  if (!ToolkitConnection()) return "";
  // The toolkit opens the display through the X library too, which keeps its name.
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  using DisplayString = char* (*)(Display*);
  static const auto displayString = reinterpret_cast<DisplayString>(QLibrary::resolve("X11", 6, "XDisplayString"));
  const char* name = x11->display() && displayString ? displayString(x11->display()) : nullptr;
  return name ? name : "";
}

// Takes the first screen the setup lists; unlike its neighbours it checks nothing, so callers must
// already hold a live connection.
xcb_window_t RootOf(xcb_connection_t* connection) { return Xcb()->roots(Xcb()->setup(connection)).data->root; }

xcb_atom_t AtomOf(xcb_connection_t* connection, const char* name) {
  if (!connection) return XCB_ATOM_NONE;
  xcb_intern_atom_reply_t* reply = Xcb()->internAtomReply(
      connection, Xcb()->internAtom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  // Replies are freed with std::free, as the library allocates them.
  if (!reply) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_window_t XWindowOf(QWidget* window) {
  if (!window || !ToolkitConnection() || !window->window()->windowHandle()) return 0;
  return static_cast<xcb_window_t>(window->window()->winId());
}

namespace {
// The first 32-bit value of a property; none when it is not set or of another type.
std::optional<uint32_t> FirstValue(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_atom_t type) {
  const xcb_atom_t property = AtomOf(c, name);
  if (!property) return std::nullopt;
  xcb_get_property_reply_t* reply =
      Xcb()->getPropertyReply(c, Xcb()->getProperty(c, 0, window, property, type, 0, 1), nullptr);
  std::optional<uint32_t> value;
  // A property of another type comes back with its own type and no value, so the type check keeps
  // such a property out.
  if (reply && reply->format == 32 && reply->type == type && reply->value_len >= 1)
    std::memcpy(&value.emplace(), Xcb()->propertyValue(reply), sizeof(uint32_t));
  // `reply` may be null here; std::free of null does nothing.
  std::free(reply);
  return value;
}
}  // namespace

bool HiddenByWindowManager(xcb_window_t window) {
  xcb_connection_t* c = ToolkitConnection();
  if (!c || !window) return false;
  // The window manager sets the window's state as it takes the window on and as it hides
  // it: iconic for a minimised window and one on another workspace. A shown desktop
  // leaves some window managers' windows in the normal state, unmapped all the same.
  constexpr uint32_t kNormal = 1, kIconic = 3;
  // A state of 3 means hidden at once; 1 means hidden only while the desktop is shown; 0, another
  // value or no property means not hidden.
  const std::optional<uint32_t> state = FirstValue(c, window, "WM_STATE", AtomOf(c, "WM_STATE"));
  if (!state || (*state != kNormal && *state != kIconic)) return false;
  return *state == kIconic || DesktopShown();
}

xcb_window_t WindowWithKeyboard() {
  xcb_connection_t* c = ToolkitConnection();
  if (!c) return 0;
  // Gives 0 when the root names no active window.
  return FirstValue(c, RootOf(c), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW).value_or(0);
}

bool DesktopShown() {
  xcb_connection_t* c = ToolkitConnection();
  if (!c) return false;
  const std::optional<uint32_t> shown = FirstValue(c, RootOf(c), "_NET_SHOWING_DESKTOP", XCB_ATOM_CARDINAL);
  // Only the value 1 counts as shown; an absent property counts as not shown.
  return shown && *shown == 1;
}

}  // namespace fw::qt
