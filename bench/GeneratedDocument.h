#pragma once
// A large list document made up for benchmarks: every cell is worked out from its row
// and column alone, so a benchmark can write the file without holding the document and
// later check any cell of what it read back against what was written.
#include <cstddef>
#include <string>

// The text of one cell: ids, Japanese names and addresses, half-width kana, prices,
// dates, mixed Latin and Japanese, long kana notes, a few characters that Shift-JIS
// cannot hold, and many empty cells, of varied length.
std::string GeneratedCell(size_t row, size_t column);

// Writes the document's file (rows x columns of GeneratedCell) straight to `path`, in
// the document format, without building the document in memory. Returns the file's size.
size_t WriteGeneratedDocument(const std::string& path, size_t rows, size_t columns);

// Where benchmarks keep their generated files: $TMPDIR or /tmp.
std::string BenchFilePath(const std::string& name);

// A field of /proc/self/status ("VmRSS", "VmHWM") in megabytes.
double StatusMegabytes(const char* field);
// Starts the process's peak memory (VmHWM) again from its present size.
void ResetPeakMemory();
