#pragma once
// Writing a table as delimited text: the text export's layouts and the comma-separated
// file handed to export add-ons. Plain code over a table it only reads, writing through
// the atomic file so that a failed export leaves an existing file as it was.
//
// Text in memory is UTF-8; each file is converted with one converter, a record at a
// time, so memory does not grow with the output. UTF-16 files are big-endian with one
// byte-order mark at the front and every line end in UTF-16 too.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"

namespace fw {
class TextConverter;
}

// What the writers read of a table. Rows and columns count from 0.
class ExportSource {
 public:
  virtual ~ExportSource() = default;
  virtual int32_t Columns() const = 0;
  virtual int32_t Rows() const = 0;
  virtual std::string_view Heading(int32_t column) const = 0;
  virtual std::string_view Cell(int32_t row, int32_t column) const = 0;
  virtual bool Check(int32_t row, int32_t column) const = 0;
  virtual bool IsCheckColumn(int32_t column) const = 0;
};

// The options of a text export, in the order the export dialog hands them on.
struct TextExportOptions {
  int32_t separatorKind = 1;  // 1 comma, 2 tab, 3 spaces, any other: none
  bool transpose = false;
  bool header = true;
  bool trailingComma = false;
  bool oneLine = false;
  int32_t spaceCount = 1;
  std::string encoding = "UTF-8";  // an encoding name of the dialogs
};

struct ExportOutcome {
  fw::FileResult file;   // ok, or why the file could not be written
  bool lost = false;     // some character had no form in the encoding and became "?"
};

// The separator a text export puts between values.
std::string ExportSeparator(int32_t separatorKind, int32_t spaceCount);

// The text export: headings, then one record per row (or per column when transposed),
// or all records in one line. A field holding the separator, a double quote, a return
// or a line feed is written between double quotes with its quotes doubled; every other
// field as it stands.
ExportOutcome WriteTextExport(const ExportSource& table, const TextExportOptions& options,
                              const fw::FolderItem& target);

// A field of the add-on file: quotes doubled, and the whole enclosed in quotes when it
// holds a comma, a quote, a return or a line feed.
std::string AddonCsvField(std::string_view text);

// The comma-separated file an export add-on reads: headings when asked (never when
// transposed), then one line per row or column, each ended by a line feed. Checkbox
// columns give their cell texts.
ExportOutcome WriteAddonCsv(const ExportSource& table, const std::string& encoding, bool heading,
                            bool transpose, const fw::FolderItem& target);
