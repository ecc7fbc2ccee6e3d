// The reader as other callers use it, without a window: the count and the rows agree,
// the old rule logs every reduced line, and the rule is the one the settings name.
#include "transfer/TextImportReader.h"

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "util/DebugConsole.h"
#include "util/Encodings.h"
#include "util/Globals.h"

namespace {

std::string Write(const std::string& bytes) {
  fw::FolderItem file = fw::MakeTemporaryFolder("reader").Child("in.txt");
  EXPECT_TRUE(fw::AtomicFile::WriteFile(file, bytes).ok);
  return file.AbsolutePath();
}

// The file's table, and its column count alone, read in pieces of at least `bytes`.
struct PieceRead {
  ImportedTable table;
  int32_t counted = 0;
};
PieceRead ReadInPieces(const std::string& path, const TextImportSettings& settings, uint64_t bytes) {
  const uint64_t saved = gImportPieceBytes;
  gImportPieceBytes = bytes;
  PieceRead read{ReadImportTable(path, settings)};
  fw::FileResult why;
  read.counted = CountImportColumns(path, settings, why);
  gImportPieceBytes = saved;
  return read;
}

TEST(ImportReaderTest, ReadsByTheSettingsRuleWhateverThePreferenceSays) {
  const std::string path = Write("h1,h2\n\"x,y\",z\n");
  TextImportSettings old;
  old.pImportMode = 0;
  gPref[12] = 1;
  if (gDebugConsole) gDebugConsole->Close();
  ImportedTable table = ReadImportTable(path, old);
  ASSERT_TRUE(table.result.ok);
  EXPECT_EQ(table.columns, 3);
  EXPECT_EQ(table.headings, (std::vector<std::string>{"h1", "h2", ""}));
  EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"\"x", "y\"", "z"}}));
  ASSERT_NE(gDebugConsole, nullptr);
  EXPECT_EQ(gDebugConsole->Top(), -300);
  EXPECT_EQ(gDebugConsole->StatLB.ListCount(), 2);
  EXPECT_EQ(gDebugConsole->StatLB.Cell(1), "\"x,y\",z");
  gDebugConsole->Close();

  TextImportSettings fresh;
  table = ReadImportTable(path, fresh);
  EXPECT_EQ(table.columns, 2);
  EXPECT_EQ(table.rows, (std::vector<std::vector<std::string>>{{"x,y", "z"}}));
  EXPECT_EQ(gDebugConsole, nullptr);

  fw::FileResult why;
  EXPECT_EQ(CountImportColumns("/nonexistent/in.txt", fresh, why), 0);
  EXPECT_FALSE(why.ok);
}

// A file read in many small pieces side by side gives what it gives read whole: the
// heading from the first piece, every row in order, the widest line wherever it is, and
// under the old rule every reduced line on the console in file order.
TEST(ImportReaderTest, PiecesReadSideBySideGiveWhatTheWholeFileGives) {
  std::string text = "\xEF\xBB\xBF\"見出し,1\",b,c\r\n";
  for (int r = 0; r < 400; ++r) {
    text += std::to_string(r) + ",\"表,\"\"x\"\"\",ｶﾅ 007,007";
    if (r == 333) text += ",d,e,f,g";
    if (r % 7 == 0) text += ",";
    text += r % 3 ? "\n" : "\r\n";
    if (r % 50 == 0) text += "\n";
  }
  const struct {
    const char* name;
    const char* encoding;
    int32_t mode;
  } cases[] = {{"new rule, UTF-8", "UTF-8", 1}, {"new rule, Shift-JIS", "Shift-JIS", 1},
                 {"new rule, EUC-JP", "EUC-JP", 1}, {"old rule", "UTF-8", 0}};
  const uint64_t pieceBytes = gImportPieceBytes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write(gEncText(text, "UTF-8", c.encoding));
    TextImportSettings settings;
    settings.pEnc = c.encoding;
    settings.pImportMode = c.mode;
    settings.pImportSep = c.mode == 1 ? kSepComma : 101;
    settings.pCutZ = true;
    std::vector<std::string> logged[2];
    ImportedTable tables[2];
    for (int pieces = 0; pieces < 2; ++pieces) {
      gImportPieceBytes = pieces ? 1500 : pieceBytes;
      if (gDebugConsole) gDebugConsole->Close();
      tables[pieces] = ReadImportTable(path, settings);
      ASSERT_TRUE(tables[pieces].result.ok);
      if (gDebugConsole)
        for (int32_t i = 0; i < gDebugConsole->StatLB.ListCount(); ++i)
          logged[pieces].push_back(gDebugConsole->StatLB.Cell(i));
    }
    gImportPieceBytes = pieceBytes;
    EXPECT_EQ(tables[1].columns, tables[0].columns);
    EXPECT_EQ(tables[1].headings, tables[0].headings);
    EXPECT_EQ(tables[1].rows, tables[0].rows);
    EXPECT_EQ(logged[1], logged[0]);
    ASSERT_EQ(tables[0].rows.size(), 408u);
    EXPECT_EQ(tables[0].columns, c.mode == 1 ? 8 : 10);
    if (c.mode == 1) {
      EXPECT_EQ(tables[0].headings[0], "見出し,1");
      EXPECT_EQ(tables[0].rows[407][1], "表,\"x\"");
      EXPECT_EQ(tables[0].rows[407][2], "ｶﾅ 007");
      EXPECT_EQ(tables[0].rows[407][3], "7");
    } else {
      EXPECT_EQ(logged[0].size(), 409u);
    }
  }
  if (gDebugConsole) gDebugConsole->Close();
}

