#pragma once
// Writes a snapshot file bit by bit as the grid is walked: a chunk at a time goes
// to the file, so a snapshot of a large document is never held whole in memory. The
// file appears complete or not at all.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "util/FieldEscape.h"

class SnapshotWriter {
 public:
  explicit SnapshotWriter(const fw::FolderItem& file) : file_(file) {
    // Snapshots live as long as the window's session; a crash leaves nothing to undo.
    file_.SkipSync();
    ok_ = static_cast<bool>(file_.Open());
    buffer_.reserve(kChunk + kChunk / 4);
  }

  bool Ok() const { return ok_; }
  void Write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= kChunk) Flush();
  }
  void WriteLine(std::string_view line) {
    Write(line);
    Write("\n");
  }
  // A value inside a line, its line breaks escaped; the line goes out with EndLine.
  void WriteLineValue(std::string_view value) { AppendEscapedLineValue(buffer_, value); }
  void EndLine() { Write("\n"); }
  // Four bytes, most significant first.
  void WriteInt32(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    Write(std::string_view(bytes, 4));
  }
  // A value as its length, then its bytes.
  void WriteValue(std::string_view value) {
    WriteInt32(static_cast<int32_t>(value.size()));
    Write(value);
  }
  // True when every byte reached the file.
  bool Close() {
    Flush();
    return ok_ && static_cast<bool>(file_.Commit());
  }

  // Asked before each piece goes to the file whether the folder's disk has room for
  // that many bytes; false fails the write as a full disk does. Empty: the disk decides.
  using RoomHook = std::function<bool(size_t bytes)>;
  static void SetRoomHook(RoomHook hook) { RoomHookSlot() = std::move(hook); }

 private:
  static constexpr size_t kChunk = 1 << 18;
  static RoomHook& RoomHookSlot() {
    static RoomHook hook;
    return hook;
  }
  void Flush() {
    if (ok_ && !buffer_.empty()) {
      const RoomHook& room = RoomHookSlot();
      ok_ = (!room || room(buffer_.size())) && static_cast<bool>(file_.Write(buffer_));
    }
    buffer_.clear();
  }
  fw::AtomicFile file_;
  std::string buffer_;
  bool ok_ = false;
};
