#pragma once
// Private to the platform layer: the desktop's start-up notification over the X server.
// A launcher gives the program an id (DESKTOP_STARTUP_ID) and shows busy feedback until
// the program says the launch is done; the window shown for the launch carries the id,
// by which the window manager learns when the user launched. Every call does nothing,
// or answers 0, where no X server is asked.
#include <cstdint>
#include <string>

class QWidget;

namespace fw::qt {

// The launch time a start-up id carries after its "_TIME", as launchers write it; 0
// when it has none.
uint32_t TimeOfStartupId(const std::string& id);

// Tells the window manager which launch the window answers, before it is mapped.
void SetStartupId(QWidget* window, const std::string& id);

// Ends the launcher's start-up sequence of this id: its busy feedback stops.
void EndStartup(const std::string& id);

}  // namespace fw::qt
