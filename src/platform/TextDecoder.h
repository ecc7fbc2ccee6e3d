#pragma once
// Text decoded piece by piece into UTF-8, and a file read line by line through it.
//
// A piece may end anywhere: bytes of a character cut at its end wait inside the decoder
// for the next piece, and a CR at the end of a block waits to see whether an LF follows,
// so no character and no CR LF pair is ever split. A byte-order mark at the very start
// is dropped for UTF-8 as for UTF-16. Malformed bytes become U+FFFD.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/TextEncoding.h"

namespace fw {

class TextDecoder {
 public:
  // `atStart`: the bytes begin the text, so a byte-order mark there is dropped.
  explicit TextDecoder(TextEncoding source, bool atStart = true);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // Appends the UTF-8 text of `bytes` to `out`; `last` says no bytes follow, so that
  // a cut character at the end is written as U+FFFD instead of waiting.
  void Decode(std::string_view bytes, bool last, std::string& out);
  // Whether any byte was malformed so far.
  bool Lost() const { return lost_; }
  // Starts over on another text, keeping the buffers grown so far.
  void Reset(bool atStart);

 private:
  void DecodeUtf8(std::string_view bytes, bool last, std::string& out);
  void DecodeShiftJis(std::string_view bytes, bool last, std::string& out);
  struct Icu;
  TextEncoding source_;
  std::unique_ptr<Icu> icu_;
  std::string pending_;  // UTF-8: the start of a character cut at a piece's end; Shift-JIS: a lead byte
  std::unique_ptr<char[]> scratch_;  // what a piece decodes to, before it joins `out`
  size_t scratchSize_ = 0;
  char* Scratch(size_t bytes);
  bool started_ = false;
  bool lost_ = false;
};

// Cuts decoded text into lines: a line ends at CR, LF or CR LF. Text after the last
// line end is a line of its own; an empty text holds no line.
class LineSplitter {
 public:
  // Adds decoded text; `last` says none follows.
  void Feed(std::string_view text, bool last);
  // The buffer to append decoded text to directly (the lines already taken are dropped
  // from it first); call Fed afterwards.
  std::string& Buffer();
  void Fed(bool last) { last_ = last; }
  // The next complete line, without its end, valid until the next Feed or Buffer;
  // false when none is complete yet.
  bool Next(std::string_view& line);
  // What ended the line Next gave last: "\r", "\n", "\r\n", or "" at the end of the text.
  std::string_view LineEnd() const { return end_; }
  // True once the text has been fed to its end and every line taken.
  bool Done() const { return last_ && pos_ >= buffer_.size(); }
  // Starts over on another text, keeping the buffer's room.
  void Reset();

 private:
  static constexpr size_t kUnknown = static_cast<size_t>(-1);
  // Where the next CR or LF at or after pos_ stands (the size when there is none).
  size_t Find(char c, size_t& cache) const;

  std::string buffer_;
  size_t pos_ = 0;
  bool last_ = false;
  std::string_view end_;
  mutable size_t nextCr_ = kUnknown, nextLf_ = kUnknown;
};

// A text file read in blocks, decoded and cut into lines; never held whole in memory.
class TextLineReader {
 public:
  // nullptr when the file cannot be opened; why is filled in when given.
  static std::unique_ptr<TextLineReader> Open(const FolderItem& file, TextEncoding encoding,
                                              FileResult* why = nullptr);
  // Only the `length` bytes from `offset` on, which the caller has placed on line
  // starts (see LineStarts).
  static std::unique_ptr<TextLineReader> OpenRange(const FolderItem& file, TextEncoding encoding, uint64_t offset,
                                                   uint64_t length, FileResult* why = nullptr);
  ~TextLineReader();

  // The next line without its end, valid until the next call; false at the end of the
  // file or when reading failed (see Failure).
  bool ReadLine(std::string_view& line);
  // What ended the line ReadLine gave last (see LineSplitter::LineEnd).
  std::string_view LineEnd() const { return lines_.LineEnd(); }
  // The failure that ended reading early; ok when the file was read to its end.
  const FileResult& Failure() const { return failure_; }
  // Bytes of the file read so far.
  uint64_t BytesRead() const { return bytesRead_; }
  // Whether any byte read so far, since the last ReadRange, was malformed.
  bool Lost() const { return decoder_.Lost(); }
  // Goes on with the `length` bytes from `offset` on, as OpenRange would open them,
  // keeping the buffers grown so far; false, with why filled in, when the file cannot
  // be read there.
  bool ReadRange(uint64_t offset, uint64_t length, FileResult* why = nullptr);

  // The size of the blocks read from the file; tests make it small.
  static size_t BlockSize;

 private:
  TextLineReader(int fd, TextEncoding encoding, bool atStart, uint64_t length);
  bool Fill();

  int fd_;
  TextDecoder decoder_;
  LineSplitter lines_;
  std::string block_;
  FileResult failure_;
  uint64_t bytesRead_ = 0;
  uint64_t length_;
  bool end_ = false;
};

// Offsets that cut the file into about `parts` pieces, each starting a line: the
// first is 0, the others just after an LF byte, the last the file's size. Only for
// encodings in which an LF byte is always a line end (UTF-8, Shift-JIS, EUC-JP);
// a file that cannot be read gives just 0 and its size.
std::vector<uint64_t> LineStarts(const FolderItem& file, int parts);

}  // namespace fw
