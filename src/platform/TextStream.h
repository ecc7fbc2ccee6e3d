#pragma once
// Text read line by line and written line by line. The streams move bytes as they are;
// a caller that needs another encoding sets Decode or Encode. Both see the whole text
// at once, because a converter fed piece by piece would cut multi-byte characters,
// split UTF-16 line ends and write a byte-order mark per piece.
//
// A file is read whole when opened; an output file is replaced atomically at Flush or
// Close, and a stream dropped without Close leaves the file as it was.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"

namespace fw {

using TextCodec = std::function<std::string(const std::string&)>;

class TextInputStream {
 public:
  explicit TextInputStream(std::string bytes);
  // nullptr when the file cannot be read; why is filled in when given.
  static std::unique_ptr<TextInputStream> Open(const FolderItem& file, FileResult* why = nullptr);

  // Applied once, before the first read, to everything not yet read.
  TextCodec Decode;

  // The next line without its end; a line ends at CR, LF or CR LF. "" at the end.
  std::string ReadLine();
  // Everything not yet read, line ends as they are.
  std::string ReadAll();
  bool EndOfFile();
  void Close();

 private:
  void Prepare();

  std::string text_;
  size_t pos_ = 0;
  bool decoded_ = false;
};

class TextOutputStream {
 public:
  // A stream into memory; Bytes() gives what was written.
  TextOutputStream() = default;
  // A stream whose text replaces the file (or makes it) at Flush or Close.
  static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);

  // Applied to the whole text when it is written out.
  TextCodec Encode;
  // Written after each WriteLine.
  std::string Delimiter = "\n";

  bool Write(std::string_view text);
  bool WriteLine(std::string_view text);
  // The text written so far, encoded.
  std::string Bytes() const;

  FileResult Flush();
  FileResult Close();

 private:
  std::string text_;
  FolderItem file_;
  bool closed_ = false;
};

}  // namespace fw