// Quoted fields that run over line ends, many of them across the ends of the pieces and
// one over several pieces, and a quote that nothing closes, several pieces before the end:
// read in pieces side by side the file gives the rows it was written from, as it does
// read whole.
TEST(ImportReaderTest, QuotedLineBreaksReadTheSameInPieces) {
  std::vector<std::vector<std::string>> expected;
  std::string text = "見出し,B,C\n";
  const char* const ends[] = {"\n", "\r\n", "\r"};
  auto stray = [&] {
    text += "\"開いたまま,a\n";
    expected.push_back({"開いたまま,a", "", ""});
  };
  for (int r = 0; r < 300; ++r) {
    if (r == 240) stray();
    std::vector<std::string> row{std::to_string(r), "かな" + std::string(r % 5, 'x'), ""};
    if (r < 240) {
      if (r % 4 == 1) row[1] = "一行目" + std::string(ends[r % 3]) + "二行目,\"続き\"" + ends[(r + 1) % 3];
      if (r % 6 == 2) row[2] = std::string(ends[r % 3]) + "\"" + ends[(r + 2) % 3];
      if (r == 100)
        for (int k = 0; k < 150; ++k) row[2] += "長い" + std::string(ends[k % 3]);
    }
    expected.push_back(row);
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) text += ",";
      if (row[c].find_first_of("\r\n\",") == std::string::npos) {
        text += row[c];
        continue;
      }
      text += "\"";
      for (char ch : row[c]) text += ch == '"' ? std::string("\"\"") : std::string(1, ch);
      text += "\"";
    }
    text += r % 2 ? "\n" : "\r\n";
  }

  const uint64_t pieceBytes = gImportPieceBytes;
  for (const char* encoding : {"UTF-8", "Shift-JIS", "EUC-JP"}) {
    SCOPED_TRACE(encoding);
    const std::string path = Write(gEncText(text, "UTF-8", encoding));
    TextImportSettings settings;
    settings.pEnc = encoding;
    for (uint64_t bytes : {pieceBytes, uint64_t(1500), uint64_t(97)}) {
      SCOPED_TRACE(bytes);
      const auto [table, counted] = ReadInPieces(path, settings, bytes);
      ASSERT_TRUE(table.result.ok);
      EXPECT_EQ(counted, 3);
      EXPECT_EQ(table.columns, 3);
      EXPECT_EQ(table.headings, (std::vector<std::string>{"見出し", "B", "C"}));
      EXPECT_EQ(table.rows, expected);
    }
  }
}

