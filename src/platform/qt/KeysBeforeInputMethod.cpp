#include "platform/qt/KeysBeforeInputMethod.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLibrary>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <cstdlib>
#include <unordered_map>

#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"

namespace fw::qt {

namespace {

// The key Qt would report for an X key press. The X server is asked for the symbols on
// the key itself, each time: the keyboard's layout may have changed since the last one.
// Qt keeps its own translation private, and the program does not link the X library:
// the one Qt already uses lends its calls.
class XKeys {
 public:
  struct Key {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
  };

  static XKeys& Instance() {
    static XKeys keys;
    return keys;
  }

  // Shift, Ctrl, Alt, Super and the like: keys that only change what others mean.
  bool IsModifier(xcb_keycode_t code) {
    const uint32_t symbol = Symbol(code, 0);
    return (symbol >= 0xffe1 && symbol <= 0xffee) || (symbol >= 0xfe01 && symbol <= 0xfe13);
  }

  // No key (0) when the key has no symbol Qt names, or the X server cannot be asked.
  Key Of(xcb_keycode_t code, uint16_t state) {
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

 private:
  using Request = xcb_get_keyboard_mapping_cookie_t (*)(xcb_connection_t*, xcb_keycode_t, uint8_t);
  using Reply = xcb_get_keyboard_mapping_reply_t* (*)(xcb_connection_t*, xcb_get_keyboard_mapping_cookie_t,
                                                       xcb_generic_error_t**);

  XKeys() {
    QLibrary xcb("xcb", 1);
    request_ = reinterpret_cast<Request>(xcb.resolve("xcb_get_keyboard_mapping"));
    reply_ = reinterpret_cast<Reply>(xcb.resolve("xcb_get_keyboard_mapping_reply"));
  }

  // The symbol of the key at the level its modifiers choose, in the group the state
  // names: the symbols come in pairs, unshifted and shifted, one pair a group.
  uint32_t Symbol(xcb_keycode_t code, uint16_t state) const {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !request_ || !reply_) return 0;
    xcb_get_keyboard_mapping_reply_t* mapping = reply_(connection, request_(connection, code, 1), nullptr);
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

  static int QtKey(uint32_t symbol, Qt::KeyboardModifiers& modifiers) {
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

  Request request_ = nullptr;
  Reply reply_ = nullptr;
};

// Whether the active window acts on the chord itself: a shortcut of its menus (whether
// or not the item is enabled now: the key is the program's either way, as it is with
// the input method off), or a chord the window claims.
bool ActiveWindowOwns(const XKeys::Key& pressed) {
  QWidget* active = QApplication::activeWindow();
  if (!active || !pressed.key) return false;
  const int32_t mods = static_cast<int32_t>(pressed.modifiers.toInt());
  if (auto* peer = qobject_cast<WindowPeer*>(active); peer && peer->Owner())
    if (const int32_t chord = ChordCode(pressed.key, mods); chord >= 0 && peer->Owner()->Event_OwnsChord(chord))
      return true;
  const QKeyCombination combination(pressed.modifiers & ~Qt::KeypadModifier, static_cast<Qt::Key>(pressed.key));
  for (QAction* action : active->findChildren<QAction*>())
    for (const QKeySequence& shortcut : action->shortcuts())
      if (shortcut.count() == 1 && shortcut[0] == combination) return true;
  return false;
}

// The keys handed to the input method that it has not given back yet, by scan code, in
// the order they went. A chord let past it would overtake their presses: Home then
// Ctrl+V would paste before the caret moved. The input method gives a key's events back
// in order; a press it keeps (one that begins a reading) is done with once a later
// release of its key comes back. One lost on the way (its window closed under it) is
// let go after a while.
class KeysInInputMethod {
 public:
  void Sent(uint8_t code, bool press) {
    const auto now = std::chrono::steady_clock::now();
    auto& keys = sent_[code];
    while (!keys.empty() && now - keys.front().at >= kForgetAfter) keys.pop_front();
    keys.push_back({press, now});
  }
  // A press came back: the oldest one of the key. The toolkit hands one press on as
  // more than one event (its shortcut check, then the key), all with the press's time.
  void PressBack(uint32_t code, uint64_t time) {
    if (code >= sent_.size() || (code == lastCode_ && time == lastTime_)) return;
    lastCode_ = code, lastTime_ = time;
    auto& keys = sent_[code];
    if (auto it = std::find_if(keys.begin(), keys.end(), [](const Sent_& k) { return k.press; }); it != keys.end())
      keys.erase(it);
  }
  // A release came back: everything of the key up to it has.
  void ReleaseBack(uint32_t code) {
    if (code >= sent_.size()) return;
    auto& keys = sent_[code];
    auto it = std::find_if(keys.begin(), keys.end(), [](const Sent_& k) { return !k.press; });
    keys.erase(keys.begin(), it == keys.end() ? it : it + 1);
  }
  bool AnyPress() const {
    const auto now = std::chrono::steady_clock::now();
    for (const auto& keys : sent_)
      for (const Sent_& k : keys)
        if (k.press && now - k.at < kForgetAfter) return true;
    return false;
  }

 private:
  struct Sent_ {
    bool press;
    std::chrono::steady_clock::time_point at;
  };
  static constexpr std::chrono::seconds kForgetAfter{2};
  std::array<std::deque<Sent_>, 256> sent_{};
  uint32_t lastCode_ = 0;
  uint64_t lastTime_ = 0;
};

enum : uint8_t { kUnseen, kDown, kUp };

// The keys as the X server reports them, by scan code, in the order it reports them.
std::array<uint8_t, 256>& ServerKeys() {
  static std::array<uint8_t, 256> keys{};
  return keys;
}

// Qt asks whether the widget with the keyboard takes input-method input when the focus
// moves or the widget says its answer changed, and keeps the answer; the input method is
// handed a key only while the kept answer is yes. For the press of an own chord the
// answer is no: the filter sees the press before Qt does, says so, and says yes again
// once Qt is done with that press.
class OwnKeysFirst : public QObject, public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // Whatever came before has been handled by now.
    EndPassing();
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    ServerKeys()[press->detail] = kind == XCB_KEY_PRESS ? kDown : kUp;
    // Modifiers change no text and move nothing: a chord may go before them.
    const bool modifier = XKeys::Instance().IsModifier(press->detail);
    if (kind != XCB_KEY_PRESS) {
      if (!modifier) pending_.Sent(press->detail, false);
      return false;
    }
    const bool chord = press->state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4);
    // Keys typed while composing are the composition's, and a chord waits its turn
    // behind keys the input method still has.
    if (chord && Keyboard::KeyScript() == 0 && !pending_.AnyPress() &&
        ActiveWindowOwns(XKeys::Instance().Of(press->detail, press->state))) {
      BeginPassing();
      return false;
    }
    if (!modifier) pending_.Sent(press->detail, true);
    return false;
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        pending_.PressBack(key->nativeScanCode(), key->timestamp());
        break;
      }
      case QEvent::KeyRelease:
        pending_.ReleaseBack(static_cast<QKeyEvent*>(event)->nativeScanCode());
        break;
      default:
        break;
    }
    if (passing_ && event->type() == QEvent::InputMethodQuery) {
      auto* query = static_cast<QInputMethodQueryEvent*>(event);
      // Qt asks for the hints too where the input method cannot hide text.
      if ((query->queries() & Qt::ImEnabled) && !(query->queries() & ~(Qt::ImEnabled | Qt::ImHints))) {
        query->setValue(Qt::ImEnabled, false);
        query->accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void BeginPassing() {
    passing_ = true;
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    // Should no other X event follow soon, the next turn of the event loop ends it.
    QTimer::singleShot(0, this, [this] { EndPassing(); });
  }

  void EndPassing() {
    if (!passing_) return;
    passing_ = false;
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }

  bool passing_ = false;
  KeysInInputMethod pending_;
};

}  // namespace

bool LetGoAtServer(uint32_t scanCode) { return scanCode < 256 && ServerKeys()[scanCode] == kUp; }

void PutOwnKeysBeforeInputMethod() {
  static QPointer<QObject> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (installed || !app || !qobject_cast<QGuiApplication*>(app)) return;
  auto* filter = new OwnKeysFirst;
  filter->setParent(app);
  installed = filter;
  app->installEventFilter(filter);
  app->installNativeEventFilter(filter);
}

}  // namespace fw::qt
