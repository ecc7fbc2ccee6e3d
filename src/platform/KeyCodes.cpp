#include "platform/KeyCodes.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <unordered_map>

#include "platform/Window.h"
#include "platform/qt/KeysBeforeInputMethod.h"
#include "platform/qt/Peers.h"
#include "platform/qt/UserInput.h"

namespace fw {

namespace {

// Keys of the main block, by their place on a US keyboard. Shifted punctuation maps
// to the key that types it, since Qt reports the produced symbol.
const std::unordered_map<int32_t, int32_t>& MainKeys() {
  static const std::unordered_map<int32_t, int32_t> table = {
      {Qt::Key_A, 0},   {Qt::Key_S, 1},   {Qt::Key_D, 2},   {Qt::Key_F, 3},
      {Qt::Key_H, 4},   {Qt::Key_G, 5},   {Qt::Key_Z, 6},   {Qt::Key_X, 7},
      {Qt::Key_C, 8},   {Qt::Key_V, 9},   {Qt::Key_B, 11},  {Qt::Key_Q, 12},
      {Qt::Key_W, 13},  {Qt::Key_E, 14},  {Qt::Key_R, 15},  {Qt::Key_Y, 16},
      {Qt::Key_T, 17},  {Qt::Key_1, 18},  {Qt::Key_2, 19},  {Qt::Key_3, 20},
      {Qt::Key_4, 21},  {Qt::Key_6, 22},  {Qt::Key_5, 23},  {Qt::Key_Equal, 24},
      {Qt::Key_9, 25},  {Qt::Key_7, 26},  {Qt::Key_Minus, 27}, {Qt::Key_8, 28},
      {Qt::Key_0, 29},  {Qt::Key_BracketRight, 30}, {Qt::Key_O, 31}, {Qt::Key_U, 32},
      {Qt::Key_BracketLeft, 33}, {Qt::Key_I, 34}, {Qt::Key_P, 35}, {Qt::Key_Return, 36},
      {Qt::Key_L, 37},  {Qt::Key_J, 38},  {Qt::Key_Apostrophe, 39}, {Qt::Key_K, 40},
      {Qt::Key_Semicolon, 41}, {Qt::Key_Backslash, 42}, {Qt::Key_Comma, 43},
      {Qt::Key_Slash, 44}, {Qt::Key_N, 45}, {Qt::Key_M, 46}, {Qt::Key_Period, 47},
      {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48}, {Qt::Key_Space, 49},
      {Qt::Key_QuoteLeft, 50}, {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53},
      // Shifted symbols of the US layout.
      {Qt::Key_Exclam, 18}, {Qt::Key_At, 19}, {Qt::Key_NumberSign, 20},
      {Qt::Key_Dollar, 21}, {Qt::Key_Percent, 23}, {Qt::Key_AsciiCircum, 22},
      {Qt::Key_Ampersand, 26}, {Qt::Key_Asterisk, 28}, {Qt::Key_ParenLeft, 25},
      {Qt::Key_ParenRight, 29}, {Qt::Key_Underscore, 27}, {Qt::Key_Plus, 24},
      {Qt::Key_BraceLeft, 33}, {Qt::Key_BraceRight, 30}, {Qt::Key_Bar, 42},
      {Qt::Key_Colon, 41}, {Qt::Key_QuoteDbl, 39}, {Qt::Key_Less, 43},
      {Qt::Key_Greater, 47}, {Qt::Key_Question, 44}, {Qt::Key_AsciiTilde, 50},
      // Japanese keyboard keys.
      {Qt::Key_yen, 93}, {Qt::Key_Eisu_toggle, 102}, {Qt::Key_Kana_Lock, 104},
      {Qt::Key_Hiragana_Katakana, 104},
      // Function and editing keys.
      {Qt::Key_Enter, 76}, {Qt::Key_Help, 114}, {Qt::Key_Insert, 114},
      {Qt::Key_Home, 115}, {Qt::Key_PageUp, 116}, {Qt::Key_Delete, 117},
      {Qt::Key_End, 119}, {Qt::Key_PageDown, 121}, {Qt::Key_Left, 123},
      {Qt::Key_Right, 124}, {Qt::Key_Down, 125}, {Qt::Key_Up, 126},
      {Qt::Key_F1, 122}, {Qt::Key_F2, 120}, {Qt::Key_F3, 99},  {Qt::Key_F4, 118},
      {Qt::Key_F5, 96},  {Qt::Key_F6, 97},  {Qt::Key_F7, 98},  {Qt::Key_F8, 100},
      {Qt::Key_F9, 101}, {Qt::Key_F10, 109}, {Qt::Key_F11, 103}, {Qt::Key_F12, 111},
      {Qt::Key_F13, 105}, {Qt::Key_F14, 107}, {Qt::Key_F15, 113}, {Qt::Key_F16, 106},
      {Qt::Key_F17, 64}, {Qt::Key_F18, 79}, {Qt::Key_F19, 80}, {Qt::Key_F20, 90},
  };
  return table;
}

// The numeric keypad, where Qt reports the same keys as the main block.
const std::unordered_map<int32_t, int32_t>& PadKeys() {
  static const std::unordered_map<int32_t, int32_t> table = {
      {Qt::Key_Period, 65}, {Qt::Key_Comma, 95}, {Qt::Key_Asterisk, 67},
      {Qt::Key_Plus, 69},   {Qt::Key_Clear, 71}, {Qt::Key_Slash, 75},
      {Qt::Key_Enter, 76},  {Qt::Key_Minus, 78}, {Qt::Key_Equal, 81},
      {Qt::Key_0, 82}, {Qt::Key_1, 83}, {Qt::Key_2, 84}, {Qt::Key_3, 85},
      {Qt::Key_4, 86}, {Qt::Key_5, 87}, {Qt::Key_6, 88}, {Qt::Key_7, 89},
      {Qt::Key_8, 91}, {Qt::Key_9, 92},
  };
  return table;
}

struct State {
  Qt::KeyboardModifiers modifiers;
  int32_t chord = -1;
  bool composing = false;
  bool compositionBegins = false;
  bool contextual = false;
  // The keys down now, by the key that sent them (its scan code where the platform
  // gives one), holding their virtual key codes: a release must find its press even
  // when Shift changed the symbol in between.
  std::map<uint64_t, int32_t> down;
  // The key of the press handled last, by the same identity.
  uint64_t pressed = 0;
  // An input method's commit stands for the Return that ended the conversion, until
  // the next key arrives.
  bool committedReturn = false;
  const Window* holder = nullptr;
  bool releaseWhenUp = false;
  Keyboard::KeyStateHook hook;
};

State& TheState() {
  static State state;
  return state;
}

Qt::KeyboardModifier ModifierOfKey(int key) {
  switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: return Qt::MetaModifier;
    default: return Qt::NoModifier;
  }
}

// Identities from here on are of keys without a scan code (made by the toolkit, not the
// keyboard): the X server knows nothing of them.
constexpr uint64_t kNoScanCode = uint64_t{1} << 32;

uint64_t KeyIdentity(const QKeyEvent* e, int32_t vk) {
  return e->nativeScanCode() ? e->nativeScanCode() : kNoScanCode + static_cast<uint32_t>(vk);
}

// Whether the event is bound for a widget of the window that holds the keyboard.
bool ForHolder(const State& s, QObject* watched) {
  if (!s.holder || !s.holder->Peer()) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget && widget->window() == s.holder->Peer();
}

void KeyDown(State& s, QKeyEvent* e) {
  Qt::KeyboardModifiers mods = e->modifiers();
  if (Qt::KeyboardModifier m = ModifierOfKey(e->key()); m != Qt::NoModifier) mods |= m;
  // Qt reports Shift+Tab as Backtab, sometimes without the Shift bit.
  if (e->key() == Qt::Key_Backtab) mods |= Qt::ShiftModifier;
  s.modifiers = mods;
  s.committedReturn = false;
  s.compositionBegins = false;
  s.chord = ChordCode(e->key(), static_cast<int32_t>(mods.toInt()));
  const int32_t vk = MacVirtualKey(e->key(), mods & Qt::KeypadModifier);
  if (vk >= 0) s.down[s.pressed = KeyIdentity(e, vk)] = vk;
}

void KeyUp(State& s, QKeyEvent* e) {
  Qt::KeyboardModifiers mods = e->modifiers();
  if (Qt::KeyboardModifier m = ModifierOfKey(e->key()); m != Qt::NoModifier) mods &= ~m;
  s.modifiers = mods;
  s.committedReturn = false;
  if (e->isAutoRepeat()) return;
  s.chord = -1;
  const int32_t vk = MacVirtualKey(e->key(), e->modifiers() & Qt::KeypadModifier);
  if (s.down.erase(KeyIdentity(e, vk)) == 0 && vk >= 0) {
    for (auto it = s.down.begin(); it != s.down.end(); ++it)
      if (it->second == vk) {
        s.down.erase(it);
        break;
      }
  }
}

void EndHoldingWhenUp(State& s) {
  if (s.releaseWhenUp && s.down.empty()) {
    s.holder = nullptr;
    s.releaseWhenUp = false;
  }
}

void ForgetKeysDown(State& s) {
  s.chord = -1;
  s.down.clear();
  EndHoldingWhenUp(s);
}

class InputTracker : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    State& s = TheState();
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        // A key event is offered to each widget up the chain; taking it again changes nothing.
        if (event->type() == QEvent::KeyPress) KeyDown(s, e);
        else KeyUp(s, e);
        // The release that lets go of the last key is still the holder's; it may as
        // well reach another window, a message shown over the holder.
        const bool held = ForHolder(s, watched);
        EndHoldingWhenUp(s);
        if (held) return true;
        break;
      }
      case QEvent::ShortcutOverride: {
        // A chord let past the input method (see KeysBeforeInputMethod.h) can come in
        // ahead of the presses of its modifiers, which are still on their way through the
        // input method: the chord's own modifiers are the ones held as its item runs.
        auto* e = static_cast<QKeyEvent*>(event);
        s.modifiers = e->modifiers() | ModifierOfKey(e->key());
        if (ForHolder(s, watched)) {
          event->accept();
          return true;
        }
        break;
      }
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        s.modifiers = e->modifiers();
        s.contextual = e->button() == Qt::RightButton;
        break;
      }
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        s.modifiers = static_cast<QMouseEvent*>(event)->modifiers();
        break;
      case QEvent::InputMethod: {
        // The input method keeps the keys of a composition. Its commit stands for the
        // Return that ends a conversion; a commit without a composition (a character
        // the method passes straight on) counts as a key typed as it is.
        auto* e = static_cast<QInputMethodEvent*>(event);
        const bool wasComposing = s.composing;
        s.composing = !e->preeditString().isEmpty();
        s.compositionBegins = s.composing && !wasComposing;
        s.committedReturn = !e->commitString().isEmpty() && wasComposing;
        s.chord = s.committedReturn ? MacVirtualKey(Qt::Key_Return) : -1;
        // The event stands for keys of its own: the press handled before it is over, so
        // a key let go since, whose release the input method has yet to hand on, is not
        // held along with the Return of a commit.
        s.pressed = 0;
        break;
      }
      case QEvent::ApplicationDeactivate:
        // Releases go to the window that has the keyboard now, so nothing held before
        // can be trusted once the program is left.
        s.modifiers = Qt::NoModifier;
        s.committedReturn = false;
        ForgetKeysDown(s);
        break;
      case QEvent::WindowActivate:
        // A window that closes as a key goes down (Escape in a dialog) takes the key's
        // release with it: the window manager hands the keyboard on, and the release
        // reaches no window of ours. A key that never came up would spoil every chord
        // read after it, so the keys held when one of our windows takes the keyboard
        // count as let go.
        ForgetKeysDown(s);
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int32_t MacVirtualKey(int32_t qtKey, bool keypad) {
  if (keypad) {
    auto it = PadKeys().find(qtKey);
    if (it != PadKeys().end()) return it->second;
  }
  auto it = MainKeys().find(qtKey);
  return it == MainKeys().end() ? -1 : it->second;
}

