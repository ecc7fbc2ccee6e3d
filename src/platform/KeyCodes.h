#pragma once
// Key chords as the program stores them: the key's Mac virtual key code in bits 0 to 7,
// plus 512 for Meta (the Command key's place), 1024 for Ctrl, 2048 for Alt (Option)
// and 4096 for Shift. Stored key assignments use these numbers, so a Linux keyboard is
// read through a table from Qt's keys to those codes.
#include <cstdint>
#include <functional>

namespace fw {

class Window;

enum : int32_t {
  kChordMeta = 512,
  kChordCtrl = 1024,
  kChordAlt = 2048,
  kChordShift = 4096,
};

// Virtual key codes of the modifier keys, as a keyboard map numbers them.
enum : int32_t {
  kVirtualCommand = 55,  // Meta (Super)
  kVirtualShift = 56,
  kVirtualOption = 58,   // Alt
  kVirtualControl = 59,
};

// Qt's modifier bits, passed as plain integers so callers need no Qt header.
enum : int32_t {
  kQtShift = 0x02000000,
  kQtCtrl = 0x04000000,
  kQtAlt = 0x08000000,
  kQtMeta = 0x10000000,
  kQtKeypad = 0x20000000,
};

// The virtual key code of a Qt key (Qt::Key value) with its keypad flag, or -1 for a
// key that has none, and for the modifier keys themselves.
int32_t MacVirtualKey(int32_t qtKey, bool keypad = false);

// The chord code of a key with Qt modifier bits, or -1 when the key has no code.
int32_t ChordCode(int32_t qtKey, int32_t qtModifiers);

// Whether the chord is one with which this desktop's text fields select text (Shift
// with a movement key, select all), so that an editor can leave it to the field.
bool SelectsText(int32_t chord);

// The modifiers held, kept from the input events the application receives (the mouse
// and key events carry them), so that a click handler can ask whether Shift is down.
namespace Keyboard {
// Starts following the application's input events, and lets the active window's own
// command chords past the input method while it composes nothing (see
// Window::Event_OwnsChord); safe to call many times.
void Track();
bool AsyncShiftKey();
bool AsyncOptionKey();   // Alt
bool AsyncControlKey();  // Ctrl
bool AsyncCommandKey();  // Meta
// The last press was a contextual click (the right button).
bool IsContextualClick();
// The chord of the key being pressed now, -1 when none or when it has no code.
int32_t CurrentChord();
// 0 while keys arrive as plain typing; another value while an input method composes
// text (the Roman script versus any other, as the stored rules put it).
int32_t KeyScript();
// The input-method event being handled begins a composition: none was under way before
// it, and it brings a reading.
bool CompositionBegins();

// Whether the key with this virtual key code is down now. Ordinary keys are followed
// from their presses and releases (a repeat releases nothing; leaving the program
// forgets them all); the codes of Meta, Shift, Alt and Ctrl answer from the modifiers
// of the latest input event, whichever of the two keys of each holds them.
bool IsKeyDown(int32_t virtualKey);
// Replaces the keyboard as the source of IsKeyDown; an empty hook restores it. Tests
// hold keys this way.
using KeyStateHook = std::function<bool(int32_t virtualKey)>;
void SetKeyStateHook(KeyStateHook hook);

// While a window holds the keys, key events bound for its widgets only update the
// state above: no widget sees them, so no focus moves and no button is pressed. The
// mouse keeps working. nullptr gives the keys back.
void HoldKeysFor(const Window* window);
const Window* KeyHolder();
// Ends the holding once no ordinary key is down any more (at once when none is), so
// that a chord still held, and its repeats, never reach the window's widgets.
void ReleaseKeysWhenUp();
}  // namespace Keyboard

}  // namespace fw
