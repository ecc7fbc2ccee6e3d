#include "storage/ListDocumentReader.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "platform/Strings.h"
#include "storage/CellText.h"
#include "storage/StoredNumber.h"

namespace {

// The longest head plus the settings the head check reads: four length-byte strings
// and the count before them.
constexpr size_t kHeadPrefix = 256 + 4 + 4 * 256;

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
  std::string_view head;
  if (!in.LengthByteString(head)) return ListDocumentError::Damaged;
  if (fw::Val(fw::NthField(head, ":", 2)) != kListDocumentVersion)
    return ListDocumentError::BadVersion;
  return ListDocumentError::None;
}

bool ReadSettingsCount(Input& in, int32_t limit, int32_t& count) {
  return in.Int32(count) && count >= 0 && count <= limit;
}

std::string ReadableText(std::string_view stored, bool& lineFeedRemoved) {
  std::string text = CellTextFromFile(stored);
  if (text.find('\n') != std::string::npos) {
    std::erase(text, '\n');
    lineFeedRemoved = true;
  }
  return text;
}

ListDocumentError ReadBody(Input& in, ListDocument& doc) {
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

  const int32_t columns = n > 1 ? doc.pref[1] : 0;
  const int32_t rows = n > 2 ? doc.pref[2] : 0;
  if (columns < 0 || rows < 0) return ListDocumentError::Damaged;
  if (columns == 0) return in.Left() == 0 ? ListDocumentError::None : ListDocumentError::Damaged;

  // Every column needs at least 12 bytes and every row 4 per cell plus its height, so
  // counts that the file cannot hold are refused before anything is made for them.
  const uint64_t left = in.Left();
  const uint64_t c = static_cast<uint64_t>(columns);
  if (c > left / 12) return ListDocumentError::Damaged;
  const uint64_t perRow = 4 * c + 4;
  if (static_cast<uint64_t>(rows) > (left - 12 * c) / perRow) return ListDocumentError::Damaged;

  doc.SetSize(static_cast<size_t>(columns), static_cast<size_t>(rows));
  bool lineFeed = false;
  for (ListDocumentColumn& column : doc.columns) {
    std::string_view heading;
    if (!in.Int32(column.info) || !in.CountedText(heading)) return ListDocumentError::Damaged;
    column.heading = ReadableText(heading, lineFeed);
  }
  for (ListDocumentColumn& column : doc.columns)
    if (!in.Int32(column.color)) return ListDocumentError::Damaged;
  for (std::string& cell : doc.cells) {
    std::string_view text;
    if (!in.CountedText(text)) return ListDocumentError::Damaged;
    cell = ReadableText(text, lineFeed);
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
bool ReadFile(const std::string& path, size_t limit, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) return false;
  file.seekg(0, std::ios::beg);
  bytes.resize(std::min<uint64_t>(static_cast<uint64_t>(size), limit));
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.gcount() == static_cast<std::streamsize>(bytes.size());
}

}  // namespace

ListDocumentRead ReadListDocument(std::string_view bytes) {
  ListDocumentRead result;
  Input in(bytes);
  result.error = ReadVersion(in);
  if (result.error == ListDocumentError::None) result.error = ReadBody(in, result.document);
  // A refused file gives nothing of itself to the caller.
  if (result.error != ListDocumentError::None) result.document = ListDocument();
  return result;
}

ListDocumentRead LoadListDocument(const std::string& path) {
  // The head comes first, so a file of another kind is refused after a few bytes.
  std::string bytes;
  if (!ReadFile(path, kHeadPrefix, bytes)) return {ListDocumentError::CannotOpen, {}};
  Input head(bytes);
  if (ListDocumentError error = ReadVersion(head); error != ListDocumentError::None)
    return {error, {}};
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
