#include "storage/ListDocumentWriter.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Strings.h"
#include "storage/CellText.h"

namespace {

constexpr size_t kChunkSize = size_t(1) << 20;

class ChunkedOutput {
 public:
  explicit ChunkedOutput(const std::function<bool(std::string_view)>& put)
      : put_(put), buffer_(new char[kBufferSize]) {}

  void Int32(int32_t value) {
    if (Room() < 4) Flush();
    PutInt32(buffer_.get() + used_, static_cast<uint32_t>(value));
    used_ += 4;
  }
  // The caller keeps the text within 255 bytes.
  void LengthByteString(std::string_view text) {
    const char length = static_cast<char>(static_cast<unsigned char>(text.size()));
    Bytes(std::string_view(&length, 1));
    Bytes(text);
  }
  void CountedText(std::string_view text) {
    Int32(static_cast<int32_t>(text.size()));
    Bytes(text);
  }
  // Text in the file's encoding behind its byte count, converted straight into place;
  // the rare text that needs more goes through a string of its own.
  void EncodedText(std::string_view text) {
    if (Room() < 4 + text.size()) Flush();
    if (Room() >= 4 + text.size()) {
      char* at = buffer_.get() + used_;
      const size_t n = EncodeCellTextToFile(text, at + 4);
      if (n != std::string_view::npos) {
        PutInt32(at, static_cast<uint32_t>(n));
        used_ += 4 + n;
        if (used_ >= kChunkSize) Flush();
        return;
      }
    }
    encoded_.clear();
    AppendCellTextToFile(encoded_, text);
    CountedText(encoded_);
  }
  void Bytes(std::string_view bytes) {
    while (!bytes.empty()) {
      if (Room() == 0) Flush();
      const size_t n = std::min(Room(), bytes.size());
      std::memcpy(buffer_.get() + used_, bytes.data(), n);
      used_ += n;
      bytes.remove_prefix(n);
    }
    if (used_ >= kChunkSize) Flush();
  }
  bool Finish() {
    Flush();
    return ok_;
  }

 private:
  // A chunk goes out once it is full; the room past it takes the cell that filled it.
  static constexpr size_t kBufferSize = kChunkSize + (kChunkSize >> 2);

  static void PutInt32(char* at, uint32_t v) {
    at[0] = static_cast<char>(v >> 24);
    at[1] = static_cast<char>(v >> 16);
    at[2] = static_cast<char>(v >> 8);
    at[3] = static_cast<char>(v);
  }
  size_t Room() const { return kBufferSize - used_; }
  void Flush() {
    if (ok_ && used_) ok_ = put_(std::string_view(buffer_.get(), used_));
    used_ = 0;
  }

  const std::function<bool(std::string_view)>& put_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  std::string encoded_;
  bool ok_ = true;
};

std::string SettingText(int index, int32_t value) {
  // These eight are stored through a digits-only mask; readers take any text back as
  // its number, so only the look of the bytes differs from the others.
  if (index >= 31 && index <= 38) return fw::Format(value, "########");
  return std::to_string(value);
}

// A document's own cells; one whose cell list is short still writes one text per cell.
ListDocumentCellSource CellsOf(const ListDocument& doc) {
  return [&doc](size_t r, std::string_view* cells) {
    for (size_t c = 0; c < doc.ColumnCount(); ++c) {
      const size_t i = r * doc.ColumnCount() + c;
      cells[c] = i < doc.CellCount() ? doc.Cell(i) : std::string_view();
    }
  };
}

std::function<int32_t(size_t)> HeightsOf(const ListDocument& doc) {
  return [&doc](size_t r) { return doc.rowHeights[r]; };
}

}  // namespace

std::string_view ListDocumentStringSetting(std::string_view text) {
  if (text.size() <= 255) return text;
  size_t cut = 255;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

bool WriteListDocument(const ListDocument& doc, size_t rowCount, const ListDocumentCellSource& cells,
                       const std::function<int32_t(size_t row)>& heights,
                       const std::function<bool(std::string_view)>& put) {
  ChunkedOutput out(put);
  const size_t columns = doc.ColumnCount();
  // Without columns there is no row to store: the data part ends after the settings.
  const size_t rows = columns ? rowCount : 0;

  out.LengthByteString(kListDocumentHead);
  out.Int32(kListDocumentPrefCount);
  for (int i = 0; i < kListDocumentPrefCount; ++i) {
    int32_t value = doc.pref[i];
    if (i == 1) value = static_cast<int32_t>(columns);
    if (i == 2) value = static_cast<int32_t>(rows);
    out.LengthByteString(SettingText(i, value));
  }
  out.Int32(kListDocumentPrefSCount);
  for (const std::string& text : doc.prefS) out.LengthByteString(ListDocumentStringSetting(text));

  if (columns) {
    for (const ListDocumentColumn& column : doc.columns) {
      out.Int32(column.info);
      out.EncodedText(column.heading);
    }
    for (const ListDocumentColumn& column : doc.columns) out.Int32(column.color);
    std::vector<std::string_view> row(columns);
    for (size_t r = 0; r < rows; ++r) {
      cells(r, row.data());
      for (const std::string_view text : row) out.EncodedText(text);
    }
    for (size_t r = 0; r < rows; ++r) out.Int32(heights(r));
  }
  return out.Finish();
}

bool WriteListDocument(const ListDocument& doc,
                       const std::function<bool(std::string_view)>& put) {
  return WriteListDocument(doc, doc.RowCount(), CellsOf(doc), HeightsOf(doc), put);
}

std::string ListDocumentBytes(const ListDocument& doc) {
  std::string bytes;
  WriteListDocument(doc, [&bytes](std::string_view chunk) {
    bytes.append(chunk);
    return true;
  });
  return bytes;
}

fw::FileResult SaveListDocument(const fw::FolderItem& file, const ListDocument& doc, size_t rows,
                                const ListDocumentCellSource& cells,
                                const std::function<int32_t(size_t row)>& heights,
                                fw::FileStamp* written) {
  fw::AtomicFile out(file);
  // A save that was killed left its temporary file beside the document, as large as
  // the document: noted, the next save or start clears it away.
  out.RemoveNotedTemporaries();
  out.NoteUntilDone();
  fw::FileResult result = out.Open();
  if (!result) return result;
  WriteListDocument(doc, rows, cells, heights, [&out, &result](std::string_view chunk) {
    result = out.Write(chunk);
    return result.ok;
  });
  if (!result) return result;  // the temporary file goes with `out`
  result = out.Commit();
  if (result && written) *written = out.Written();
  return result;
}

fw::FileResult SaveListDocument(const fw::FolderItem& file, const ListDocument& doc) {
  return SaveListDocument(file, doc, doc.RowCount(), CellsOf(doc), HeightsOf(doc));
}
