#pragma once
// Runs of programs on this system. A process id alone does not name a run: the system
// hands it to a later process once the first has ended. With the moment the process
// started it does, for as long as the system is up, within the set of ids it belongs
// to (a container may have its own, while sharing the temporary folder).
#include <cstdint>
#include <string>

namespace fw {

struct Run {
  std::uint64_t space = 0;  // the process id namespace, as the system numbers it
  std::int64_t pid = 0;
  std::uint64_t start = 0;  // clock ticks after boot, as the system counts them
  friend bool operator==(const Run&, const Run&) = default;
};

Run ThisRun();
// The run a process id of this run's namespace names now; start 0 when no process
// has it, or only one that has ended and waits for its parent.
Run RunOf(std::int64_t pid);
// True only when the run is known to have ended: its id is free or names a process
// started later. A run of another namespace cannot be looked at and counts as going.
bool RunHasEnded(const Run& run);

// "<space>.<pid>.<start>", and back; false when the text is not one.
std::string RunName(const Run& run);
bool ParseRunName(const std::string& text, Run& run);

}  // namespace fw
