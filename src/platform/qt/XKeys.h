#pragma once
// Private to the platform layer: X key events as the X server reports them, read and sent
// again. The program does not link the X library: the one Qt already uses lends its
// calls.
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
  XKeys();
  uint32_t Symbol(xcb_keycode_t code, uint16_t state) const;
  static int QtKey(uint32_t symbol, Qt::KeyboardModifiers& modifiers);

  using Request = xcb_get_keyboard_mapping_cookie_t (*)(xcb_connection_t*, xcb_keycode_t, uint8_t);
  using Reply = xcb_get_keyboard_mapping_reply_t* (*)(xcb_connection_t*, xcb_get_keyboard_mapping_cookie_t,
                                                       xcb_generic_error_t**);
  using Send = xcb_void_cookie_t (*)(xcb_connection_t*, uint8_t, xcb_window_t, uint32_t, const char*);
  using InternAtom = xcb_intern_atom_cookie_t (*)(xcb_connection_t*, uint8_t, uint16_t, const char*);
  using InternAtomReply = xcb_intern_atom_reply_t* (*)(xcb_connection_t*, xcb_intern_atom_cookie_t,
                                                        xcb_generic_error_t**);
  using FlushFn = int (*)(xcb_connection_t*);
  Request request_ = nullptr;
  Reply reply_ = nullptr;
  Send send_ = nullptr;
  InternAtom internAtom_ = nullptr;
  InternAtomReply internAtomReply_ = nullptr;
  FlushFn flush_ = nullptr;
};

}  // namespace fw::qt
