#pragma once
// The program is settled when nothing is under way beneath its event loop: no dialog
// runs (a dialog runs the event loop inside the code that showed it, which waits for
// the answer), no other step that waits for the user does (fw::Modal::Scope), and no
// event loop runs nested in the program's own (a context menu, a drag). While the
// program is not settled, other windows' commands, launches and a quit still come, and
// what they do must not take from the waiting code what it still holds (a window, a
// menu, a timer) nor put something over the dialog the user is answering.
#include <functional>

namespace fw {

bool Settled();

// Runs the step from the event loop once the program is settled, in the order asked
// for; never from inside this call.
void WhenSettled(std::function<void()> step);

// Platform internals: a step that kept the program from settling has ended.
void SettleCheck();

}  // namespace fw
