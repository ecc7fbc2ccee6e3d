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
