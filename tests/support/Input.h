#pragma once
// Sends a user's clicks and keys to the real widgets behind fw controls and windows,
// so that tests go through the same event paths as a person at the keyboard.
#include <string>

namespace fw {
class Control;
class Window;
}  // namespace fw

namespace zelvotest {

enum Modifier { NoMod = 0, Shift = 1, Ctrl = 2, Alt = 4, Meta = 8 };

// Points are in the control's own coordinates; the event goes to the child widget
// under the point (a scroll area's viewport, say).
void Click(fw::Control& control, int x, int y, int modifiers = NoMod);
void DoubleClick(fw::Control& control, int x, int y, int modifiers = NoMod);
void RightClick(fw::Control& control, int x, int y);
// A right press alone: what the widget sees when a contextual menu it opens takes the release.
void RightPress(fw::Control& control, int x, int y);
void Press(fw::Control& control, int x, int y, int modifiers = NoMod);
void Move(fw::Control& control, int x, int y, bool buttonDown);
void Release(fw::Control& control, int x, int y, int modifiers = NoMod);

// A key by name ("Return", "Tab", "Escape", "Left", "Right", "Up", "Down", "Home",
// "End", "PageUp", "PageDown", "Backspace", "Delete", "F1".., or one character) sent to
// the widget that has the focus in the control's window, or to the control itself.
void Key(fw::Control& control, const std::string& key, int modifiers = NoMod);
void Key(fw::Window& window, const std::string& key, int modifiers = NoMod);
// Types text as committed input (an input method's result included).
void Type(fw::Control& control, const std::string& utf8);
void Type(fw::Window& window, const std::string& utf8);
// An input method's composition as it stands before it is committed (the reading being
// typed); an empty text ends the composition without committing anything.
void Compose(fw::Window& window, const std::string& utf8);

// Whether the window's own menu bar shows the item with this caption (found in any
// submenu of the top menu with that caption) as one a user can choose.
bool MenuShowsEnabled(fw::Window& window, const std::string& menu, const std::string& caption);

// Lets queued events and timers run.
void ProcessEvents(int milliseconds = 0);
// Deletes now the widgets of closed windows, which otherwise wait for the event loop.
void FlushDeletedWidgets();
// Presses a key in the next real modal dialog once it is on screen (for tests that run a
// dialog for real rather than through the answerer); true once it was pressed.
void PressInNextRealDialog(const std::string& key, bool* pressed);

// Saves what the window shows as PNG; false when it has no widget.
bool Grab(fw::Window& window, const std::string& pngPath);
// Where a point of a control lies in the window's grab (which holds the menu bar).
void PointInGrab(fw::Control& control, int& x, int& y);
// The colour of a pixel of a PNG file as red × 65536 + green × 256 + blue; -1 outside.
int PixelOfPng(const std::string& pngPath, int x, int y);
// Whether a text drawn in the control's font fits on one line of the control's width.
bool FitsOnOneLine(fw::Control& control, const std::string& text);

}  // namespace zelvotest
