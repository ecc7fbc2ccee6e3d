#include "storage/ListDocumentReader.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/Strings.h"
#include "storage/CellText.h"
#include "storage/StoredNumber.h"

namespace {

// The longest head plus the settings the head check reads: four length-byte strings
// and the count before them.
constexpr size_t kHeadPrefix = 256 + 4 + 4 * 256;

// The bytes of a document, either all in memory or read from a file a piece at a time.
// Left() always counts what remains of the whole, so every length is weighed against
// the real end of the data, whichever the source.
class Input {
 public:
  explicit Input(std::string_view bytes)
      : data_(bytes.data()), avail_(bytes.size()), total_(bytes.size()) {}
  Input(std::istream& file, uint64_t size) : file_(&file), total_(size) {}

  uint64_t Left() const { return total_ - taken_; }

  bool Int32(int32_t& value) {
    if (!Need(4)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data_);
    value = static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 |
                                 uint32_t(p[2]) << 8 | uint32_t(p[3]));
    Take(4);
    return true;
  }
  // The text is valid until the next read.
  bool LengthByteString(std::string_view& text) {
    if (!Need(1)) return false;
    const size_t n = static_cast<unsigned char>(*data_);
    if (!Need(1 + n)) return false;
    text = std::string_view(data_ + 1, n);
    Take(1 + n);
    return true;
  }
  bool CountedText(std::string_view& text) {
    int32_t n;
    if (!Int32(n) || n < 0 || static_cast<uint64_t>(n) > Left()) return false;
    if (!Need(static_cast<size_t>(n))) return false;
    text = std::string_view(data_, static_cast<size_t>(n));
    Take(static_cast<size_t>(n));
    return true;
  }

 private:
  static constexpr size_t kPiece = size_t(1) << 20;

  // Makes sure n bytes lie at data_, reading on from the file when it must.
  bool Need(size_t n) {
    if (avail_ >= n) return true;
    if (!file_ || n > Left()) return false;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(std::max(n, kPiece), Left()));
    if (buffer_.size() < want) {
      std::string bigger(want, '\0');
      if (avail_) std::memcpy(bigger.data(), data_, avail_);
      buffer_.swap(bigger);
    } else {
      if (avail_) std::memmove(buffer_.data(), data_, avail_);
    }
    data_ = buffer_.data();
    const size_t more = want - avail_;
    file_->read(buffer_.data() + avail_, static_cast<std::streamsize>(more));
    if (file_->gcount() != static_cast<std::streamsize>(more)) return false;
    avail_ = want;
    return true;
  }
  void Take(size_t n) {
    data_ += n;
    avail_ -= n;
    taken_ += n;
  }

  std::istream* file_ = nullptr;
  std::string buffer_;
  const char* data_ = nullptr;
  size_t avail_ = 0;
  uint64_t total_ = 0, taken_ = 0;
};

// Field 1: the version is the text between the first ":" and the next, compared as a
// number. The word before it is nobody's business.
ListDocumentError ReadVersion(Input& in) {
  // An empty file has an empty head, and so no version this program reads.
  if (in.Left() == 0) return ListDocumentError::BadVersion;
  std::string_view head;
  if (!in.LengthByteString(head)) return ListDocumentError::Damaged;
  if (fw::Val(fw::NthField(head, ":", 2)) != kListDocumentVersion)
    return ListDocumentError::BadVersion;
  return ListDocumentError::None;
}

bool ReadSettingsCount(Input& in, int32_t limit, int32_t& count) {
  return in.Int32(count) && count >= 0 && count <= limit;
}

// Appends the text, its line feeds removed, to `out`.
void ReadText(std::string_view stored, std::string& out, bool& lineFeedRemoved, bool& unreadable) {
  const size_t start = out.size();
  if (!AppendCellTextFromFile(out, stored)) unreadable = true;
  if (out.find('\n', start) == std::string::npos) return;
  out.erase(std::remove(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), '\n'),
            out.end());
  lineFeedRemoved = true;
}

