#pragma once
// Runs external programs (the add-ons) with an argument vector, never through a command
// interpreter, so a path holding blanks, quotes, "$" or a newline reaches the program as
// one argument and runs nothing. A script without "#!" is handed to /bin/sh by its path,
// as a shell would have run it.
//
// Exit codes read as a shell reports them: 127 when the program is missing, 126 when it
// cannot be run, 128 plus the signal number when it was killed (a time-out or a cancel
// kills the program's whole process group).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace fw {

struct ShellResult {
  bool Started = false;    // the program was started
  int ErrorCode = 0;       // its exit code, or 126 / 127 when it could not start
  bool TimedOut = false;   // stopped because the time-out ran out
  bool Cancelled = false;  // stopped because the user cancelled the wait
  bool OutputFailed = false;  // the output file could not be made; nothing was started
  std::string Output;      // what it printed on its standard output (unless redirected)
  std::string Why;         // why it could not start or be waited for, for the user
};

class Shell {
 public:
  // The program's path first, then its arguments.
  std::vector<std::string> Arguments;
  // Standard input comes from this file; "" gives /dev/null.
  std::string InputPath;
  // Standard output goes into this new file (created exclusively, mode 0600); "" keeps
  // it in ShellResult::Output. Standard error is always read apart and dropped.
  std::string OutputPath;
  // The most bytes of standard output kept in ShellResult::Output; the rest is read and
  // dropped, so a program that floods it costs no memory.
  size_t OutputLimit = 64 * 1024;
  // Milliseconds the program may run; 0 waits as long as it takes.
  int TimeoutMs = 0;
  // When not empty, a wait longer than a moment shows an application-modal progress
  // dialog with this text and a キャンセル button.
  std::string ProgressText;

  // Runs the program and waits for it.
  ShellResult Execute() const;
  // Runs the programs side by side, at most `atOnce` at a time, and waits for them all:
  // each keeps its own time-out, so hanging programs cost the longest time-out once,
  // not one after another. No progress dialog is shown.
  static std::vector<ShellResult> ExecuteAll(const std::vector<Shell>& shells, size_t atOnce = 32);
  // Starts the program and returns at once: Started tells whether it runs. Nothing is
  // waited for later and no zombie is left; its output goes nowhere.
  ShellResult Start() const;
};

}  // namespace fw
