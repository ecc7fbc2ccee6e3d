#pragma once
// Private to the platform layer: when the user last pressed a key or a button at one of
// the program's windows, and the display server's clock, as a launch is placed by them
// (Launch.h). Every call does nothing, or answers 0, where no X server is asked.
#include <cstdint>
#include <functional>

namespace fw::qt {

// Whether X time `a` comes after `b` on the server's clock, which wraps round.
inline bool After(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// The X server's clock now, asked over a connection of the program's own to the display
// the toolkit uses.
uint32_t ServerTime();

// From this call on, the program keeps the server's time of the latest key or button
// the user pressed at one of its windows, as the server reported it: a key held back
// for the input method counts from the moment it came in. Install it after every other
// filter of X events, so that it sees them first. Safe to call many times.
void WatchUserInput();
// That time; 0 before any, and once it is older than half the server's clock can tell
// apart (some 24 days).
uint32_t LastUserInput();

// Runs `then` from the event loop once every key and button the server sent the program
// before this call has come in and been counted, though it may still wait for its turn
// behind the input method: a marker sent through the server comes back behind them.
// At once where no X server is asked, and in any case within a couple of seconds.
void AfterInputSoFar(std::function<void()> then);

}  // namespace fw::qt
