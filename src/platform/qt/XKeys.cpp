#include "platform/qt/XKeys.h"

#include <QChar>
#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/qt/Xcb.h"

namespace fw::qt {

XKeys& XKeys::Instance() {
  static XKeys keys;
  return keys;
}

uint32_t XKeys::Atom(const char* name) { return AtomOf(ToolkitConnection(), name); }

XKeys::Key XKeys::Of(xcb_keycode_t code, uint16_t state) {
  Key out;
  if (state & XCB_MOD_MASK_SHIFT) out.modifiers |= Qt::ShiftModifier;
  if (state & XCB_MOD_MASK_CONTROL) out.modifiers |= Qt::ControlModifier;
  if (state & XCB_MOD_MASK_1) out.modifiers |= Qt::AltModifier;
  if (state & XCB_MOD_MASK_4) out.modifiers |= Qt::MetaModifier;
  const uint32_t symbol = Symbol(code, state);
  if (!symbol) return out;
  out.key = QtKey(symbol, out.modifiers);
  return out;
}

bool XKeys::Resend(const Event& event, xcb_window_t window) {
  xcb_connection_t* connection = ToolkitConnection();
  if (!connection) return false;
  // Sent to a window the program has since destroyed, it would never come back.
  bool ours = false;
  for (QWindow* top : QGuiApplication::allWindows())
    if (top->handle() && top->winId() == window) ours = true;
  if (!ours) return false;
  Event copy = event;
  copy[0] = static_cast<char>(copy[0] & 0x7f);
  // No event mask: the server hands it to the client that made the window, this one.
  Xcb()->sendEvent(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, copy.data());
  return true;
}

void XKeys::Flush() {
  if (xcb_connection_t* connection = ToolkitConnection()) Xcb()->flush(connection);
}

// The symbol of the key at the level its modifiers choose, in the group the state
// names: the symbols come in pairs, unshifted and shifted, one pair a group.
uint32_t XKeys::Symbol(xcb_keycode_t code, uint16_t state) const {
  xcb_connection_t* connection = ToolkitConnection();
  if (!connection) return 0;
  xcb_get_keyboard_mapping_reply_t* mapping =
      Xcb()->keyboardMappingReply(connection, Xcb()->keyboardMapping(connection, code, 1), nullptr);
  if (!mapping) return 0;
  const auto* symbols = reinterpret_cast<const uint32_t*>(mapping + 1);
  const int count = mapping->keysyms_per_keycode;
  auto at = [&](int i) { return i < count && i < static_cast<int>(mapping->length) ? symbols[i] : 0u; };
  int pair = 2 * ((state >> 13) & 3);
  if (!at(pair) && !at(pair + 1)) pair = 0;
  // Num Lock turns the keypad's second level on, and Shift back off.
  const bool numeric = (state & XCB_MOD_MASK_2) && at(pair + 1) >= 0xffaa && at(pair + 1) <= 0xffb9;
  const bool second = ((state & XCB_MOD_MASK_SHIFT) != 0) != numeric;
  uint32_t symbol = second && at(pair + 1) ? at(pair + 1) : at(pair);
  std::free(mapping);
  return symbol;
}

int XKeys::QtKey(uint32_t symbol, Qt::KeyboardModifiers& modifiers) {
  // Latin-1 characters name their key by their capital, as Qt names them.
  if ((symbol >= 0x20 && symbol <= 0x7e) || (symbol >= 0xa0 && symbol <= 0xff))
    return QChar(static_cast<char16_t>(symbol)).toUpper().unicode();
  if (symbol >= 0xffbe && symbol <= 0xffe0) return Qt::Key_F1 + static_cast<int>(symbol - 0xffbe);
  if (symbol >= 0xffb0 && symbol <= 0xffb9) {
    modifiers |= Qt::KeypadModifier;
    return Qt::Key_0 + static_cast<int>(symbol - 0xffb0);
  }
  static const std::unordered_map<uint32_t, int> keys = {
      {0xff08, Qt::Key_Backspace}, {0xff09, Qt::Key_Tab},      {0xfe20, Qt::Key_Backtab},
      {0xff0d, Qt::Key_Return},    {0xff1b, Qt::Key_Escape},   {0xffff, Qt::Key_Delete},
      {0xff50, Qt::Key_Home},      {0xff51, Qt::Key_Left},     {0xff52, Qt::Key_Up},
      {0xff53, Qt::Key_Right},     {0xff54, Qt::Key_Down},     {0xff55, Qt::Key_PageUp},
      {0xff56, Qt::Key_PageDown},  {0xff57, Qt::Key_End},      {0xff63, Qt::Key_Insert},
      {0xff6a, Qt::Key_Help},      {0xff30, Qt::Key_Eisu_toggle}, {0xff27, Qt::Key_Hiragana_Katakana},
      {0xff2d, Qt::Key_Kana_Lock},
  };
  static const std::unordered_map<uint32_t, int> keypad = {
      {0xff8d, Qt::Key_Enter},   {0xffaa, Qt::Key_Asterisk}, {0xffab, Qt::Key_Plus},
      {0xffac, Qt::Key_Comma},   {0xffad, Qt::Key_Minus},    {0xffae, Qt::Key_Period},
      {0xffaf, Qt::Key_Slash},   {0xffbd, Qt::Key_Equal},    {0xff95, Qt::Key_Home},
      {0xff96, Qt::Key_Left},    {0xff97, Qt::Key_Up},       {0xff98, Qt::Key_Right},
      {0xff99, Qt::Key_Down},    {0xff9a, Qt::Key_PageUp},   {0xff9b, Qt::Key_PageDown},
      {0xff9c, Qt::Key_End},     {0xff9d, Qt::Key_Clear},    {0xff9e, Qt::Key_Insert},
      {0xff9f, Qt::Key_Delete},  {0xff80, Qt::Key_Space},
  };
  if (auto it = keys.find(symbol); it != keys.end()) return it->second;
  if (auto it = keypad.find(symbol); it != keypad.end()) {
    modifiers |= Qt::KeypadModifier;
    return it->second;
  }
  return 0;
}

}  // namespace fw::qt
