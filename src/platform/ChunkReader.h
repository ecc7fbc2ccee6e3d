#pragma once
// Reads a file a chunk at a time into one buffer that is used again for every chunk,
// for readers that walk a large file once and need no more of it in memory.
#include <memory>
#include <string>

#include "platform/FolderItem.h"

namespace fw {

class ChunkReader {
 public:
  ~ChunkReader();
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  // nullptr when the file cannot be opened for reading.
  static std::unique_ptr<ChunkReader> Open(const FolderItem& file);
  // Replaces `chunk` with the next bytes, up to `size` of them; false at the end of the
  // file or after a read error (Failed then tells which).
  bool Next(std::string& chunk, size_t size = 1 << 20);
  bool Failed() const { return failed_; }

 private:
  explicit ChunkReader(int fd) : fd_(fd) {}
  int fd_ = -1;
  bool failed_ = false;
};

}  // namespace fw
