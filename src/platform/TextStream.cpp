/*
 * An input stream holds the file's bytes whole with a read cursor, decoding them once, lazily, at
 * the first read. An output stream collects text in memory, and only Flush or Close encodes it and
 * hands the whole to AtomicFile; a memory stream's text is read back with Bytes.
 */
#include "platform/TextStream.h"

#include "platform/BinaryStream.h"

namespace fw {

TextInputStream::TextInputStream(std::string bytes) : text_(std::move(bytes)) {}

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file, FileResult* why) {
  auto raw = BinaryStream::Open(file, false, why);
  if (!raw) return nullptr;
  return std::make_unique<TextInputStream>(raw->Data());
}

void TextInputStream::Prepare() {
  // Without Decode, decoded_ stays false, so a Decode set later still reaches the part not yet
  // read.
  if (decoded_ || !Decode) return;
  // The decoded text replaces the buffer, so the cursor starts again at its front.
  text_ = Decode(text_.substr(pos_));
  pos_ = 0;
  decoded_ = true;
}

std::string TextInputStream::ReadLine() {
  Prepare();
  // An empty line also gives ""; EndOfFile tells the two apart.
  if (pos_ >= text_.size()) return "";
  size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string::npos) end = text_.size();
  std::string line = text_.substr(pos_, end - pos_);
  pos_ = end;
  if (pos_ < text_.size()) {
    // "a\r\nb" gives "a" and skips two bytes; a lone CR or LF skips one.
    bool crlf = text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
    pos_ += crlf ? 2 : 1;
  }
  return line;
}

std::string TextInputStream::ReadAll() {
  Prepare();
  if (pos_ >= text_.size()) return "";
  std::string rest = text_.substr(pos_);
  pos_ = text_.size();
  return rest;
}

bool TextInputStream::EndOfFile() {
  Prepare();
  return pos_ >= text_.size();
}

void TextInputStream::Close() {
  text_.clear();
  pos_ = 0;
}

std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  auto stream = std::make_unique<TextOutputStream>();
  stream->file_ = file;
  return stream;
}

bool TextOutputStream::Write(std::string_view text) {
  if (closed_) return false;
  text_ += text;
  return true;
}

bool TextOutputStream::WriteLine(std::string_view text) {
  if (closed_) return false;
  text_ += text;
  text_ += Delimiter;
  return true;
}

std::string TextOutputStream::Bytes() const { return Encode ? Encode(text_) : text_; }

FileResult TextOutputStream::Flush() {
  // A memory stream has no valid file, so nothing is written and the default result comes back.
  if (closed_ || !file_.IsValid()) return {};
  return AtomicFile::WriteFile(file_, Bytes());
}

FileResult TextOutputStream::Close() {
  if (closed_) return {};
  // Flush runs before closed_ is set, because it refuses a closed stream.
  FileResult result = Flush();
  closed_ = true;
  return result;
}

}  // namespace fw
