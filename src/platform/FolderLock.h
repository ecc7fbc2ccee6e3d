#pragma once
// A lock that a process holds on a folder of its own for as long as it uses the folder.
// The system lets it go with the process however that ends, killed too, so another
// process can tell a folder still in use from one that was left behind.
#include "platform/FolderItem.h"

namespace fw {

class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { Release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on the folder (a link is not followed); false where it cannot: the
  // folder is gone, another holds it, or its file system keeps no locks.
  bool Take(const FolderItem& folder);
  void Release();

  // Whether a live process holds the lock on the folder; false for anything else,
  // a link or a file at that name included.
  static bool IsHeld(const FolderItem& folder);

 private:
  int fd_ = -1;
};

}  // namespace fw
