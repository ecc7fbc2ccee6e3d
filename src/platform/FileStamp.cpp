/*
 * Builds FileStamps from stat or fstat, folding each time into nanoseconds since the epoch; an
 * empty path, a failed call or a negative descriptor gives the default stamp, whose size of -1
 * marks it invalid. StampAfterOwnChange then takes a fresh stamp only when the file still matches.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

namespace fw {

namespace {
std::int64_t Nanoseconds(const struct timespec& t) {
  // 2 s and 500 ns give 2000000500; 64 bits hold about 292 years either side of the epoch.
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileStamp FromStat(const struct stat& st) {
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  stamp.modified = Nanoseconds(st.st_mtim);
  stamp.changed = Nanoseconds(st.st_ctim);
  return stamp;
}
}  // namespace

FileStamp StampOfPath(const std::string& path) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) return {};
  return FromStat(st);
}

FileStamp StampOfFile(int fd) {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return {};
  return FromStat(st);
}

FileStamp StampAfterOwnChange(const FileStamp& before, const std::string& path) {
  if (!before.IsValid()) return before;
  const FileStamp now = StampOfPath(path);
  // The status change time is left out, as the program's own change moved it; a match returns the
  // new stamp carrying the new time.
  const bool same = now.device == before.device && now.inode == before.inode && now.size == before.size &&
                    now.modified == before.modified;
  return same ? now : before;
}

}  // namespace fw
