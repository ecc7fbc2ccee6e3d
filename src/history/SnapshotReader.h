#pragma once
// Reads the length-prefixed values of a snapshot file a chunk at a time, a row of
// them at once, so that a snapshot of a large document is never held whole.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChunkReader.h"

// The snapshot file at `path` opened for reading; nullptr when there is none, and also
// when it cannot be opened, which the user is told.
std::unique_ptr<fw::ChunkReader> OpenSnapshot(const std::string& path);

class SnapshotReader {
 public:
  explicit SnapshotReader(fw::ChunkReader& in) : in_(in) {}

  // Four bytes, most significant first; false at the end of the file.
  bool ReadInt32(int32_t& value) {
    if (!Have(4)) return false;
    value = static_cast<int32_t>(IntAt(0));
    at_ += 4;
    return true;
  }
  // Up to `count` values; fewer where the file ends or is cut short. The views hold
  // until the next call.
  const std::vector<std::string_view>& ReadRow(int32_t count) {
    spans_.clear();
    size_t offset = 0;
    while (static_cast<int32_t>(spans_.size()) < count && Have(offset + 4)) {
      const uint32_t length = IntAt(offset);
      if (!Have(offset + 4 + length)) break;
      spans_.emplace_back(offset + 4, length);
      offset += 4 + length;
    }
    // The buffer only moves in Have, so the views made here stay put until the next row.
    values_.clear();
    for (const auto& [from, length] : spans_) values_.emplace_back(buffer_.data() + at_ + from, length);
    at_ += offset;
    return values_;
  }
  // True when every byte was read: none is left after the values read so far.
  bool AtEnd() { return !Have(1); }
  // Whether exactly `rows` rows of `columns` values follow and nothing after them, as
  // the file was written: neither cut short nor run on. Reads them all; rows without
  // columns hold nothing, however many a damaged count says there are.
  bool HoldsRows(int64_t rows, int32_t columns) {
    for (int64_t r = 0; columns > 0 && r < rows; ++r)
      if (static_cast<int32_t>(ReadRow(columns).size()) < columns) return false;
    return AtEnd() && !Failed();
  }
  // True when reading stopped on an error rather than at the end of the file.
  bool Failed() const { return in_.Failed(); }

 private:
  bool Have(size_t bytes) {
    while (buffer_.size() - at_ < bytes) {
      if (!in_.Next(chunk_)) return false;
      if (at_ > buffer_.size() / 2) {
        buffer_.erase(0, at_);
        at_ = 0;
      }
      buffer_ += chunk_;
    }
    return true;
  }
  uint32_t IntAt(size_t offset) const {
    const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + at_ + offset);
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }

  fw::ChunkReader& in_;
  std::string buffer_, chunk_;
  size_t at_ = 0;  // where the unread bytes start in the buffer
  std::vector<std::pair<size_t, size_t>> spans_;  // each value's offset from at_ and length
  std::vector<std::string_view> values_;
};
