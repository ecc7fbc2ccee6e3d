#pragma once
// Private to the platform layer: the desktop's start-up notification over the X server.
// A launcher gives the program an id (DESKTOP_STARTUP_ID) and shows busy feedback until
// the program says the launch is done; the window shown for the launch carries the id,
// by which the window manager learns when the user launched. Every call does nothing,
// or answers 0, where no X server is asked.
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace fw::qt {

// The launch time a start-up id carries after its "_TIME", as launchers write it; 0
// when it has none.
uint32_t TimeOfStartupId(const std::string& id);

// The message that ends the sequence of `id`, as it goes to the root window: pieces of
// 20 bytes, the first sent as the message's beginning, the rest as its continuation.
// The id goes byte for byte, in double quotes with `"` and `\` escaped where it holds
// white space, a quote or a backslash; the message ends with a NUL, and NULs fill the
// last piece.
std::vector<std::string> StartupEndPieces(const std::string& id);

// Tells the window manager which launch the window answers, before it is mapped.
void SetStartupId(QWidget* window, const std::string& id);

// The next top-level window the program shows answers the launch of `id`, as the
// toolkit's own handling of the id gave it the program's first window.
void SetStartupIdOfNextWindow(const std::string& id);

// Ends the launcher's start-up sequence of this id: its busy feedback stops. A window
// carrying the id that is shown but not yet mapped is waited for: the window manager
// looks the sequence up as it maps the window.
void EndStartup(const std::string& id);

// Ends at once every sequence still waiting for its windows: the program ends, and they
// will never be mapped.
void EndWaitingStartups();

}  // namespace fw::qt
