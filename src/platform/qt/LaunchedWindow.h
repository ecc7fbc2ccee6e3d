#pragma once
// Private to the platform layer: where a window shown for a launch comes up (see
// Launch.h), by one rule of the launch's time and the user's last key or click here. The
// window manager places windows; the program gives it the times and asks.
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
// placed, tells how old each time is, right across the wrap; 0 when unknown. A launch
// time after now is another clock's: the launch is taken for one made now.
LaunchPlace PlaceLaunch(uint32_t launchTime, uint32_t lastInput, uint32_t now);

// The time a request for the keyboard is made as of: the latest of the launch's and the
// user's last key or click in the program, as a window manager refuses a request older
// than what the user did since. 0 when neither is known.
uint32_t KeyboardRequestTime(uint32_t launchTime, uint32_t lastInput);

// Shows the top-level window for the launch and gives it the launch's start-up id. A
// window on screen is placed at once; one the window manager keeps hidden (minimised, on
// another workspace, under a shown desktop) is asked for at once, and the window manager
// brings it or marks it; any other comes up without the keyboard and is placed once the
// window manager has mapped it, by all the user typed until then. Behind (typed past
// while a window of the program has the keyboard): just below the window typed in, which
// keeps the keyboard, and the window asks for attention; a minimised one is restored so.
// Front: the window manager is asked for the keyboard, and gives it by its own rules.
// Nothing of the program's is raised while another program has the keyboard. Returns
// where the window stands now, behind until placed. The window keeps the launch, and any
// other launch that asked for it meanwhile, until it is placed: a launch's end tells its
// launcher it is done. Nothing where the program does not run on an X server.
std::optional<LaunchPlace> ShowLaunched(QWidget* window, const std::shared_ptr<Launch>& launch);

// A dialog about to be shown while a launch's documents open (a message about one of
// them) is a window of that launch: it carries the launch's id, ends the launch's
// start-up sequence once on screen, and comes up without the keyboard, asking for
// attention, when the user typed past the launch, so that a key meant for another window
// does not answer it. Nothing for a dialog shown at the user's own doing.
void ShowingForALaunch(QWidget* dialog);

}  // namespace fw::qt
