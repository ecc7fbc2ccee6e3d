#pragma once
// Private to the platform layer: the calls of the X library that Qt already loaded,
// looked up once, and Qt's own connection to the X server. The program does not link
// the X library itself. Where no X server is asked (another platform, tests offscreen)
// there is no connection and every user does nothing.
#include <string>

#include <xcb/xcb.h>

class QWidget;

namespace fw::qt {

struct XcbCalls {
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
  decltype(&xcb_poll_for_event) pollForEvent = nullptr;
  decltype(&xcb_get_file_descriptor) fileDescriptor = nullptr;
  decltype(&xcb_flush) flush = nullptr;
  decltype(&xcb_query_extension) queryExtension = nullptr;
  decltype(&xcb_query_extension_reply) queryExtensionReply = nullptr;
  decltype(&xcb_get_keyboard_mapping) keyboardMapping = nullptr;
  decltype(&xcb_get_keyboard_mapping_reply) keyboardMappingReply = nullptr;
};

// The calls; null when the library lacks one of them.
const XcbCalls* Xcb();

// Qt's own connection: requests on it reach the server in order with the toolkit's, so
// a property set here is there before the toolkit maps the window. Null where the
// program does not run on an X server.
xcb_connection_t* ToolkitConnection();

// The name of the display the toolkit connected to (its -display option or
// QT_QPA_PLATFORM's, else DISPLAY), for a connection of the program's own; "" when it
// cannot be told.
std::string ToolkitDisplay();

xcb_window_t RootOf(xcb_connection_t* connection);
// The server's atom of this name; none (0) when it cannot be asked.
xcb_atom_t AtomOf(xcb_connection_t* connection, const char* name);

// A top-level window's id on the X server; 0 where it has none.
xcb_window_t XWindowOf(QWidget* window);

// Whether the window manager keeps the window off the screen though the program shows
// it: minimised, on another workspace, or under a shown desktop. A window it has yet to
// take on (shown a moment ago) is not hidden: it is on its way.
bool HiddenByWindowManager(xcb_window_t window);
// Whether the desktop is shown (the panel's button): every window is off the screen.
bool DesktopShown();
// The window the window manager says has the keyboard (_NET_ACTIVE_WINDOW); 0 for none.
xcb_window_t WindowWithKeyboard();

}  // namespace fw::qt
