#include "transfer/ExportWriter.h"

#include "platform/TextEncoding.h"
#include "util/Encodings.h"

namespace {

// Records go out converted, in blocks of about a megabyte.
class EncodedFile {
 public:
  EncodedFile(const fw::FolderItem& target, const std::string& encoding) : file_(target) {
    const fw::TextEncoding to = gEncGet(encoding);
    utf16_ = to.kind() == fw::TextEncoding::Kind::UTF16;
    if (to.kind() != fw::TextEncoding::Kind::UTF8)
      converter_ = fw::GetTextConverter(fw::Encodings::UTF8(), to, /*writeByteOrderMark=*/false);
  }

  fw::FileResult Open() {
    fw::FileResult opened = file_.Open();
    if (opened && utf16_) buffer_ = "\xFE\xFF";
    return opened;
  }

  // One record (or line) of UTF-8 text, converted as a whole: a stateful encoding
  // returns to ASCII at its end.
  void Put(std::string_view text) {
    if (text.empty()) return;
    if (!converter_) {
      buffer_.append(text);
    } else {
      bool lost = false;
      buffer_ += converter_->Convert(text, lost);
      lost_ = lost_ || lost;
    }
    if (buffer_.size() >= kBlock) Flush();
  }
  void EndLine() { buffer_ += utf16_ ? std::string_view("\0\n", 2) : std::string_view("\n"); }

  ExportOutcome Finish() {
    Flush();
    ExportOutcome outcome;
    outcome.file = file_.Commit();
    outcome.lost = lost_;
    return outcome;
  }

 private:
  static constexpr size_t kBlock = 1 << 20;
  void Flush() {
    if (!buffer_.empty()) file_.Write(buffer_);  // a failure is kept and reported by Commit
    buffer_.clear();
  }

  fw::AtomicFile file_;
  std::shared_ptr<fw::TextConverter> converter_;
  bool utf16_ = false;
  bool lost_ = false;
  std::string buffer_;
};

// Writes a record of `count` values joined by `separator`, leaving its last piece in
// `out` for the caller to finish. A long record (a transposed column of a million rows)
// goes out in pieces cut between values, so memory does not grow with it. `append`
// puts one value at the end of `out`.
template <typename Append>
void WriteRecord(EncodedFile& file, std::string& out, int32_t count, const std::string& separator, Append append) {
  constexpr size_t kPiece = 64 * 1024;
  out.clear();
  for (int32_t i = 0; i < count; ++i) {
    if (i) out += separator;
    append(out, i);
    if (out.size() >= kPiece) {
      file.Put(out);
      out.clear();
    }
  }
}

// Appends `text` between double quotes, each quote in it doubled.
void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (size_t from = 0;;) {
    const size_t quote = text.find('"', from);
    if (quote == std::string_view::npos) {
      out.append(text.substr(from));
      break;
    }
    out.append(text.substr(from, quote + 1 - from));
    out += '"';
    from = quote + 1;
  }
  out += '"';
}

// A field the export writes as it stands, unless it could be taken for more than one
// field or record: holding the separator, a quote or a line break, it goes out quoted
// the way spreadsheets (and our own import) read it. Plain fields, the great majority,
// are written exactly as they always were.
void AppendTextField(std::string& out, std::string_view text, std::string_view separator) {
  const bool quoted = text.find_first_of("\"\r\n") != std::string_view::npos ||
                      (!separator.empty() && text.find(separator) != std::string_view::npos);
  if (quoted) AppendQuoted(out, text);
  else out.append(text);
}

}  // namespace

std::string ExportSeparator(int32_t separatorKind, int32_t spaceCount) {
  switch (separatorKind) {
    case 1: return ",";
    case 2: return "\t";
    case 3: return spaceCount > 0 ? std::string(static_cast<size_t>(spaceCount), ' ') : std::string();
    default: return {};
  }
}

ExportOutcome WriteTextExport(const ExportSource& table, const TextExportOptions& options,
                              const fw::FolderItem& target) {
  EncodedFile file(target, options.encoding);
  if (fw::FileResult opened = file.Open(); !opened) return {opened, false};
  const int32_t columns = table.Columns(), rows = table.Rows();
  // A table without columns, or a transposed one without rows, has no value to write.
  if (columns == 0 || (options.transpose && rows == 0)) return file.Finish();

  const std::string separator = ExportSeparator(options.separatorKind, options.spaceCount);
  auto value = [&](int32_t row, int32_t column) -> std::string_view {
    if (table.IsCheckColumn(column)) return table.Check(row, column) ? "true" : "false";
    return table.Cell(row, column);
  };
  std::string record;
  if (!options.transpose && options.header) {
    WriteRecord(file, record, columns, separator,
                [&](std::string& out, int32_t c) { AppendTextField(out, table.Heading(c), separator); });
    file.Put(record);
    file.EndLine();
  }
  const int32_t records = options.transpose ? columns : rows;
  const int32_t values = options.transpose ? rows : columns;
  for (int32_t r = 0; r < records; ++r) {
    WriteRecord(file, record, values, separator, [&](std::string& out, int32_t v) {
      AppendTextField(out, options.transpose ? value(v, r) : value(r, v), separator);
    });
    if (options.trailingComma) record += ',';
    file.Put(record);
    if (!options.oneLine) file.EndLine();
  }
  if (options.oneLine) file.EndLine();
  return file.Finish();
}

std::string AddonCsvField(std::string_view text) {
  std::string field;
  AppendTextField(field, text, ",");
  return field;
}

ExportOutcome WriteAddonCsv(const ExportSource& table, const std::string& encoding, bool heading,
                            bool transpose, const fw::FolderItem& target) {
  EncodedFile file(target, encoding);
  if (fw::FileResult opened = file.Open(); !opened) return {opened, false};
  const int32_t columns = table.Columns(), rows = table.Rows();
  if (columns == 0 || (transpose && rows == 0)) return file.Finish();
  std::string record;
  if (!transpose && heading) {
    WriteRecord(file, record, columns, ",",
                [&](std::string& out, int32_t c) { AppendTextField(out, table.Heading(c), ","); });
    file.Put(record);
    file.EndLine();
  }
  const int32_t records = transpose ? columns : rows;
  const int32_t values = transpose ? rows : columns;
  for (int32_t r = 0; r < records; ++r) {
    WriteRecord(file, record, values, ",", [&](std::string& out, int32_t v) {
      AppendTextField(out, transpose ? table.Cell(v, r) : table.Cell(r, v), ",");
    });
    file.Put(record);
    file.EndLine();
  }
  return file.Finish();
}
