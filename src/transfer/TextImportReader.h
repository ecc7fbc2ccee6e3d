#pragma once
// Reading a delimited text file under either import rule, knowing nothing of windows:
// the file is read in blocks, decoded and cut into lines by one splitter, and each line
// is cut into fields by its rule. Under the new rule a quoted field left open at a line's
// end goes on over the line ends to its closing quote, so that a record may span lines.
// One pass counts the columns and makes the rows, so the count and the rows agree on
// every record.
//
// A large file in an encoding where an LF byte always ends a line is read in pieces
// side by side, each piece making its own rows, which are joined in file order at the
// end; a piece that ends inside a quoted field, and the one the field ends in, are read
// again. Every thread has ended when the reading returns.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/ListBox.h"
#include "transfer/ImportRules.h"

// What one pass over the file gave.
struct ImportedRows {
  // Fails only when the file cannot be read; then nothing else is filled in.
  fw::FileResult result;
  // The widest line's number of fields by the settings' rule: at least 1 under the new
  // rule, 0 or more under the old one (0 means the file has no columns).
  int32_t columns = 0;
  int64_t lines = 0;
  // Some bytes of the file read as no character in its encoding; each stands as U+FFFD
  // in the text read.
  bool unreadable = false;
  // The first line's fields when it holds the headings and the file has a line at all,
  // `columns` of them.
  bool hasHeadings = false;
  std::vector<std::string> headings;
  // Every other line, in file order; a line's missing fields are simply not stored.
  fw::ListRows rows;
};

// Reads the file. Under the old rule the reduced lines go to the debug console in file
// order once the file is known to have columns (a file without any leaves the console
// as it was); as the console keeps only its last lines, only those are printed.
ImportedRows ReadImportRows(const std::string& path, const TextImportSettings& settings);

// The column count alone, as ReadImportRows gives it, without making rows or logging.
// `why` says why when the file cannot be read (the count is then 0).
int32_t CountImportColumns(const std::string& path, const TextImportSettings& settings, fw::FileResult& why);

// A whole file as plain data: its columns, its headings (empty when the first line
// holds none) and its rows, each of exactly `columns` fields.
struct ImportedTable {
  fw::FileResult result;
  int32_t columns = 0;
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> rows;
};
ImportedTable ReadImportTable(const std::string& path, const TextImportSettings& settings);

// The smallest piece a large file is read in; tests make it small.
extern uint64_t gImportPieceBytes;
