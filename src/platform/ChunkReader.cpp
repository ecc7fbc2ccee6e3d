/*
 * Reads a file in chunks through one descriptor that the reader owns and closes on destruction;
 * Open refuses invalid items, unopenable paths and folders.
 */
#include "platform/ChunkReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fw {

ChunkReader::~ChunkReader() {
  if (fd_ >= 0) close(fd_);
}

std::unique_ptr<ChunkReader> ChunkReader::Open(const FolderItem& file) {
  if (!file.IsValid()) return nullptr;
  int fd = open(file.AbsolutePath().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<ChunkReader>(new ChunkReader(fd));
}

bool ChunkReader::Next(std::string& chunk, size_t size) {
  chunk.resize(size);
  size_t filled = 0;
  while (filled < size) {
    ssize_t n = read(fd_, chunk.data() + filled, size - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed_ = true;
      break;
    }
    // End of file stops the fill, so the last chunk may be short and an empty one returns false; a
    // read error sets failed_ and keeps what was filled.
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  chunk.resize(filled);
  return filled > 0;
}

}  // namespace fw