// Fields 2 to 5: the settings, and the string settings stored byte for byte.
ListDocumentError ReadSettings(Input& in, ListDocument& doc) {
  int32_t n;
  if (!ReadSettingsCount(in, kListDocumentPrefCount, n)) return ListDocumentError::Damaged;
  for (int32_t i = 0; i < n; ++i) {
    std::string_view text;
    if (!in.LengthByteString(text)) return ListDocumentError::Damaged;
    doc.pref[i] = StoredInt32(text);
  }
  doc.prefCount = n;

  int32_t m;
  if (!ReadSettingsCount(in, kListDocumentPrefSCount, m)) return ListDocumentError::Damaged;
  for (int32_t i = 0; i < m; ++i) {
    std::string_view text;
    if (!in.LengthByteString(text)) return ListDocumentError::Damaged;
    doc.prefS[i] = std::string(text);
  }
  doc.prefSCount = m;
  return ListDocumentError::None;
}

struct GridSize {
  size_t columns = 0, rows = 0;
};

// The grid the settings announce, refused unless `left` bytes can hold it: every
// column needs at least 12 bytes and every row 4 per cell plus its height. Without
// columns there is no column section and no row.
ListDocumentError CheckGridSize(const ListDocument& doc, uint64_t left, GridSize& size) {
  const int32_t columns = doc.prefCount > 1 ? doc.pref[1] : 0;
  const int32_t rows = doc.prefCount > 2 ? doc.pref[2] : 0;
  if (columns < 0 || rows < 0) return ListDocumentError::Damaged;
  if (columns == 0) {
    size = {};
    return left == 0 ? ListDocumentError::None : ListDocumentError::Damaged;
  }
  const uint64_t c = static_cast<uint64_t>(columns);
  if (c > left / 12) return ListDocumentError::Damaged;
  if (static_cast<uint64_t>(rows) > (left - 12 * c) / (4 * c + 4))
    return ListDocumentError::Damaged;
  size = {static_cast<size_t>(columns), static_cast<size_t>(rows)};
  return ListDocumentError::None;
}

// Fields 6 to 9, for a grid already checked against the bytes. Each row is decoded
// into scratch space that passes from row to row and handed on whole.
ListDocumentError ReadColumnSection(Input& in, const GridSize& size, ListDocument& doc,
                                    ListDocumentRows& sink) {
  doc.columns.resize(size.columns);
  bool lineFeed = false, unreadable = false;
  for (ListDocumentColumn& column : doc.columns) {
    std::string_view heading;
    if (!in.Int32(column.info) || !in.CountedText(heading)) return ListDocumentError::Damaged;
    ReadText(heading, column.heading, lineFeed, unreadable);
  }
  for (ListDocumentColumn& column : doc.columns)
    if (!in.Int32(column.color)) return ListDocumentError::Damaged;

  sink.Begin(doc, size.rows);
  std::string text;
  std::vector<uint32_t> ends(size.columns);
  for (size_t r = 0; r < size.rows; ++r) {
    text.clear();
    for (size_t c = 0; c < size.columns; ++c) {
      std::string_view stored;
      if (!in.CountedText(stored)) return ListDocumentError::Damaged;
      if (!AppendCellTextFromFile(text, stored)) unreadable = true;
      if (text.size() > std::numeric_limits<uint32_t>::max()) return ListDocumentError::Damaged;
      ends[c] = static_cast<uint32_t>(text.size());
    }
    // As ReadText, a row at a time: line feeds are rare, and looked for once per row.
    if (text.find('\n') != std::string::npos) {
      size_t kept = 0, from = 0;
      for (size_t c = 0; c < size.columns; ++c) {
        for (; from < ends[c]; ++from)
          if (text[from] != '\n') text[kept++] = text[from];
        ends[c] = static_cast<uint32_t>(kept);
      }
      text.resize(kept);
      lineFeed = true;
    }
    sink.Row(text, ends.data(), size.columns);
  }
  doc.rowHeights.resize(size.rows);
  for (int32_t& height : doc.rowHeights)
    if (!in.Int32(height) || height < 0 || height > kListDocumentMaxRowHeight)
      return ListDocumentError::Damaged;
  if (in.Left() != 0) return ListDocumentError::Damaged;

  // A row stored without a height takes the first row's.
  for (size_t r = 1; r < doc.rowHeights.size(); ++r)
    if (doc.rowHeights[r] == 0) doc.rowHeights[r] = doc.rowHeights[0];
  doc.lineFeedRemoved = lineFeed;
  doc.unreadable = unreadable;
  return ListDocumentError::None;
}

