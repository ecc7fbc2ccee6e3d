#pragma once
// What tells one version of a file from another without reading it: which file it is
// (its device and inode, which a file renamed over it does not share), its size and
// modification time to the nanosecond, which a rewrite in place changes, and its status
// change time, which a program that puts the modification time back (touch -r) cannot
// set back. Every change of the file's attributes or name moves the status change
// time too, so the program takes the stamp again after its own.
#include <cstdint>
#include <string>

namespace fw {

struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = -1;  // -1: no file was there
  std::int64_t modified = 0;  // nanoseconds since the epoch
  std::int64_t changed = 0;   // status change, nanoseconds since the epoch

  bool IsValid() const { return size >= 0; }
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file a path ends at, symbolic links followed; invalid when there is none.
FileStamp StampOfPath(const std::string& path);
// The file an open descriptor refers to.
FileStamp StampOfFile(int fd);

// The stamp of the version `before` names after the program itself changed only its
// attributes or its name, the file now found at `path`: its new stamp when it is still
// the same file with the same contents' size and time, else `before`, which then no
// longer matches the file and leaves it to be asked about.
FileStamp StampAfterOwnChange(const FileStamp& before, const std::string& path);

}  // namespace fw