int32_t ChordCode(int32_t qtKey, int32_t qtModifiers) {
  int32_t vk = MacVirtualKey(qtKey, (qtModifiers & kQtKeypad) != 0);
  if (vk < 0) return -1;
  if (qtModifiers & kQtMeta) vk += kChordMeta;
  if (qtModifiers & kQtCtrl) vk += kChordCtrl;
  if (qtModifiers & kQtAlt) vk += kChordAlt;
  // Qt reports Shift+Tab as Backtab, sometimes without the Shift bit.
  if ((qtModifiers & kQtShift) || qtKey == Qt::Key_Backtab) vk += kChordShift;
  return vk;
}

bool SelectsText(int32_t chord) {
  if (chord < 0) return false;
  static const QKeySequence::StandardKey kSelecting[] = {
      QKeySequence::SelectAll,          QKeySequence::SelectNextChar,
      QKeySequence::SelectPreviousChar, QKeySequence::SelectNextWord,
      QKeySequence::SelectPreviousWord, QKeySequence::SelectStartOfLine,
      QKeySequence::SelectEndOfLine,    QKeySequence::SelectStartOfBlock,
      QKeySequence::SelectEndOfBlock,   QKeySequence::SelectStartOfDocument,
      QKeySequence::SelectEndOfDocument,
  };
  Qt::KeyboardModifiers mods;
  if (chord & kChordMeta) mods |= Qt::MetaModifier;
  if (chord & kChordCtrl) mods |= Qt::ControlModifier;
  if (chord & kChordAlt) mods |= Qt::AltModifier;
  if (chord & kChordShift) mods |= Qt::ShiftModifier;
  const int32_t vk = chord & 0xff;
  // The desktop's bindings name Qt keys; every key of the main block with this code is tried.
  for (const auto& [qtKey, code] : MainKeys()) {
    if (code != vk) continue;
    const QKeyCombination pressed(mods, static_cast<Qt::Key>(qtKey));
    for (QKeySequence::StandardKey standard : kSelecting)
      for (const QKeySequence& binding : QKeySequence::keyBindings(standard))
        if (binding.count() == 1 && binding[0] == pressed) return true;
  }
  return false;
}

