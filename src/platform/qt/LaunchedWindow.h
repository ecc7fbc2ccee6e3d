#pragma once
// Private to the platform layer: where a window shown for a launch comes up (see
// Launch.h), by one rule of the launch's time and the user's last key or click here.
#include <cstdint>
#include <memory>
#include <optional>

class QWidget;

namespace fw {
class Launch;
}

namespace fw::qt {

enum class LaunchPlace { Front, Behind };

// A launch the user typed past (pressed a key or a button in the program after they
// launched it) stands behind; any other comes to the front. The times are the display
// server's, whose clock wraps round every 49.7 days; 0 is none: no input yet, or no
// time known for the launch, puts nothing behind. `now`, the clock as the launch is
// placed, tells how old each time is, right across the wrap; 0 when unknown.
LaunchPlace PlaceLaunch(uint32_t launchTime, uint32_t lastInput, uint32_t now);

// Shows the top-level window for the launch and gives it the launch's start-up id. A
// window already on screen is placed at once; any other comes up without the keyboard
// and is placed once the window manager has mapped it, by all the user typed until then.
// Behind: just below the window typed in, above every other, asking for attention; that
// window keeps the keyboard. Front: the window manager is asked for the keyboard as of
// the launch's time, and gives it by its own rules. Returns where the window stands now,
// behind until placed. The window keeps the launch, and any other launch that asked for
// it meanwhile, until it is placed: a launch's end tells its launcher it is done.
// Nothing where the program does not run on an X server.
std::optional<LaunchPlace> ShowLaunched(QWidget* window, const std::shared_ptr<Launch>& launch);

}  // namespace fw::qt
