#pragma once
// Private to the platform layer: where a window shown for a launch comes up (see
// Launch.h), by one rule of the launch's time and the user's last key or click here.
#include <cstdint>
#include <functional>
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

// Shows the top-level window for the launch where PlaceLaunch puts it, and gives it the
// launch's start-up id; a window not yet on screen keeps the launch (whose end tells the
// launcher it is done) until the window manager has mapped it. Behind: shown here, just below the window typed in, asking for
// attention; that window keeps the keyboard. Front: the caller shows it as usual, but a
// window not yet on screen asks for no keyboard: the window manager gives it by the
// launch's time; and should the user type or click in another window of the program
// before the window manager maps it, it comes up behind after all and `putBehind` runs.
// Nothing where the program does not run on an X server.
std::optional<LaunchPlace> ShowLaunched(QWidget* window, const std::shared_ptr<Launch>& launch,
                                        std::function<void()> putBehind);

}  // namespace fw::qt
