/*
 * Deletes leftover undo folders from the temporary folder: only names that begin with the fixed
 * start, then a run name that parses and a '-', are looked at, and a folder goes only when its run
 * has ended and no live window holds it.
 */
#include "history/UndoLeftovers.h"

#include "history/UndoFolder.h"
#include "platform/FolderItem.h"
#include "platform/Runs.h"
#include "platform/SpecialFolder.h"

namespace {
constexpr const char* kUndoFolderStart = "zelvo-";
}  // namespace

std::string UndoFolderPrefix() { return kUndoFolderStart + fw::RunName(fw::ThisRun()) + "-"; }

int RemoveEndedRunsUndoFolders() {
  const std::string start = kUndoFolderStart;
  int removed = 0;
  for (const fw::FolderItem& item : fw::SpecialFolder::Temporary().Items()) {
    const std::string name = item.Name();
    if (name.rfind(start, 0) != 0) continue;
    // The run name is the text between the start and the next '-', as UndoFolderPrefix writes it.
    const size_t end = name.find('-', start.size());
    fw::Run run;
    if (end == std::string::npos || !fw::ParseRunName(name.substr(start.size(), end - start.size()), run))
      continue;
    if (!fw::IsOwnFolder(item) || !fw::RunHasEnded(run) || UndoFolder::Held(item)) continue;
    if (fw::DeleteTree(item)) ++removed;
  }
  return removed;
}
