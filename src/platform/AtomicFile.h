#pragma once
// Replaces a file so that a reader sees either the old contents or all of the new:
// the new bytes go to a fresh file beside the target and are renamed over it only when
// every write and the sync succeeded. A failure leaves the old file and says why.
//
// The new file keeps the old one's "user." extended attributes and creation date; the
// caller rewrites its own attributes after the commit. A file the user may not write is
// refused, not replaced. A file reached through one of several hard links becomes a
// file of its own: the old contents stay whole under the other names.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/FolderItem.h"

namespace fw {

struct FileResult {
  bool ok = true;
  int code = 0;         // errno of the step that failed
  std::string message;  // what failed and why, for the user
  explicit operator bool() const { return ok; }
  static FileResult Failure(int code, const std::string& step);
};

class AtomicFile {
 public:
  // A target that is a symbolic link is followed: the real file gets replaced and the
  // link stays.
  explicit AtomicFile(const FolderItem& target);
  ~AtomicFile();  // an uncommitted file is abandoned
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  FileResult Open();
  // After a failure every later write and the commit report that first failure.
  FileResult Write(std::string_view bytes);
  FileResult Commit();
  void Abandon();
  // For a scratch file of no use after a crash (a session's undo snapshots): the commit
  // still replaces the target whole, but does not wait for the disk. Call before Open.
  void SkipSync() { sync_ = false; }

  // The file that will be replaced, symbolic links resolved.
  const FolderItem& Target() const { return target_; }
  const std::string& TemporaryPath() const { return tempPath_; }

  // Open, one write, commit.
  static FileResult WriteFile(const FolderItem& target, std::string_view bytes);

 private:
  FileResult Remember(FileResult result);

  FolderItem target_;
  std::string tempPath_;
  int fd_ = -1;
  bool committed_ = false;
  static constexpr uint64_t kWriteBehind = uint64_t{8} << 20;
  uint64_t written_ = 0, flushed_ = 0;
  bool sync_ = true;
  FileResult failure_;
};

}  // namespace fw
