#pragma once
// Reading a delimited text file under either import rule, knowing nothing of windows:
// the file is read in blocks, decoded and cut into lines by one splitter, and each line
// is cut into fields by its rule. The column count and the reader go through the same
// steps, so they agree on every line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "transfer/ImportRules.h"

// The widest line's number of fields by the settings' rule: at least 1 under the new
// rule, 0 or more under the old one (0 means the file has no columns). Fails only when
// the file cannot be read; `why` then says why.
int32_t CountImportColumns(const std::string& path, const TextImportSettings& settings, fw::FileResult& why);

// What the reader hands on, in file order: the headings (when the first line holds
// them) and then each row, as exactly `columns` fields: missing ones empty, further ones
// dropped. A file holding nothing, or only its heading line, gives no rows.
struct ImportSink {
  std::function<void(std::vector<std::string>& fields)> Headings;
  std::function<void(std::vector<std::string>& fields)> Row;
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
