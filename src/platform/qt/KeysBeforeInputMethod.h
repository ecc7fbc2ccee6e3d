#pragma once
// Private to the platform layer: the program's own command chords come to it ahead of
// the input method, and keys go where and when the user typed them.
#include <cstdint>

class QWidget;

namespace fw::qt {
// Qt hands every key to the input method first, and an input method binds command
// chords of its own even while it composes nothing (anthy turns its Japanese input off
// and on with Ctrl+J and reports the key as taken). From this call on, a chord with
// Ctrl, Alt or Super that the active window acts on (a shortcut of its menus, or a chord
// its window claims) goes past the input method while no composition is under way, as
// it would with the input method off. Plain and Shift keys still go to the input method
// first: it composes with them.
//
// Every key reaches the program in the order it was typed, and goes to the window that
// had the keyboard when it was typed, however late the input method answers. This holds
// with ibus, which the toolkit asks about each key over D-Bus (the filter follows those
// calls); another input method module keeps whatever order it keeps. An input method
// that does not answer within D-Bus's time limit is passed by, as if it were off, until
// it answers a ping again; the ping goes over the toolkit's own connection to it, found
// by the name the toolkit gives that connection. A key typed at a window busy with a
// step of its own goes nowhere, the input method included. Safe to call many times.
void PutOwnKeysBeforeInputMethod();

// The window is being brought up to take the keyboard (a window shown comes to this by
// itself). When the user's own key or click brought it up and it can take the keyboard
// (it is not minimised, nor under a modal window), keys typed from now on wait until
// the window manager has handed it the keyboard, a few seconds at most, so that they go
// where the user meant them to. A window that came up by other means (a launch, a timer)
// holds no key back.
void KeysWaitFor(QWidget* window);

// Whether the X server has let go of the key with this scan code since its last press,
// whatever Qt has delivered of it so far: while the key's own press is handled, its
// release may still be with the input method or held back behind it. False for a key
// the server has not reported, and wherever its keys are not watched.
bool LetGoAtServer(uint32_t scanCode);
}  // namespace fw::qt
