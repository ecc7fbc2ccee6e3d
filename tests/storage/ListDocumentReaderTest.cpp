/*
 * Reading list documents from bytes built with the helpers of DocumentBytes.h, through
 * ReadListDocument, ReadListDocumentHead and their file forms. A read result is true on success
 * and otherwise carries a ListDocumentError. Every refusal checked here also leaves the document
 * with no columns, and the truncation test also finds its first string setting empty. The cases
 * cover heads that are accepted or refused, line feeds and unreadable bytes that are cleaned or
 * flagged, counts that the bytes cannot hold, row heights out of range and each cut of a good
 * file. TestFile writes files under $TMPDIR for the Load forms.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "storage/DocumentBytes.h"

using namespace storagetest;

namespace {

// Writes `bytes` under $TMPDIR and gives the path. The write is not checked, so a path in a
// missing folder gives a path with no file behind it, as the CannotOpen check of the head test
// uses.
std::string TestFile(const std::string& name, const std::string& bytes) {
  const std::string path = std::string(std::getenv("TMPDIR")) + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace

TEST(ListDocumentReader, HandWrittenDocumentOpensToTheExpectedGrid) {
  const ListDocumentRead read = ReadListDocument(SmallDocumentBytes());
  ASSERT_TRUE(read);
  const ListDocument& doc = read.document;
  EXPECT_EQ(doc.prefCount, 51);
  EXPECT_EQ(doc.prefSCount, 21);
  EXPECT_EQ(doc.pref[1], 2);
  EXPECT_EQ(doc.pref[12], 12);
  EXPECT_EQ(doc.pref[31], 250);
  EXPECT_EQ(doc.prefS[0], "Osaka");
  ASSERT_EQ(doc.ColumnCount(), 2u);
  EXPECT_EQ(doc.columns[0].info, kCheckboxInfo);
  EXPECT_EQ(doc.columns[0].heading, "見出し");
  EXPECT_EQ(doc.columns[0].color, 0xFF0000);
  EXPECT_EQ(doc.columns[1].heading, "");
  EXPECT_EQ(Cells(doc), (std::vector<std::string>{"true", "abc", "false", "名前"}));
  // The second row was stored without a height and takes the first row's.
  EXPECT_EQ(doc.rowHeights, (std::vector<int32_t>{18, 18}));
}

// These heads are all accepted: the part before the colon may be anything, "1.0" and "01" are read
// as version 1, and a third field after another colon is allowed.
TEST(ListDocumentReader, OlderAndOddButReadableFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t columns, rows;
  } cases[] = {
      {"version 1.0", Settings(0, 0, "zelvo:1.0"), 0, 0},
      {"version 01 and a third field", Settings(0, 0, "x:01:y"), 0, 0},
      {"columns and no rows", Settings(1, 0) + Int32(0) + Counted("A") + Int32(0), 1, 0},
      {"fewer settings",
       LengthByte("zelvo:1") + Int32(3) + LengthByte("7") + LengthByte("1") + LengthByte("1") +
           Int32(1) + LengthByte("f") + Int32(0) + Counted("") + Int32(0) + Counted("x") + Int32(5),
       1, 1},
  };
  for (const Case& c : cases) {
    const ListDocumentRead read = ReadListDocument(c.bytes);
    ASSERT_TRUE(read) << c.name;
    EXPECT_EQ(read.document.ColumnCount(), c.columns) << c.name;
    EXPECT_EQ(read.document.RowCount(), c.rows) << c.name;
  }
  // cases[3] holds three settings, 7, 1 and 1, the second and third being the column and row
  // counts, then one string setting "f". So pref[0] is 7, prefS[0] is "f", and the grid is one
  // column of one row 5 pixels high.
  const ListDocument few = ReadListDocument(cases[3].bytes).document;
  EXPECT_EQ(few.prefCount, 3);
  EXPECT_EQ(few.prefSCount, 1);
  EXPECT_EQ(few.pref[0], 7);
  EXPECT_EQ(few.prefS[0], "f");
}

TEST(ListDocumentReader, LineFeedsAreRemovedAndReported) {
  // Two columns headed "a\nb" and "" with colours 0, then one row of cells "\n\nx\r\n" and "y", 16
  // pixels high. Line feeds go wherever they stand, carriage returns stay: the heading becomes
  // "ab" and the first cell "x\r".
  const std::string bytes = Settings(2, 1) + Int32(0) + Counted("a\nb") + Int32(0) +
                            Counted("") + Int32(0) + Int32(0) + Counted("\n\nx\r\n") +
                            Counted("y") + Int32(16);
  const ListDocumentRead read = ReadListDocument(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.document.columns[0].heading, "ab");
  EXPECT_EQ(Cells(read.document), (std::vector<std::string>{"x\r", "y"}));
  EXPECT_TRUE(read.document.lineFeedRemoved);
  EXPECT_FALSE(ReadListDocument(SmallDocumentBytes()).document.lineFeedRemoved);
}

// Bytes that read as no character are reported; a U+FFFD stored as such (as a save
// after that report writes it) is a character like any other and is not.
TEST(ListDocumentReader, UnreadableBytesAreReported) {
  const struct {
    const char* name;
    std::string heading, cell;
    bool unreadable;
  } cases[] = {
      {"a lone Shift-JIS lead byte in a cell", "h", "\x81", true},
      {"in a heading", "a\x81", "x", true},
      {"a stored U+FFFD", "\xEF\xBF\xBD", "\xEF\xBF\xBD", false},
      {"Shift-JIS and UTF-8", "\x8C\xA9", "寿司", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One column and one row, where only the heading and the cell change from case to case.
    const ListDocumentRead read = ReadListDocument(Settings(1, 1) + Int32(0) + Counted(c.heading) + Int32(0) +
                                                   Counted(c.cell) + Int32(16));
    ASSERT_TRUE(read);
    EXPECT_EQ(read.document.unreadable, c.unreadable);
  }
}

TEST(ListDocumentReader, RefusesFilesThatDoNotHoldWhatTheyClaim) {
  // One column entry: info 0, an empty heading and colour 0, as EmptyColumns writes it for a
  // single column.
  const std::string one = Int32(0) + Counted("") + Int32(0);  // a column with no rows
  struct Case {
    const char* name;
    std::string bytes;
    ListDocumentError error;
  } cases[] = {
      {"empty file: no head, so no version", "", ListDocumentError::BadVersion},
      {"version 2", Settings(1, 0, "zelvo:2") + one, ListDocumentError::BadVersion},
      {"no version", Settings(1, 0, "zelvo") + one, ListDocumentError::BadVersion},
      {"empty version", Settings(0, 0, "zelvo:"), ListDocumentError::BadVersion},
      {"plain text", std::string(3, ' ') + "Hello, this is not a list document; it never was.\n" +
                         std::string(100, '-'), ListDocumentError::BadVersion},
      {"52 settings", LengthByte("zelvo:1") + Int32(52), ListDocumentError::Damaged},
      {"negative settings count", LengthByte("zelvo:1") + Int32(-1), ListDocumentError::Damaged},
      {"22 string settings",
       LengthByte("zelvo:1") + Int32(0) + Int32(22), ListDocumentError::Damaged},
      {"negative column count", Settings(-1, 0), ListDocumentError::Damaged},
      {"negative row count", Settings(1, -1) + one, ListDocumentError::Damaged},
      {"negative byte count",
       Settings(1, 0) + Int32(0) + Int32(-4) + Int32(0), ListDocumentError::Damaged},
      {"byte count past the end",
       Settings(1, 0) + Int32(0) + Int32(1000) + "abcd", ListDocumentError::Damaged},
      {"more rows than bytes", Settings(1, 2147483647) + one, ListDocumentError::Damaged},
      {"more columns than bytes", Settings(2147483647, 1) + one, ListDocumentError::Damaged},
      {"bytes left over", Settings(1, 0) + one + "x", ListDocumentError::Damaged},
      {"column data without columns", Settings(0, 0) + one, ListDocumentError::Damaged},
      // No font or screen makes a row anywhere near this high.
      {"a row 2,147,483,647 pixels high",
       Settings(1, 1) + one + Counted("x") + Int32(2147483647), ListDocumentError::Damaged},
      {"a row 1,001 pixels high",
       Settings(1, 1) + one + Counted("x") + Int32(1001), ListDocumentError::Damaged},
      {"a row of negative height",
       Settings(1, 1) + one + Counted("x") + Int32(-1), ListDocumentError::Damaged},
  };
  // Settings may go up to 51 and string settings up to 21. Counts far beyond the bytes left are
  // refused, and so is any byte left over. Row heights must lie from 0 to 1000. A refused read
  // never keeps the columns it had read.
  for (const Case& c : cases) {
    const ListDocumentRead read = ReadListDocument(c.bytes);
    EXPECT_EQ(read.error, c.error) << c.name;
    EXPECT_EQ(read.document.ColumnCount(), 0u) << c.name;
  }
}

// Inserting and importing columns can take a document past 64 columns, so a file of
// 1,000 is one this program may have written.
TEST(ListDocumentReader, ReadsWideGridsAndTheHighestRow) {
  // EmptyColumns(1000) gives 1000 pairs of info and empty heading, then 1000 colours.
  const ListDocumentRead wide = ReadListDocument(Settings(1000, 0) + EmptyColumns(1000));
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide.document.ColumnCount(), 1000u);
  const std::string one = Int32(0) + Counted("") + Int32(0);
  // 1000 pixels, one below the refused 1001, is the highest row height that is read.
  const ListDocumentRead high = ReadListDocument(Settings(1, 1) + one + Counted("x") + Int32(1000));
  ASSERT_TRUE(high);
  EXPECT_EQ(high.document.rowHeights, std::vector<int32_t>{1000});
}

TEST(ListDocumentReader, EveryTruncationIsRefusedWhole) {
  const std::string bytes = SmallDocumentBytes();
  // Each cut from 0 bytes up to one byte short of the whole is refused. prefS[0] is "Osaka" in the
  // full file, so finding it empty shows that settings read before the cut are not kept.
  for (size_t length = 0; length < bytes.size(); ++length) {
    const ListDocumentRead read = ReadListDocument(std::string_view(bytes).substr(0, length));
    ASSERT_FALSE(read) << length;
    EXPECT_EQ(read.document.ColumnCount(), 0u);
    EXPECT_EQ(read.document.prefS[0], "");
  }
}

TEST(ListDocumentReader, HeadCheckGivesVersionAndLinesPerCell) {
  std::string multiLine = Settings(0, 0);
  // Offset 19 is one length byte and the 7 bytes of "zelvo:1", 4 bytes of count, three settings of
  // 2 bytes each, then the fourth's length byte; the "0" that follows is the fourth setting, which
  // gives the lines per cell.
  multiLine[1 + 7 + 4 + 2 + 2 + 2 + 1] = '2';  // the fourth setting, "0" made "2"
  struct Case {
    const char* name;
    std::string bytes;
    ListDocumentError error;
    int32_t linesPerCell;
  } cases[] = {
      {"single line", Settings(0, 0), ListDocumentError::None, 0},
      {"multi-line", multiLine, ListDocumentError::None, 2},
      {"only the head is needed", Settings(0, 0).substr(0, 1 + 7 + 4 + 8), ListDocumentError::None, 0},
      {"version 3", Settings(0, 0, "zelvo:3"), ListDocumentError::BadVersion, 0},
      {"cut in the settings", Settings(0, 0).substr(0, 1 + 7 + 4 + 5), ListDocumentError::Damaged, 0},
  };
  // 20 bytes hold the head, the count and four 2-byte settings, enough for the head check. 17
  // bytes stop at the length byte of the third setting and are Damaged.
  for (const Case& c : cases) {
    const ListDocumentHead head = ReadListDocumentHead(c.bytes);
    EXPECT_EQ(head.error, c.error) << c.name;
    EXPECT_EQ(head.linesPerCell, c.linesPerCell) << c.name;
  }
  EXPECT_EQ(LoadListDocumentHead(TestFile("multi.zlv", multiLine)).linesPerCell, 2);
  EXPECT_EQ(LoadListDocumentHead(TestFile("missing-dir/x.zlv", "")).error,
            ListDocumentError::CannotOpen);
}

TEST(ListDocumentReader, LoadsFilesAndRefusesLargeGarbage) {
  EXPECT_TRUE(LoadListDocument(TestFile("small.zlv", SmallDocumentBytes())));
  EXPECT_EQ(LoadListDocument(std::string(std::getenv("TMPDIR")) + "/none.zlv").error,
            ListDocumentError::CannotOpen);

  // 100 MB without a head, and 100 MB behind a good head whose counts promise more.
  const std::string garbage = std::string(std::getenv("TMPDIR")) + "/garbage.zlv";
  // A good head with 64 columns and two billion rows, then padded with zero bytes to 100 MiB, that
  // is 104,857,600 bytes, by resize_file.
  const std::string headed = TestFile("headed.zlv", Settings(64, 2000000000));
  for (const std::string& path : {TestFile("garbage.zlv", "\xFFgarbage"), headed}) {
    std::filesystem::resize_file(path, 100u << 20);
    // Neither file loads: one has no readable head, and the other's counts promise more than its
    // bytes hold.
    const ListDocumentRead read = LoadListDocument(path);
    EXPECT_FALSE(read) << path;
    std::filesystem::remove(path);
  }
}
