#pragma once
// Private to the platform layer: deleting Qt objects only where nothing still uses them.
class QObject;

namespace fw::qt {
// Deletes the object once control is back at the top of the event loop with nothing
// under way beneath it (see Settle.h): not inside a dialog's loop, which runs while the
// code that showed the dialog (a menu's handler, a window's) is still on the stack.
void DeleteWhenSettled(QObject* object);
}  // namespace fw::qt
