#pragma once
// Private to the platform layer: X key events as the X server reports them, read and sent
// again, through the calls of the X library Qt already uses (Xcb.h).
#include <QFlags>
#include <Qt>

#include <array>

#include <xcb/xcb.h>

namespace fw::qt {

class XKeys {
 public:
  struct Key {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
  };

  static XKeys& Instance();

  // The key Qt would report for an X key press, for the keys a chord is made of: no key
  // (0) for one this reading does not name (a modifier alone, the Menu key, a letter
  // beyond Latin-1, among others), or when the X server cannot be asked. The server is
  // asked for the symbols on the key itself, each time: the keyboard's layout may have
  // changed since the last one.
  Key Of(xcb_keycode_t code, uint16_t state);

  // The X server's atom of this name; 0 when the server cannot be asked.
  uint32_t Atom(const char* name);

  // A core X event as the server sends it: 32 bytes, whatever its kind.
  using Event = std::array<char, 32>;

  // Hands an event the program received (a key, a change of the keyboard's window) to
  // it again through the X server, behind whatever the server has sent it since; it
  // comes back marked as sent (the top bit of its type). False when it could not go: no
  // X server, or the window it was for is no longer the program's. Events resent before
  // one Flush reach the server at once and come back one after the other.
  bool Resend(const Event& event, xcb_window_t window);
  void Flush();

 private:
  XKeys() = default;
  uint32_t Symbol(xcb_keycode_t code, uint16_t state) const;
  static int QtKey(uint32_t symbol, Qt::KeyboardModifiers& modifiers);
};

}  // namespace fw::qt
