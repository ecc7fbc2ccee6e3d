/*
 * Tests the list-document writer and the packing of a column's settings into one 32-bit word. Each
 * writer test builds a ListDocument and either compares ListDocumentBytes against bytes put
 * together from Settings, Int32 and Counted, or reads the output back with ReadListDocument and
 * compares the result. The ColumnInfoWord tests pack and unpack alignment and width, including
 * words whose width field is out of range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/CellText.h"
#include "storage/ColumnInfoWord.h"
#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "storage/DocumentBytes.h"

using namespace storagetest;

TEST(ListDocumentWriter, SmallDocumentGivesExactlyTheExpectedBytes) {
  EXPECT_EQ(ListDocumentBytes(SmallDocument()), SmallDocumentBytes());
}

TEST(ListDocumentWriter, CountsComeFromTheDocumentNotFromItsSettings) {
  ListDocument doc;
  doc.pref[1] = 9;  // stale values a save must not trust
  doc.pref[2] = 9;
  doc.columns = {{0, "", 0}};
  // The expected settings carry the one real column and no rows rather than the 9s. The single
  // column then gives its info word, an empty counted heading and its colour.
  EXPECT_EQ(ListDocumentBytes(doc), Settings(1, 0) + Int32(0) + Counted("") + Int32(0));
}

TEST(ListDocumentWriter, DocumentWithoutColumnsEndsAfterTheSettings) {
  ListDocument doc;
  doc.rowHeights = {18, 18};  // rows without columns have nothing to store
  const std::string bytes = ListDocumentBytes(doc);
  // The bytes are exactly the settings with zero columns and zero rows, so the row heights are
  // dropped.
  EXPECT_EQ(bytes, Settings(0, 0));
  ListDocumentRead read = ReadListDocument(bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.document.ColumnCount(), 0u);
  EXPECT_EQ(read.document.RowCount(), 0u);
}

TEST(ListDocumentWriter, LongStringSettingsAreCutWholeCharactersFirst) {
  const std::string kana = "あ";  // three bytes
  struct Case {
    std::string text;
    size_t stored;
  } cases[] = {
      {std::string(255, 'a'), 255},
      {std::string(300, 'a'), 255},
      {std::string(254, 'a') + kana, 254},        // the character would end at byte 257
      {std::string(252, 'a') + kana + "b", 255},  // ends exactly at 255
      {std::string(253, 'a') + kana + kana, 253},
  };
  // A kept string is the longest start of at most 255 bytes that ends on a character boundary.
  // With 253 'a' and two kana, the first kana would end at byte 256, so 253 bytes stay.
  for (const Case& c : cases) {
    ListDocument doc;
    doc.prefS[4] = c.text;
    const ListDocumentRead read = ReadListDocument(ListDocumentBytes(doc));
    ASSERT_TRUE(read) << c.text.size();
    EXPECT_EQ(read.document.prefS[4], c.text.substr(0, c.stored)) << c.text.size();
  }
}

TEST(ListDocumentWriter, EverySettingAndColumnAttributeSurvivesARoundTrip) {
  ListDocument doc;
  // The sign alternates and the values run into the tens of millions, so every setting slot gets a
  // distinct value.
  for (int i = 0; i < 51; ++i) doc.pref[i] = (i % 2 ? -1 : 1) * (i * 1000003 + 7);
  doc.pref[31] = 0;  // the masked settings, including their edge values
  doc.pref[32] = -5;
  doc.pref[33] = 2147483647;
  for (int i = 0; i < 21; ++i) doc.prefS[i] = "設定" + std::to_string(i) + "\t\x01";

  const ColumnInfo infos[] = {
      {0, 0, false, false, false, false, 0, 1},
      {1, 63, true, true, true, true, 1, 32767},
      {2, 5, false, true, false, false, 2, 120},
      {3, 0, true, false, true, false, 3, 32767},
  };
  for (const ColumnInfo& info : infos)
    doc.columns.push_back({PackColumnInfo(info), "列 " + std::to_string(info.align), 0x123456});
  doc.rowHeights = {20, 7, 300};
  // Twelve cells over four columns make three rows, matching the three row heights; every third
  // cell is empty.
  for (size_t i = 0; i < 12; ++i) doc.AppendCell(i % 3 ? "セル" + std::to_string(i) : "");

  const ListDocumentRead read = ReadListDocument(ListDocumentBytes(doc));
  ASSERT_TRUE(read);
  // The writer replaced slots 1 and 2 with the real counts, 4 columns and 3 rows, so the copy is
  // patched to match before comparing.
  doc.pref[1] = 4;
  doc.pref[2] = 3;
  EXPECT_EQ(read.document.pref, doc.pref);
  EXPECT_EQ(read.document.prefS, doc.prefS);
  ASSERT_EQ(read.document.ColumnCount(), 4u);
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_EQ(UnpackColumnInfo(read.document.columns[c].info), infos[c]);
    EXPECT_EQ(read.document.columns[c].heading, doc.columns[c].heading);
    EXPECT_EQ(read.document.columns[c].color, 0x123456);
  }
  EXPECT_EQ(Cells(read.document), Cells(doc));
  EXPECT_EQ(read.document.rowHeights, doc.rowHeights);
  EXPECT_FALSE(read.document.lineFeedRemoved);
}

// Cells go into the output in place, each as CellTextToFile gives it, whether it fits
// the chunk being filled, ends it, or is bigger than a chunk.
TEST(ListDocumentWriter, EveryCellIsStoredAsItsOwnConversionGivesIt) {
  const std::string kinds[] = {"12345", "東京都千代田区", "ｱｲｳ", "絵文字😀", "\x1B$B", "", "実", "é"};
  ListDocument doc;
  doc.columns = {{0, "a", 0}, {0, "b", 0}, {0, "c", 0}};
  std::vector<std::string> cells;
  for (int i = 0; i < 60000; ++i) cells.push_back(kinds[i % 8] + std::to_string(i % 1000));
  // The cell starts as 3 MiB of 'p' and gains 2^19 three-byte characters, another 1.5 MiB.
  cells.push_back(std::string(3 << 20, 'p'));  // bigger than a chunk
  for (int i = 0; i < 1 << 19; ++i) cells.back() += "漢";
  cells.push_back(std::string(1 << 21, 'q') + "😀");
  while (cells.size() % 3) cells.push_back("ｶﾅ");
  std::string expected;
  for (const std::string& cell : cells) {
    doc.AppendCell(cell);
    expected += Counted(CellTextToFile(cell));
  }
  // The 60000 cells plus the two large ones make 60002. One padding cell brings that to 60003,
  // which is 20001 rows of three, each given height 18.
  doc.rowHeights.assign(cells.size() / 3, 18);
  for (size_t r = 0; r < doc.rowHeights.size(); ++r) expected += Int32(18);
  const std::string bytes = ListDocumentBytes(doc);
  // The expected text covers only cells and row heights, so the settings and columns in front of
  // it must make the output longer.
  ASSERT_GT(bytes.size(), expected.size());
  EXPECT_TRUE(bytes.substr(bytes.size() - expected.size()) == expected);
}

TEST(ListDocumentWriter, AWriteThatFailsStopsAtOnce) {
  ListDocument doc = SmallDocument();
  doc.cellText.clear();
  doc.cellEnds.clear();
  // Four 600000-byte cells need more than one chunk, so the writer would call the sink again if it
  // went on.
  for (int i = 0; i < 4; ++i) doc.AppendCell(std::string(600000, 'x'));  // more than one chunk
  int calls = 0;
  EXPECT_FALSE(WriteListDocument(doc, [&calls](std::string_view) {
    ++calls;
    return false;
  }));
  // The sink refuses its first chunk, and the writer must give up without a second call.
  EXPECT_EQ(calls, 1);
}

TEST(ColumnInfoWord, PacksAndUnpacksEachField) {
  ColumnInfo checkbox{1, 2, true, true, false, true, 1, 120};
  EXPECT_EQ(PackColumnInfo(checkbox), kCheckboxInfo);
  EXPECT_EQ(UnpackColumnInfo(kCheckboxInfo), checkbox);

  struct Case {
    int32_t word;
    int32_t align;
    int32_t width;
  } cases[] = {
      {5, 0, 100},                                      // an unknown alignment is left
      {15 | (80 << 16), 0, 80},
      {3, 3, 100},                                      // no width gives the default
      {0x7FFF0000, 0, 32767},                           // the widest a file holds
      {static_cast<int32_t>(0x80000000u) | 2, 2, 100},  // bit 31 is the width's sign
      {static_cast<int32_t>(0x9C400000u), 0, 100},      // 40000
      {static_cast<int32_t>(0xFFFF0000u), 0, 100},
  };
  // The width is the high 16 bits read with its sign. A zero or negative field, such as 0x9C40
  // with bit 31 set, gives the default 100. Low values 5 and 15 read as alignment 0.
  for (const Case& c : cases) {
    const ColumnInfo info = UnpackColumnInfo(c.word);
    EXPECT_EQ(info.align, c.align) << c.word;
    EXPECT_EQ(info.width, c.width) << c.word;
  }
}

TEST(ColumnInfoWord, NoWidthIsStoredWithTheSignBitSet) {
  struct Case { int32_t width, readBack; } cases[] = {{32767, 32767}, {32768, 32767}, {40000, 32767},
                                                       {65535, 32767}, {1, 1}, {0, kColumnWidthDefault}};
  for (const Case& c : cases) {
    ColumnInfo info;
    info.align = 2;
    info.width = c.width;
    // Widths above 32767 are packed as 32767, so bit 31 stays clear and the word is never
    // negative. A width of 0 reads back as kColumnWidthDefault.
    const int32_t word = PackColumnInfo(info);
    EXPECT_GE(word, 0) << c.width;
    EXPECT_EQ(UnpackColumnInfo(word).width, c.readBack) << c.width;
    EXPECT_EQ(UnpackColumnInfo(word).align, 2) << c.width;
  }
}
