#pragma once
// Reading a delimited text file under either import rule, knowing nothing of windows:
// the file is read in blocks, decoded and cut into lines by one splitter, and each line
// is cut into fields by its rule. The column count and the reader go through the same
// steps, so they agree on every line.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "transfer/ImportRules.h"

// The widest line's number of fields by the settings' rule: at least 1 under the new
// rule, 0 or more under the old one (0 means the file has no columns). Fails only when
// the file cannot be read; `why` then says why. `lines`, when given, receives the
// number of lines.
int32_t CountImportColumns(const std::string& path, const TextImportSettings& settings, fw::FileResult& why,
                           int64_t* lines = nullptr);

// What the reader hands on, in file order: the headings (when the first line holds
// them) and then each row, as exactly `columns` fields: missing ones empty, further ones
// dropped. A file holding nothing, or only its heading line, gives no rows.
// The fields are the reader's own buffer, reused for the next line: take them or copy
// them before returning.
struct ImportSink {
  std::function<void(std::vector<std::string>& fields)> Headings;
  std::function<void(std::vector<std::string>& fields)> Row;
  // In place of Row when set: the row's fields as views, valid during the call, which
  // spares a copy of every cell to a caller that copies them anyway.
  std::function<void(const std::vector<std::string_view>& fields)> RowView;
};

// Reads the file with `columns` columns. Under the old rule every reduced line goes to
// the debug console. Fails only when the file cannot be read.
fw::FileResult ReadImportText(const std::string& path, const TextImportSettings& settings, int32_t columns,
                              const ImportSink& sink);

// A whole file as plain data: its columns counted by the settings' rule, its headings
// (empty when the first line holds none) and its rows.
struct ImportedTable {
  fw::FileResult result;
  int32_t columns = 0;
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;
};
ImportedTable ReadImportTable(const std::string& path, const TextImportSettings& settings);
