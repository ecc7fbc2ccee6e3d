#pragma once
// Private to the platform layer: what the desktop's rules for new windows need of the X
// server, through the X library Qt already uses (see XKeys.h). Every call does nothing,
// or answers 0, where no X server is asked (another platform, tests offscreen).
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace fw::qt {

// The X server's clock now: a property changed on a window of a connection of our own,
// whose notice carries the server's time.
uint32_t ServerTime();

// From this call on, the program keeps the server's time of the latest key or button
// the user pressed at one of its windows, as the server reported it: a key held back
// for the input method counts from the moment it came in. Install it after every other
// filter of X events, so that it sees them first. Safe to call many times.
void WatchUserInput();
// That time; 0 before any. `then` runs at each such key or button from now on, with its
// time and the window it went to (the latest `then` only).
uint32_t LastUserInput();
void OnUserInput(std::function<void(uint32_t time, uint32_t window)> then);

// Whether X time `a` comes after `b` on the server's clock, which wraps round.
inline bool After(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// The launch time a start-up id carries after its "_TIME", as launchers write it; 0
// when it has none.
uint32_t TimeOfStartupId(const std::string& id);

// Tells the window manager which launch the window answers, before it is mapped.
void SetStartupId(QWidget* window, const std::string& id);

// Ends the launcher's start-up sequence of this id: its busy feedback stops.
void EndStartup(const std::string& id);

// Marks a window not yet mapped by the window manager as one not to be given the
// keyboard when it is: its user time becomes 0, as the window manager reads it.
void KeepFromKeyboard(QWidget* window);

// The window's id on the X server, by which StandBelow names it; 0 where none.
uint32_t XWindowOf(QWidget* window);
// Asks the window manager to stack `window` just below the window `above`.
void StandBelow(QWidget* window, uint32_t above);

}  // namespace fw::qt