// The rows kept in the document itself, end to end.
class DocumentCells : public ListDocumentRows {
 public:
  explicit DocumentCells(ListDocument& doc) : doc_(doc) {}
  void Begin(const ListDocument&, size_t rows) override {
    doc_.cellEnds.reserve(rows * doc_.columns.size());
  }
  void Row(std::string_view text, const uint32_t* ends, size_t count) override {
    const size_t base = doc_.cellText.size();
    doc_.cellText.append(text);
    for (size_t k = 0; k < count; ++k) doc_.cellEnds.push_back(base + ends[k]);
  }

 private:
  ListDocument& doc_;
};

ListDocumentRead Read(Input& in, ListDocumentRows* rows) {
  ListDocumentRead result;
  DocumentCells cells(result.document);
  GridSize size;
  result.error = ReadVersion(in);
  if (result.error == ListDocumentError::None) result.error = ReadSettings(in, result.document);
  if (result.error == ListDocumentError::None)
    result.error = CheckGridSize(result.document, in.Left(), size);
  if (result.error == ListDocumentError::None)
    result.error = ReadColumnSection(in, size, result.document, rows ? *rows : cells);
  // A refused file gives nothing of itself to the caller.
  if (result.error != ListDocumentError::None) result.document = ListDocument();
  return result;
}

// The first bytes of a file, or all of it; false when it cannot be read.
// Only a regular file is read: a FIFO named like a document would block for good.
bool ReadFile(const std::string& path, size_t limit, std::string& bytes,
              uint64_t* fileSize = nullptr) {
  return static_cast<bool>(fw::ReadRegularFile(path, bytes, limit, fileSize));
}

}  // namespace

ListDocumentRead ReadListDocument(std::string_view bytes) {
  Input in(bytes);
  return Read(in, nullptr);
}

namespace {

ListDocumentRead LoadInPieces(const std::string& path, ListDocumentRows* rows) {
  // Read front to back a piece at a time: the head and the settings come first, so a
  // file of another kind, or one that cannot hold the grid it announces, is refused
  // before the rest is read.
  // A FIFO or a device named like a document would block the stream for good.
  const int regular = fw::OpenRegularFile(path);
  if (regular < 0) return {ListDocumentError::CannotOpen, {}};
  ::close(regular);
  std::ifstream file(path, std::ios::binary);
  if (!file) return {ListDocumentError::CannotOpen, {}};
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) return {ListDocumentError::CannotOpen, {}};
  file.seekg(0, std::ios::beg);
  Input in(file, static_cast<uint64_t>(size));
  ListDocumentRead read = Read(in, rows);
  if (!read && file.bad()) read.error = ListDocumentError::CannotOpen;
  return read;
}

}  // namespace

ListDocumentRead LoadListDocument(const std::string& path) { return LoadInPieces(path, nullptr); }

ListDocumentRead LoadListDocument(const std::string& path, ListDocumentRows& rows) {
  return LoadInPieces(path, &rows);
}

ListDocumentHead ReadListDocumentHead(std::string_view bytes) {
  ListDocumentHead result;
  Input in(bytes);
  result.error = ReadVersion(in);
  if (result.error != ListDocumentError::None) return result;
  int32_t n;
  if (!ReadSettingsCount(in, kListDocumentPrefCount, n)) return {ListDocumentError::Damaged, 0};
  for (int32_t i = 0; i < std::min(n, 4); ++i) {
    std::string_view text;
    if (!in.LengthByteString(text)) return {ListDocumentError::Damaged, 0};
    if (i == 3) result.linesPerCell = StoredInt32(text);
  }
  return result;
}

ListDocumentHead LoadListDocumentHead(const std::string& path) {
  std::string bytes;
  if (!ReadFile(path, kHeadPrefix, bytes)) return {ListDocumentError::CannotOpen, 0};
  return ReadListDocumentHead(bytes);
}

std::string ListDocumentErrorMessage(ListDocumentError error) {
  switch (error) {
    case ListDocumentError::None: return {};
    case ListDocumentError::CannotOpen: return "ファイルを開けませんでした。";
    case ListDocumentError::BadVersion: return "このバージョンでは読み込めないフォーマットです。";
    case ListDocumentError::Damaged: return "ファイルが壊れているため、開けませんでした。";
  }
  return {};
}
