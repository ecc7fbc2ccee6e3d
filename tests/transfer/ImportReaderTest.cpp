// The reader as other callers use it, without a window: the count and the rows agree,
// the old rule logs every reduced line, and the rule is the one the settings name.
#include "transfer/TextImportReader.h"

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "util/DebugConsole.h"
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

}  // namespace
