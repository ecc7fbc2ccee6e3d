#pragma once
// Runs of programs on this system. A process id alone does not name a run: the system
// hands it to a later process once the first has ended. With the moment the process
// started it does, for as long as the system is up.
#include <cstdint>
#include <string>

namespace fw {

struct Run {
  std::int64_t pid = 0;
  std::uint64_t start = 0;  // clock ticks after boot, as the system counts them
  friend bool operator==(const Run&, const Run&) = default;
};

Run ThisRun();
// The run a process id names now; start 0 when no process has it.
Run RunOf(std::int64_t pid);
// False once the run has ended: its id is free or names a process started later.
bool RunIsAlive(const Run& run);

// "<pid>.<start>", and back; nothing when the text is not one.
std::string RunName(const Run& run);
bool ParseRunName(const std::string& text, Run& run);

}  // namespace fw