namespace Keyboard {

void Track() {
  qt::PutOwnKeysBeforeInputMethod();
  // After the key filter, so that it sees each key before that may hold it back.
  qt::WatchUserInput();
  static QPointer<QObject> tracker;
  if (tracker || !QCoreApplication::instance()) return;
  tracker = new InputTracker;
  tracker->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(tracker);
}

bool AsyncShiftKey() { return TheState().modifiers & Qt::ShiftModifier; }
bool AsyncOptionKey() { return TheState().modifiers & Qt::AltModifier; }
bool AsyncControlKey() { return TheState().modifiers & Qt::ControlModifier; }
bool AsyncCommandKey() { return TheState().modifiers & Qt::MetaModifier; }
bool IsContextualClick() { return TheState().contextual; }
int32_t CurrentChord() { return TheState().chord; }
int32_t KeyScript() { return TheState().composing ? 1 : 0; }
bool CompositionBegins() { return TheState().compositionBegins; }

bool IsKeyDown(int32_t virtualKey) {
  const State& s = TheState();
  if (s.hook) return s.hook(virtualKey);
  switch (virtualKey) {
    case kVirtualCommand: return s.modifiers & Qt::MetaModifier;
    case kVirtualShift: return s.modifiers & Qt::ShiftModifier;
    case kVirtualOption: return s.modifiers & Qt::AltModifier;
    case kVirtualControl: return s.modifiers & Qt::ControlModifier;
    default: break;
  }
  if (virtualKey == MacVirtualKey(Qt::Key_Return) && s.committedReturn) return true;
  // A key whose release is still with the input method is up already, unless it is the
  // key whose press is being handled: the input method hands a press on after the key
  // may have come up.
  for (const auto& [identity, vk] : s.down)
    if (vk == virtualKey &&
        (identity == s.pressed || identity >= kNoScanCode || !qt::LetGoAtServer(static_cast<uint32_t>(identity))))
      return true;
  return false;
}

void SetKeyStateHook(KeyStateHook hook) { TheState().hook = std::move(hook); }

void HoldKeysFor(const Window* window) {
  TheState().holder = window;
  TheState().releaseWhenUp = false;
}

void ReleaseKeysWhenUp() {
  State& s = TheState();
  s.releaseWhenUp = true;
  EndHoldingWhenUp(s);
}
const Window* KeyHolder() { return TheState().holder; }

}  // namespace Keyboard

}  // namespace fw
