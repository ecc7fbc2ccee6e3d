/*
 * Opens and reads only regular files, refusing anything else at once with an errno that callers
 * turn into a FileResult.
 */
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

int OpenRegularFile(const std::string& path) {
  // O_NONBLOCK: opening a FIFO without a writer would otherwise wait forever.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // A directory is reported as EISDIR, any other kind as ENODEV; errno is set after close so
    // close cannot overwrite it.
    const int code = S_ISDIR(st.st_mode) ? EISDIR : ENODEV;
    close(fd);
    errno = code;
    return -1;
  }
  // Blocking again, so later reads wait for data instead of failing with EAGAIN.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

FileResult ReadRegularFile(const std::string& path, std::string& bytes, size_t limit,
                           std::uint64_t* fileSize) {
  bytes.clear();
  const int fd = OpenRegularFile(path);
  if (fd < 0) return FileResult::Failure(errno, "ファイルを開けません");
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int code = errno;
    close(fd);
    return FileResult::Failure(code, "ファイルを開けません");
  }
  const std::uint64_t size = static_cast<std::uint64_t>(std::max<off_t>(st.st_size, 0));
  if (fileSize) *fileSize = size;
  bytes.reserve(static_cast<size_t>(std::min<std::uint64_t>(size, limit)));
  char buffer[65536];
  // Reads in 64 KiB pieces until end of file or the limit: with limit 100000 it asks for 65536,
  // then 34464 bytes. Signal interruptions are retried.
  while (bytes.size() < limit) {
    const size_t want = std::min(sizeof buffer, limit - bytes.size());
    const ssize_t n = read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int code = errno;
      close(fd);
      // On a read error no partial bytes are handed back.
      bytes.clear();
      return FileResult::Failure(code, "ファイルを読めません");
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return {};
}

}  // namespace fw
