// The delimited-text writers, over a small table, read back byte for byte.
#include "transfer/ExportWriter.h"

#include <gtest/gtest.h>

#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"

namespace {

// The column count comes from headings and the row count from cells, so each row of cells and
// checks needs an entry for every heading. IsCheckColumn is false for any column past
// checkColumns, so a table that leaves checkColumns empty never reads checks.
struct Table : ExportSource {
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> cells;
  std::vector<bool> checkColumns;
  std::vector<std::vector<bool>> checks;
  int32_t Columns() const override { return static_cast<int32_t>(headings.size()); }
  int32_t Rows() const override { return static_cast<int32_t>(cells.size()); }
  std::string_view Heading(int32_t c) const override { return headings[c]; }
  std::string_view Cell(int32_t r, int32_t c) const override { return cells[r][c]; }
  bool Check(int32_t r, int32_t c) const override { return checks[r][c]; }
  bool IsCheckColumn(int32_t c) const override { return c < static_cast<int32_t>(checkColumns.size()) && checkColumns[c]; }
};

Table XY() {
  Table t;
  t.headings = {"X", "Y"};
  t.cells = {{"a", "b"}, {"c", "d"}};
  return t;
}

// Gives "<unreadable>" when the stream cannot be opened, so a missing output fails the byte
// comparison with a visible value.
std::string ReadAll(const fw::FolderItem& f) {
  auto s = fw::BinaryStream::Open(f);
  return s ? s->Read(f.Length()) : std::string("<unreadable>");
}

class ExportWriterTest : public testing::Test {
 protected:
  // Each test writes into its own temporary folder, which TearDown empties and then deletes.
  void SetUp() override { folder_ = fw::MakeTemporaryFolder("export"); }
  void TearDown() override {
    for (auto& item : folder_.Items()) item.Delete();
    folder_.Delete();
  }
  // Every call writes the same out.txt, so each case replaces the previous output. lost is copied
  // out only when a pointer is given. A failed write is recorded with the writer's message, but
  // the file is still read back.
  std::string Export(const Table& t, const TextExportOptions& o, bool* lost = nullptr) {
    fw::FolderItem out = folder_.Child("out.txt");
    ExportOutcome outcome = WriteTextExport(t, o, out);
    EXPECT_TRUE(outcome.file.ok) << outcome.file.message;
    if (lost) *lost = outcome.lost;
    return ReadAll(out);
  }
  fw::FolderItem folder_;
};

// Options run in this order: separator kind, transpose, heading, trailing separator, one line,
// spaces, encoding. Kind 1 is a comma, 2 a tab, 3 that many spaces (zero or fewer gives none), and
// any other kind joins fields with nothing. For "one line", the heading keeps its own line and
// then a,b,c,d all go on one line, each followed by a comma.
TEST_F(ExportWriterTest, LayoutsOfEveryOption) {
  struct Case {
    const char* name;
    TextExportOptions options;
    std::string bytes;
  } cases[] = {
      {"comma with heading", {1, false, true, false, false, 1, "UTF-8"}, "X,Y\na,b\nc,d\n"},
      {"trailing comma", {1, false, true, true, false, 1, "UTF-8"}, "X,Y\na,b,\nc,d,\n"},
      {"one line", {1, false, true, true, true, 1, "UTF-8"}, "X,Y\na,b,c,d,\n"},
      {"transposed ignores heading", {1, true, true, false, false, 1, "UTF-8"}, "a,c\nb,d\n"},
      {"transposed one line", {1, true, false, true, true, 1, "UTF-8"}, "a,c,b,d,\n"},
      {"tab", {2, false, false, false, false, 1, "UTF-8"}, "a\tb\nc\td\n"},
      {"three spaces", {3, false, false, false, false, 3, "UTF-8"}, "a   b\nc   d\n"},
      {"no spaces", {3, false, false, false, false, 0, "UTF-8"}, "ab\ncd\n"},
      {"negative spaces", {3, false, false, false, false, -4, "UTF-8"}, "ab\ncd\n"},
      {"unknown separator", {7, false, true, false, false, 1, "UTF-8"}, "XY\nab\ncd\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Export(XY(), c.options), c.bytes) << c.name;
}

// A field is quoted only when it holds what would split it: the active separator, a quote, a
// return or a line feed. Inside the quotes, each quote is doubled. With two spaces as the
// separator, only a run of two splits, so "a b" stays bare.
TEST_F(ExportWriterTest, FieldsThatWouldSplitAreQuotedAndOthersGoOutAsTheyStand) {
  struct Case {
    const char* name;
    int32_t separatorKind, spaces;
    std::string heading, cell, bytes;
  } cases[] = {
      {"comma in a comma file", 1, 1, "姓,名", "山田, 太郎", "\"姓,名\"\n\"山田, 太郎\"\n"},
      {"quotes doubled", 1, 1, "H", "say \"hi\"", "H\n\"say \"\"hi\"\"\"\n"},
      {"a lone quote", 2, 1, "H", "\"", "H\n\"\"\"\"\n"},
      {"line feed", 1, 1, "H", "line\nbreak", "H\n\"line\nbreak\"\n"},
      {"return", 2, 1, "H", "a\rb", "H\n\"a\rb\"\n"},
      {"tab in a tab file", 2, 1, "H", "a\tb", "H\n\"a\tb\"\n"},
      {"comma in a tab file stays", 2, 1, "H,I", "a,b", "H,I\na,b\n"},
      {"tab in a comma file stays", 1, 1, "H", "a\tb", "H\na\tb\n"},
      {"one space separator", 3, 1, "H", "a b", "H\n\"a b\"\n"},
      {"two spaces: a single one stays", 3, 2, "H", "a b", "H\na b\n"},
      {"two spaces held", 3, 2, "H", "a  b", "H\n\"a  b\"\n"},
      {"no separator quotes only quotes", 7, 1, "H", "a,b \"c\"", "H\n\"a,b \"\"c\"\"\"\n"},
      {"plain text untouched", 1, 1, "H", " 12.50 ¥＼'", "H\n 12.50 ¥＼'\n"},
  };
  for (const Case& c : cases) {
    Table t;
    t.headings = {c.heading};
    t.cells = {{c.cell}};
    EXPECT_EQ(Export(t, {c.separatorKind, false, true, false, false, c.spaces, "UTF-8"}), c.bytes) << c.name;
  }
  // Transposed and on one line alike; checks are words that never need quotes.
  Table t;
  // In a check column the cell text is ignored and the check is written as true or false.
  t.headings = {"☑", "T"};
  t.checkColumns = {true, false};
  t.cells = {{"ignored", "x,y"}, {"", "q\""}};
  t.checks = {{true, false}, {false, false}};
  EXPECT_EQ(Export(t, {1, false, false, false, false, 1, "UTF-8"}), "true,\"x,y\"\nfalse,\"q\"\"\"\n");
  // Transposed, each column becomes a line: column 0's checks come first, then column 1's cells,
  // all on one line with a trailing comma.
  EXPECT_EQ(Export(t, {1, true, false, true, true, 1, "UTF-8"}), "true,false,\"x,y\",\"q\"\"\",\n");
}

// With no rows, the heading alone gives "X,Y\n". One-line layout adds an empty data line after it.
TEST_F(ExportWriterTest, TablesWithoutValues) {
  Table noRows = XY();
  noRows.cells.clear();
  EXPECT_EQ(Export(noRows, {1, false, true, false, false, 1, "UTF-8"}), "X,Y\n");
  EXPECT_EQ(Export(noRows, {1, false, false, false, false, 1, "UTF-8"}), "");
  EXPECT_EQ(Export(noRows, {1, false, true, true, true, 1, "UTF-8"}), "X,Y\n\n");
  // Nothing is read that is not there: a transposed table without rows, or no columns.
  EXPECT_EQ(Export(noRows, {1, true, true, false, false, 1, "UTF-8"}), "");
  EXPECT_EQ(Export(Table{}, {1, false, true, false, false, 1, "UTF-8"}), "");
}

// The "デフォルト" entry writes the same bytes as UTF-8.
TEST_F(ExportWriterTest, EncodingsOfOneFile) {
  Table t;
  t.headings = {"表", "ｶﾅ"};
  t.cells = {{"日本", "a"}};
  struct Case {
    const char* encoding;
    std::string bytes;
  } cases[] = {
      {"UTF-8", "表,ｶﾅ\n日本,a\n"},
      {"Shift-JIS", "\x95\x5C,\xB6\xC5\n\x93\xFA\x96\x7B,a\n"},
      {"EUC", "\xC9\xBD,\x8E\xB6\x8E\xC5\n\xC6\xFC\xCB\xDC,a\n"},
      {"UTF-16", std::string("\xFE\xFF\x88\x68\x00,\xFF\x76\xFF\x85\x00\n\x65\xE5\x67\x2C\x00,\x00" "a\x00\n", 22)},
      {"デフォルト", "表,ｶﾅ\n日本,a\n"},
  };
  // The UTF-16 case gives its length, 22, because its bytes contain zeros that would otherwise end
  // the literal.
  for (const Case& c : cases)
    EXPECT_EQ(Export(t, {1, false, true, false, false, 1, c.encoding}), c.bytes) << c.encoding;
  // ISO-2022-JP returns to ASCII before every line end.
  const std::string jis = Export(t, {1, false, true, false, false, 1, "JIS"});
  // The first heading is not ASCII, so the file opens with the switch into the two-byte set, and
  // each line switches back to ASCII before its line feed.
  EXPECT_NE(jis.find("\x1B(B\n"), std::string::npos) << jis;
  EXPECT_EQ(jis.find("\x1B$B"), 0u);
}

// The emoji has no Shift-JIS form, so it becomes "?" and lost is set. The UTF-8 export that
// follows clears the same flag, which shows it is set afresh on every export.
TEST_F(ExportWriterTest, CharactersTheEncodingLacksBecomeQuestionMarks) {
  Table t;
  t.headings = {"A"};
  t.cells = {{"😀x"}};
  bool lost = false;
  EXPECT_EQ(Export(t, {1, false, false, false, false, 1, "Shift-JIS"}, &lost), "?x\n");
  EXPECT_TRUE(lost);
  Export(t, {1, false, false, false, false, 1, "UTF-8"}, &lost);
  EXPECT_FALSE(lost);
}

// Default options are used, so only the failing replace matters here.
TEST_F(ExportWriterTest, AFailedWriteKeepsWhatWasThere) {
  // A folder stands where the file would go: the replace fails and the folder stays.
  fw::FolderItem blocker = folder_.Child("taken.txt");
  ASSERT_TRUE(blocker.CreateAsFolder());
  fw::FolderItem inside = blocker.Child("keep");
  ASSERT_TRUE(fw::AtomicFile::WriteFile(inside, "x").ok);
  ExportOutcome outcome = WriteTextExport(XY(), {}, blocker);
  EXPECT_FALSE(outcome.file.ok);
  EXPECT_FALSE(outcome.file.message.empty());
  EXPECT_TRUE(blocker.Directory());
  EXPECT_TRUE(inside.Exists());
  // Emptying the blocking folder here leaves TearDown only the folder itself to delete.
  inside.Delete();
}

// Only commas, quotes, returns and line feeds cause quoting. Spaces at either end and the empty
// string go out unchanged.
TEST(AddonCsvFieldTest, QuotesWhatCsvNeedsQuoted) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"plain", "plain"}, {"", ""}, {"a,b", "\"a,b\""}, {"x\"y", "\"x\"\"y\""},
      {"a,\"b\"", "\"a,\"\"b\"\"\""}, {"line\nbreak", "\"line\nbreak\""}, {"cr\rx", "\"cr\rx\""},
      {" blank ", " blank "},
  };
  for (const Case& c : cases) EXPECT_EQ(AddonCsvField(c.text), c.field) << c.text;
}

