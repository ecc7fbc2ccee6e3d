#pragma once
// The undo folders that runs of the program leave behind when they are killed or crash.
// Each folder's name begins with the run that made it, so a later run can tell the
// folders of ended runs from those of runs still going, its own and others'.
#include <string>

// What the names of this run's undo folders begin with: "zelvo-<run name>-".
std::string UndoFolderPrefix();

// Removes from the temporary folder the user's undo folders whose run has ended.
// Folders of live runs, of runs that cannot be looked at, of other users, those a live
// window still holds whatever its run reads as, and anything named otherwise stay.
// Returns how many went.
int RemoveEndedRunsUndoFolders();
