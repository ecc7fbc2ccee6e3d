#include "storage/ListDocumentReader.h"

#include <algorithm>
#include <limits>

#include "platform/RegularFile.h"
#include "platform/Strings.h"
#include "storage/CellText.h"
#include "storage/StoredNumber.h"

namespace {

// The longest head plus the settings the head check reads: four length-byte strings
// and the count before them.
constexpr size_t kHeadPrefix = 256 + 4 + 4 * 256;
// The longest head and settings blocks.
constexpr size_t kSettingsPrefix = 256 + 4 + 51 * 256 + 4 + 21 * 256;

class Input {
 public:
  explicit Input(std::string_view bytes) : bytes_(bytes) {}

  size_t Left() const { return bytes_.size() - pos_; }

  bool Int32(int32_t& value) {
    if (Left() < 4) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    value = static_cast<int32_t>(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 |
                                 uint32_t(p[2]) << 8 | uint32_t(p[3]));
    pos_ += 4;
    return true;
  }
  bool LengthByteString(std::string_view& text) {
    if (Left() < 1) return false;
    const size_t n = static_cast<unsigned char>(bytes_[pos_]);
    if (Left() - 1 < n) return false;
    text = bytes_.substr(pos_ + 1, n);
    pos_ += 1 + n;
    return true;
  }
  bool CountedText(std::string_view& text) {
    int32_t n;
    if (!Int32(n) || n < 0 || static_cast<size_t>(n) > Left()) return false;
    text = bytes_.substr(pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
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
void ReadText(std::string_view stored, std::string& out, bool& lineFeedRemoved) {
  const size_t start = out.size();
  AppendCellTextFromFile(out, stored);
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

// Fields 6 to 9, for a grid already checked against the bytes.
ListDocumentError ReadColumnSection(Input& in, const GridSize& size, ListDocument& doc) {
  doc.columns.resize(size.columns);
  doc.rowHeights.resize(size.rows);
  bool lineFeed = false;
  for (ListDocumentColumn& column : doc.columns) {
    std::string_view heading;
    if (!in.Int32(column.info) || !in.CountedText(heading)) return ListDocumentError::Damaged;
    ReadText(heading, column.heading, lineFeed);
  }
  for (ListDocumentColumn& column : doc.columns)
    if (!in.Int32(column.color)) return ListDocumentError::Damaged;

  const size_t count = size.columns * size.rows;
  doc.cellEnds.reserve(count);
  // Shift-JIS grows by half in UTF-8; reserving keeps the block from being copied.
  doc.cellText.reserve(in.Left() + in.Left() / 2);
  for (size_t i = 0; i < count; ++i) {
    std::string_view text;
    if (!in.CountedText(text)) return ListDocumentError::Damaged;
    ReadText(text, doc.cellText, lineFeed);
    doc.cellEnds.push_back(doc.cellText.size());
  }
  for (int32_t& height : doc.rowHeights)
    if (!in.Int32(height)) return ListDocumentError::Damaged;
  if (in.Left() != 0) return ListDocumentError::Damaged;

  // A row stored without a height takes the first row's.
  for (size_t r = 1; r < doc.rowHeights.size(); ++r)
    if (doc.rowHeights[r] == 0) doc.rowHeights[r] = doc.rowHeights[0];
  doc.lineFeedRemoved = lineFeed;
  return ListDocumentError::None;
}

// The first bytes of a file, or all of it; false when it cannot be read.
// Only a regular file is read: a FIFO named like a document would block for good.
bool ReadFile(const std::string& path, size_t limit, std::string& bytes,
              uint64_t* fileSize = nullptr) {
  return static_cast<bool>(fw::ReadRegularFile(path, bytes, limit, fileSize));
}

}  // namespace

ListDocumentRead ReadListDocument(std::string_view bytes) {
  ListDocumentRead result;
  Input in(bytes);
  GridSize size;
  result.error = ReadVersion(in);
  if (result.error == ListDocumentError::None) result.error = ReadSettings(in, result.document);
  if (result.error == ListDocumentError::None)
    result.error = CheckGridSize(result.document, in.Left(), size);
  if (result.error == ListDocumentError::None)
    result.error = ReadColumnSection(in, size, result.document);
  // A refused file gives nothing of itself to the caller.
  if (result.error != ListDocumentError::None) result.document = ListDocument();
  return result;
}

ListDocumentRead LoadListDocument(const std::string& path) {
  // The head and the settings come first, so a file of another kind, or one that
  // cannot hold the grid it announces, is refused before the rest is read.
  std::string bytes;
  uint64_t fileSize = 0;
  if (!ReadFile(path, kSettingsPrefix, bytes, &fileSize)) return {ListDocumentError::CannotOpen, {}};
  Input in(bytes);
  ListDocument settings;
  GridSize size;
  ListDocumentError error = ReadVersion(in);
  if (error == ListDocumentError::None) error = ReadSettings(in, settings);
  if (error == ListDocumentError::None)
    error = CheckGridSize(settings, fileSize - (bytes.size() - in.Left()), size);
  if (error != ListDocumentError::None) return {error, {}};
  if (!ReadFile(path, std::numeric_limits<size_t>::max(), bytes))
    return {ListDocumentError::CannotOpen, {}};
  return ReadListDocument(bytes);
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