// The comma field "b,1" checks quoting across each layout. The output is always comma-separated.
TEST_F(ExportWriterTest, AddonFileLayouts) {
  Table t = XY();
  t.cells[0][1] = "b,1";
  auto write = [&](const std::string& enc, bool heading, bool transpose) {
    fw::FolderItem out = folder_.Child("addon.csv");
    EXPECT_TRUE(WriteAddonCsv(t, enc, heading, transpose, out).file.ok);
    return ReadAll(out);
  };
  EXPECT_EQ(write("UTF-8", true, false), "X,Y\na,\"b,1\"\nc,d\n");
  EXPECT_EQ(write("UTF-8", false, false), "a,\"b,1\"\nc,d\n");
  // Transposed, the heading flag adds no line: the output holds only the cells, columns as lines.
  EXPECT_EQ(write("UTF-8", true, true), "a,c\n\"b,1\",d\n");
  t.cells = {{"表", ""}};
  EXPECT_EQ(write("EUC", false, false), "\xC9\xBD,\n");
  // An empty last cell leaves only its comma. The UTF-16 length is given explicitly because of the
  // zero bytes.
  EXPECT_EQ(write("UTF-16", false, false), std::string("\xFE\xFF\x88\x68\x00,\x00\n", 8));
}

}  // namespace
