/*
 * Holds an exclusive, non-blocking flock on a descriptor opened on the folder until Release closes
 * it; IsHeld probes through a second descriptor of its own, whose lock attempt conflicts with any
 * holder's.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fw {

namespace {
int OpenFolder(const FolderItem& folder) {
  if (!folder.IsValid()) return -1;
  // O_NOFOLLOW and O_DIRECTORY make a link or a plain file fail to open.
  return open(folder.AbsolutePath().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}
}  // namespace

bool FolderLock::Take(const FolderItem& folder) {
  Release();
  fd_ = OpenFolder(folder);
  if (fd_ >= 0 && flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  Release();
  return false;
}

void FolderLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool FolderLock::IsHeld(const FolderItem& folder) {
  const int fd = OpenFolder(folder);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);  // a lock taken here goes with it
  return held;
}

}  // namespace fw
