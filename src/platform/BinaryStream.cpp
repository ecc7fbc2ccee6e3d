/*
 * Keeps a whole byte sequence in data_ with a cursor pos_. Readers pull bytes through Take, which
 * reports a shortfall and latches it in readError_; writers go through Write, which overwrites or
 * extends the bytes and marks the stream dirty_. A stream tied to a file hands all its bytes to
 * AtomicFile::WriteFile at Flush, and Close flushes once and then shuts off both reading and
 * writing.
 */
#include "platform/BinaryStream.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {


BinaryStream::BinaryStream(std::string bytes) : data_(std::move(bytes)) {}

BinaryStream::~BinaryStream() = default;

std::unique_ptr<BinaryStream> BinaryStream::Open(const FolderItem& file, bool readWrite,
                                                 FileResult* why) {
  std::string bytes;
  FileResult result;
  // An invalid item fails with EINVAL before any read; why receives the result on success too,
  // then holding ok.
  if (!file.IsValid()) result = FileResult::Failure(EINVAL, "ファイルを開けません");
  else result = ReadRegularFile(file.AbsolutePath(), bytes);
  if (!result) {
    if (why) *why = result;
    return nullptr;
  }
  auto stream = std::make_unique<BinaryStream>(std::move(bytes));
  stream->writable_ = readWrite;
  // Only a writable stream remembers its file, so Flush of a read-only stream has nothing to write
  // back to.
  if (readWrite) stream->file_ = file;
  if (why) *why = result;
  return stream;
}

std::unique_ptr<BinaryStream> BinaryStream::Create(const FolderItem& file) {
  auto stream = std::make_unique<BinaryStream>();
  stream->file_ = file;
  stream->dirty_ = true;  // even an empty stream makes its file
  return stream;
}

void BinaryStream::SetPosition(std::int64_t position) {
  pos_ = position < 0 ? 0 : static_cast<size_t>(position);
}

bool BinaryStream::Take(size_t count, std::string_view& out) {
  // Compared as a remaining count, not as pos_ + count, so a huge count cannot wrap; with 10 bytes
  // at position 8, asking for 4 fails, moves pos_ to 10 and gives an empty view.
  if (closed_ || pos_ > data_.size() || data_.size() - pos_ < count) {
    readError_ = true;
    if (pos_ < data_.size()) pos_ = data_.size();
    out = {};
    return false;
  }
  out = std::string_view(data_).substr(pos_, count);
  pos_ += count;
  return true;
}

std::uint64_t BinaryStream::ReadUnsigned(int bytes) {
  std::string_view raw;
  if (!Take(static_cast<size_t>(bytes), raw)) return 0;
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // Bytes are folded in most significant first: big-endian takes them in order, little-endian
    // from the last; 01 02 reads as 0x0102 or 0x0201.
    int index = LittleEndian ? bytes - 1 - i : i;
    value = (value << 8) | static_cast<unsigned char>(raw[static_cast<size_t>(index)]);
  }
  return value;
}

std::int32_t BinaryStream::ReadInt32() { return static_cast<std::int32_t>(ReadUnsigned(4)); }
std::uint32_t BinaryStream::ReadUInt32() { return static_cast<std::uint32_t>(ReadUnsigned(4)); }
std::int16_t BinaryStream::ReadInt16() { return static_cast<std::int16_t>(ReadUnsigned(2)); }
std::uint16_t BinaryStream::ReadUInt16() { return static_cast<std::uint16_t>(ReadUnsigned(2)); }
std::uint8_t BinaryStream::ReadByte() { return static_cast<std::uint8_t>(ReadUnsigned(1)); }

std::string BinaryStream::ReadPString() {
  std::string_view length;
  if (!Take(1, length)) return "";
  std::string_view text;
  if (!Take(static_cast<unsigned char>(length[0]), text)) return "";
  return std::string(text);
}

std::string BinaryStream::ReadLongString() {
  std::string_view head;
  if (!Take(4, head)) return "";
  // The first Take only checks that four bytes are there; stepping back lets ReadInt32 read them
  // as the count.
  pos_ -= 4;
  std::int32_t length = ReadInt32();
  std::string_view text;
  // A negative count cannot be met, so it is treated as a read past the end.
  if (length < 0) {
    readError_ = true;
    pos_ = data_.size();
    return "";
  }
  if (!Take(static_cast<size_t>(length), text)) return "";
  return std::string(text);
}

std::string BinaryStream::Read(std::int64_t count) {
  // A zero or negative count gives an empty string without marking an error.
  if (count <= 0) return "";
  size_t available = closed_ || pos_ >= data_.size() ? 0 : data_.size() - pos_;
  size_t wanted = static_cast<size_t>(count);
  if (wanted > available) {
    readError_ = true;
    wanted = available;
  }
  std::string out = data_.substr(std::min(pos_, data_.size()), wanted);
  pos_ += wanted;
  return out;
}

bool BinaryStream::Write(std::string_view bytes) {
  if (!Writable()) return false;
  if (pos_ > data_.size()) data_.resize(pos_, '\0');
  // Overwrites what lies under the cursor and appends the rest: "abcd" at position 2 with "xyz"
  // becomes "abxyz", position 5.
  size_t overlap = std::min(bytes.size(), data_.size() - pos_);
  data_.replace(pos_, overlap, bytes.data(), overlap);
  data_.append(bytes.data() + overlap, bytes.size() - overlap);
  pos_ += bytes.size();
  dirty_ = true;
  return true;
}

bool BinaryStream::WriteUnsigned(std::uint64_t value, int bytes) {
  char raw[8];
  for (int i = 0; i < bytes; ++i) {
    int shift = LittleEndian ? 8 * i : 8 * (bytes - 1 - i);
    raw[i] = static_cast<char>((value >> shift) & 0xFF);
  }
  return Write(std::string_view(raw, static_cast<size_t>(bytes)));
}

bool BinaryStream::WriteInt32(std::int32_t value) {
  return WriteUnsigned(static_cast<std::uint32_t>(value), 4);
}
bool BinaryStream::WriteUInt32(std::uint32_t value) { return WriteUnsigned(value, 4); }
bool BinaryStream::WriteInt16(std::int16_t value) {
  return WriteUnsigned(static_cast<std::uint16_t>(value), 2);
}
bool BinaryStream::WriteUInt16(std::uint16_t value) { return WriteUnsigned(value, 2); }
bool BinaryStream::WriteByte(std::uint8_t value) { return WriteUnsigned(value, 1); }

bool BinaryStream::WritePString(std::string_view text) {
  bool fits = text.size() <= 255;
  // A longer text is still written, cut to 255 bytes behind a length byte of 255, but the call
  // returns false.
  if (!fits) text = text.substr(0, 255);
  if (!WriteByte(static_cast<std::uint8_t>(text.size()))) return false;
  return Write(text) && fits;
}

bool BinaryStream::WriteLongString(std::string_view text) {
  // Too long for an Int32 count: nothing is written.
  if (text.size() > 0x7FFFFFFF) return false;
  return WriteInt32(static_cast<std::int32_t>(text.size())) && Write(text);
}

FileResult BinaryStream::Flush() {
  if (closed_ || !file_.IsValid() || !dirty_) return {};
  // The whole buffer replaces the file; on failure dirty_ stays set.
  FileResult result = AtomicFile::WriteFile(file_, data_);
  if (result) dirty_ = false;
  return result;
}

FileResult BinaryStream::Close() {
  if (closed_) return {};
  FileResult result = Flush();
  // Closed even when the flush failed, so a later Close returns success without writing.
  closed_ = true;
  return result;
}

}  // namespace fw