// Records whose every line closes one quoted field and opens the next: `"x`, then lines
// of `left","right` with quotes doubled in the words, and either `end"`, which closes the
// record, or nothing, so that the quote stays open to the end of the file. Closed, a
// record is one row of a field a line; open, its first line reads as it stands and
// every other line as a row of its own, as they always read, whole or in pieces side by
// side. The third file starts with a quoted field of many lines, which pieces read side
// by side go on reading after, and then has an open record.
// Cutting the whole record again at every line took time that grew with the square of
// its length: minutes for each reading at the larger size, which now takes a fraction of
// a second, so that a return to the square runs into the test's time-out without the
// test reading a clock.
TEST(ImportReaderTest, ChainsOfQuotedFieldsReadAsBeforeInTimeLinearInTheirLength) {
  const char* const words[] = {"a", "かな", "", "表 x", "b\"\"c", "1.50"};
  const char* const ends[] = {"\n", "\r\n", "\r"};
  auto unquoted = [](std::string word) {
    for (size_t at = word.find("\"\""); at != std::string::npos; at = word.find("\"\"", at + 1)) word.erase(at, 1);
    return word;
  };
  const uint64_t pieceBytes = gImportPieceBytes;
  for (const int lines : {300, 200000}) {
    for (const char* shape : {"closed", "open", "a long field, then open"}) {
      std::string text;
      std::vector<std::vector<std::string>> rows;
      auto chain = [&](int count, bool closes) {
        text += "\"x";
        std::vector<std::string> fields{"x"};
        std::vector<std::vector<std::string>> alone{{"x"}};
        for (int i = 0; i < count; ++i) {
          const std::string left = words[i % 6], right = words[(i / 6 + i) % 6], end = ends[i % 3];
          text += end + left + "\",\"" + right;
          fields.back() += end + unquoted(left);
          fields.push_back(unquoted(right));
          // Read alone the line keeps its separator and loses its single quotes.
          alone.push_back({unquoted(left) + "," + unquoted(right)});
        }
        if (closes) {
          text += "\nend\"\n";
          fields.back() += "\nend";
          rows.push_back(fields);
        } else {
          text += "\n";
          rows.insert(rows.end(), alone.begin(), alone.end());
        }
      };
      if (std::string(shape) == "a long field, then open") {
        text += "\"x";
        std::string field = "x";
        for (int i = 0; i < lines / 2; ++i) {
          text += ends[i % 3] + std::string(words[i % 6]);
          field += ends[i % 3] + unquoted(words[i % 6]);
        }
        text += "\nend\"\n";
        rows.push_back({field + "\nend"});
        chain(lines / 2, false);
      } else {
        chain(lines, std::string(shape) == "closed");
      }
      size_t columns = 0;
      for (const auto& row : rows) columns = std::max(columns, row.size());
      for (auto& row : rows) row.resize(columns);
      for (const char* encoding : {"UTF-8", "Shift-JIS"}) {
        if (lines > 300 && std::string(encoding) != "UTF-8") continue;
        const std::string path = Write(gEncText(text, "UTF-8", encoding));
        TextImportSettings settings;
        settings.pEnc = encoding;
        settings.pImportHead = false;
        for (const uint64_t bytes : {pieceBytes, uint64_t(lines > 300 ? 65536 : 97)}) {
          SCOPED_TRACE(testing::Message() << lines << " lines, " << shape << ", " << encoding << ", " << bytes);
          const auto [table, counted] = ReadInPieces(path, settings, bytes);
          ASSERT_TRUE(table.result.ok);
          EXPECT_EQ(counted, static_cast<int32_t>(columns));
          EXPECT_EQ(table.columns, static_cast<int32_t>(columns));
          EXPECT_EQ(table.rows, rows);
        }
      }
    }
  }
}

// The console keeps its last lines only; a large old-rule import leaves it holding the
// file's last lines, the oldest first, and a small one adds to what it held.
TEST(ImportReaderTest, TheConsoleEndsWithTheLastReducedLines) {
  const size_t keep = StatListBox::kMaxLines;
  std::string text;
  for (size_t r = 0; r < keep + 50; ++r) text += "r" + std::to_string(r) + " x\n";
  const std::string large = Write(text);
  const std::string small = Write("a b\n");
  TextImportSettings settings;
  settings.pImportMode = 0;
  settings.pImportSep = 101;
  settings.pImportHead = false;
  const uint64_t pieceBytes = gImportPieceBytes;
  gImportPieceBytes = 64 << 10;
  if (gDebugConsole) gDebugConsole->Close();
  print("before");
  ASSERT_TRUE(ReadImportRows(large, settings).result.ok);
  gImportPieceBytes = pieceBytes;
  ASSERT_EQ(static_cast<size_t>(gDebugConsole->StatLB.ListCount()), keep);
  EXPECT_EQ(gDebugConsole->StatLB.Cell(0), "r50,x");
  EXPECT_EQ(gDebugConsole->StatLB.Cell(static_cast<int32_t>(keep) - 1), "r" + std::to_string(keep + 49) + ",x");
  EXPECT_EQ(gDebugConsole->StatLB.ListIndex(), static_cast<int32_t>(keep) - 1);
  ASSERT_TRUE(ReadImportRows(small, settings).result.ok);
  EXPECT_EQ(gDebugConsole->StatLB.Cell(static_cast<int32_t>(keep) - 2), "r" + std::to_string(keep + 49) + ",x");
  EXPECT_EQ(gDebugConsole->StatLB.Cell(static_cast<int32_t>(keep) - 1), "a,b");
  gDebugConsole->Close();
}

}  // namespace
