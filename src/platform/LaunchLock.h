#pragma once
// Where one user's launches meet, and the lock that makes one of them the running
// program. The socket lives in a folder of the user's own (the runtime folder, or one
// made private under the temporary folder). A lock file beside it makes the choice of
// the running program one step: a launch takes it before it looks for a running
// program, and the program keeps it for its life (the kernel lets it go when the
// process ends, however it ends).
#include <string>

namespace fw {

// The socket's path where this user's launches meet; "" when there is no folder of the
// user's own to meet in, and problem then says why.
std::string DefaultLaunchSocketPath(std::string& problem);

// Whether what sits beside path was put there by this user's own processes: its folder
// is the user's, and only the user may look into it. A runtime folder need not be.
bool InPrivateFolder(const std::string& path);

class LaunchLock {
 public:
  enum class State { Held, Busy, Unusable };

  // The lock of the socket at socketPath ("" for none: the lock is then unusable).
  explicit LaunchLock(const std::string& socketPath);
  ~LaunchLock() { Release(); }
  LaunchLock(const LaunchLock&) = delete;
  LaunchLock& operator=(const LaunchLock&) = delete;

  // Takes the lock without waiting: Busy while another launch holds it, Unusable (with
  // why in problem) when what sits at its name cannot be used as the lock.
  State Take(std::string& problem);
  void Release();

 private:
  std::string path_;
  bool privateFolder_ = false;  // what sits in the folder was put there by the user's own processes
  int fd_ = -1;
};

}  // namespace fw
