#pragma once
// A folder that never answers, as one on sshfs whose network went away: the test's own
// FUSE file system, whose server takes every request to look a name up in it and never
// answers. What asks waits in the kernel where no signal reaches it, SIGKILL included,
// for as long as the server lives.
//
// It stands in a mount namespace of its own, served by a child process of the test: the
// server's end fails every request still waiting, and the namespace, the mount with it,
// goes with the last process in it, however the test ends. A process that is to see the
// folder joins the namespace between its fork and its exec (JoinInChild).
#include <sys/types.h>

#include <string>

namespace zelvotest {

class StalledFolder {
 public:
  // Mounts it at `folder`, a folder that exists and stays empty for the test.
  explicit StalledFolder(const std::string& folder);
  ~StalledFolder();
  StalledFolder(const StalledFolder&) = delete;
  StalledFolder& operator=(const StalledFolder&) = delete;

  // Why no folder stands (no FUSE here, no right to mount), in a sentence; "" when it does.
  const std::string& Unavailable() const { return unavailable_; }
  // In a child of the test between fork and exec: only system calls.
  bool JoinInChild() const;
  // Whether `name` was asked for in the folder, waiting for it a minute at most.
  bool WaitForLookup(const std::string& name);
  // The names asked for so far, one a line.
  const std::string& Lookups();
  // Ends the server: whatever waits on the folder fails now.
  void End();

 private:
  void ReadLookups(int waitMs);

  pid_t server_ = -1;
  int namespace_ = -1;
  int report_ = -1;
  std::string unavailable_;
  std::string lookups_;
};

}  // namespace zelvotest
