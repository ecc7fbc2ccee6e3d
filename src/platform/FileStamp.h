#pragma once
// What tells one version of a file from another without reading it: which file it is
// (its device and inode, which a file renamed over it does not share) and its size and
// modification time to the nanosecond, which a rewrite in place changes.
#include <cstdint>
#include <string>

namespace fw {

struct FileStamp {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = -1;  // -1: no file was there
  std::int64_t modified = 0;  // nanoseconds since the epoch

  bool IsValid() const { return size >= 0; }
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file a path ends at, symbolic links followed; invalid when there is none.
FileStamp StampOfPath(const std::string& path);
// The file an open descriptor refers to.
FileStamp StampOfFile(int fd);

}  // namespace fw
