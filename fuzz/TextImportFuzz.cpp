// The delimited-text import reader. The first two bytes pick the settings: the rule, the
// separator, the options, the encoding (every one the dialog offers, and the guess) and
// a piece size of a few bytes, so that the file is read in many pieces side by side and
// lines and characters are cut at the pieces' ends. Read in pieces the file gives what it
// gives read whole, the console's lines included, quoted fields that run over line ends
// across the pieces' ends too; the column count agrees with the rows, every row has
// exactly as many fields as the columns, none is kept beyond them, only the new rule's
// quoted fields hold line ends, and bytes that read as no character are found in pieces
// as in the whole file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/FuzzShell.h"
#include "transfer/TextImportReader.h"
#include "util/DebugConsole.h"
#include "util/Globals.h"

namespace {

const char* const kEncodings[] = {"Shift-JIS", "UTF-8", "UTF-16", "JIS", "EUC", "Auto"};
// The codes of the separator choices: comma, tab, and the old rule's combinations.
const int32_t kSeparators[] = {kSepComma, kSepTab, 100, 10, 1, 110, 101, 111};

struct Reading {
  ImportedTable table;
  std::vector<std::string> console;
};

Reading Read(const std::string& path, const TextImportSettings& settings, uint64_t pieceBytes) {
  gImportPieceBytes = pieceBytes;
  if (gDebugConsole) gDebugConsole->Close();
  Reading reading;
  reading.table = ReadImportTable(path, settings);
  if (gDebugConsole)
    for (int32_t i = 0; i < gDebugConsole->StatLB.ListCount(); ++i)
      reading.console.push_back(gDebugConsole->StatLB.Cell(i));
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartOffscreen(argc, argv);
  InitVal();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  TextImportSettings settings;
  settings.pImportMode = data[0] & 1 ? 1 : 0;
  settings.pImportHead = data[0] & 2;
  settings.pCutD = data[0] & 4;
  settings.pCutZ = data[0] & 8;
  settings.pBsc = data[0] & 16;
  settings.pImportSep = kSeparators[(data[0] >> 5) & 7];
  settings.pEnc = kEncodings[(data[1] & 15) % std::size(kEncodings)];
  const uint64_t pieceBytes = 1 + (data[1] >> 4) * 3;
  const std::string path =
      fuzz::WriteScratch("import.txt", std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2));

  const Reading whole = Read(path, settings, uint64_t(1) << 40);
  const Reading pieces = Read(path, settings, pieceBytes);
  fuzz::Check(whole.table.result.ok && pieces.table.result.ok, "a readable file was not read");
  fuzz::Check(pieces.table.columns == whole.table.columns, "read in pieces the columns differ");
  fuzz::Check(pieces.table.headings == whole.table.headings, "read in pieces the headings differ");
  fuzz::Check(pieces.table.rows == whole.table.rows, "read in pieces the rows differ");
  fuzz::Check(pieces.console == whole.console, "read in pieces the console shows other lines");

  const int32_t columns = whole.table.columns;
  fuzz::Check(columns >= (settings.NewRule() ? 1 : 0), "too few columns for the rule");
  fuzz::Check(whole.table.headings.empty() || whole.table.headings.size() == static_cast<size_t>(columns),
              "the headings do not match the columns");
  // Only a quoted field under the new rule goes on over a line end; the old rule reads
  // line by line.
  auto holdsLineEnd = [](const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; };
  for (const std::string& heading : whole.table.headings)
    fuzz::Check(settings.NewRule() || !holdsLineEnd(heading), "under the old rule a heading holds a line end");
  for (const auto& row : whole.table.rows) {
    fuzz::Check(row.size() == static_cast<size_t>(columns), "a row does not match the columns");
    for (const std::string& cell : row)
      fuzz::Check(settings.NewRule() || !holdsLineEnd(cell), "under the old rule a cell holds a line end");
  }

  gImportPieceBytes = uint64_t(1) << 40;
  const bool unreadable = ReadImportRows(path, settings).unreadable;
  gImportPieceBytes = pieceBytes;
  fw::FileResult why;
  fuzz::Check(CountImportColumns(path, settings, why) == columns, "the column count disagrees with the rows");
  const ImportedRows rows = ReadImportRows(path, settings);
  fuzz::Check(rows.unreadable == unreadable, "read in pieces the unreadable bytes are told otherwise");
  fuzz::Check(rows.rows.Count() == whole.table.rows.size(), "the rows differ from the table's");
  for (size_t r = 0; r < rows.rows.Count(); ++r)
    fuzz::Check(rows.rows.Cell(r, columns).empty(), "a row holds a field beyond the columns");
  if (gDebugConsole) gDebugConsole->Close();
  return 0;
}
