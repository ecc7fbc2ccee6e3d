#pragma once
// Numbers and strings in a byte sequence, big-endian unless LittleEndian is set. The
// stream works on bytes in memory; a stream on a file reads the whole file when opened
// and, when writable, replaces the file atomically at Flush or Close. A stream that is
// destroyed without Close leaves the file as it was, so a writer that gives up half way
// cannot leave half a file behind.
//
// Reading past the end never fails loudly: numbers come back 0, strings "", and
// ReadError() turns true and stays true, so a reader checks once after a record.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"

namespace fw {

class BinaryStream {
 public:
  // A stream on bytes in memory, readable and writable, starting at position 0.
  explicit BinaryStream(std::string bytes = std::string());
  ~BinaryStream();

  // nullptr when the file cannot be read; why is filled in when given.
  static std::unique_ptr<BinaryStream> Open(const FolderItem& file, bool readWrite = false,
                                            FileResult* why = nullptr);
  // An empty stream whose bytes replace the file (or make it) at Flush or Close.
  static std::unique_ptr<BinaryStream> Create(const FolderItem& file);

  bool LittleEndian = false;

  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  std::int16_t ReadInt16();
  std::uint16_t ReadUInt16();
  std::uint8_t ReadByte();
  // A string behind its byte count: one byte for a Pascal string, an Int32 for a long one.
  std::string ReadPString();
  std::string ReadLongString();
  // Up to count bytes: fewer, with ReadError set, when the end comes first.
  std::string Read(std::int64_t count);

  // False when the stream is not writable; a Pascal string longer than 255 bytes is
  // written cut to 255 and reported as a failure.
  bool WriteInt32(std::int32_t value);
  bool WriteUInt32(std::uint32_t value);
  bool WriteInt16(std::int16_t value);
  bool WriteUInt16(std::uint16_t value);
  bool WriteByte(std::uint8_t value);
  bool WritePString(std::string_view text);
  bool WriteLongString(std::string_view text);
  bool Write(std::string_view bytes);

  std::int64_t Position() const { return static_cast<std::int64_t>(pos_); }
  // Past the end is allowed; a write there fills the gap with zeros.
  void SetPosition(std::int64_t position);
  std::int64_t Length() const { return static_cast<std::int64_t>(data_.size()); }
  bool EndOfFile() const { return pos_ >= data_.size(); }
  bool ReadError() const { return readError_; }
  bool Writable() const { return writable_ && !closed_; }

  // The bytes so far.
  const std::string& Data() const { return data_; }

  // Writes a file-backed writable stream's bytes to its file; no-op otherwise.
  FileResult Flush();
  // Flush, then no more reading or writing.
  FileResult Close();

 private:
  bool Take(size_t count, std::string_view& out);
  std::uint64_t ReadUnsigned(int bytes);
  bool WriteUnsigned(std::uint64_t value, int bytes);

  std::string data_;
  size_t pos_ = 0;
  bool readError_ = false;
  bool writable_ = true;
  bool closed_ = false;
  bool dirty_ = false;
  FolderItem file_;  // valid for a stream that writes back to a file
};

}  // namespace fw
