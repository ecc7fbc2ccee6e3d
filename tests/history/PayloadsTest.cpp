// The states the log keeps as text: cell values with the characters that separate
// records and lines, a row's values, the document settings, a column's settings, and
// what a replay does when its snapshot is gone.
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "history/UndoRecords.h"
#include "platform/FolderItem.h"
#include "platform/Strings.h"
#include "util/FieldEscape.h"

namespace rowcol {
namespace {

using PayloadsTest = DocTest;

TEST_F(PayloadsTest, SeparatorsInsideValuesAreEscapedAndEverythingElseIsKept) {
  struct {
    std::string text, inList, onLine;
  } cases[] = {
      {"東京 ｶﾅ 123", "東京 ｶﾅ 123", "東京 ｶﾅ 123"},
      {"a\tb", "a\x1btb", "a\x1btb"},
      {"x\vy", "x\x1bvy", "x\x1bvy"},
      {"改\n行\r", "改\n行\r", "改\x1bn行\x1br"},
      {"\x1bt", "\x1b" "et", "\x1b" "et"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeListValue(c.text), c.inList) << c.text;
    EXPECT_EQ(EscapeLineValue(c.text), c.onLine) << c.text;
    EXPECT_EQ(UnescapeValue(c.inList), c.text) << c.text;
    EXPECT_EQ(UnescapeValue(c.onLine), c.text) << c.text;
  }
  EXPECT_EQ(UnescapeValue("a\x1bq\x1b"), "a\x1bq\x1b");  // no known letter: kept as it is
}

// Snapshot writers append in place, looking at eight bytes at a time: a separator is
// found wherever it stands, in texts of every length.
TEST_F(PayloadsTest, EscapingInPlaceFindsSeparatorsAnywhere) {
  for (size_t length = 0; length <= 20; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain += "aあ 1"[i % 4];
    for (size_t at = 0; at <= length; ++at) {
      for (const char separator : {'\t', '\v', '\r', '\n', '\x1b', '\x1f'}) {
        std::string text = plain;
        if (at < length) text[at] = separator;
        std::string out = "kept";
        AppendEscapedLineValue(out, text);
        EXPECT_EQ(out, "kept" + EscapeLineValue(text)) << testing::PrintToString(text);
      }
    }
  }
}

TEST_F(PayloadsTest, ARemovedRowKeepsItsValuesInTheRecord) {
  ListWin& w = NewDoc({"a", "☑b", "c"}, 4);
  ListBoxEx& g = *w.ListBox1;
  g.SetCell(3, 0, "x");
  g.SetCellCheck(3, 1, true);
  g.SetCell(3, 2, "");
  EXPECT_EQ(w.ListRemoveRowUndo(3), "3\vx\ttrue\t");
  g.SetCell(3, 2, "p\tq");
  EXPECT_EQ(w.ListRemoveRowUndo(3), "3\vx\ttrue\tp\x1btq");
  // As the undo of the removal reads it back.
  w.ListAddRow(UndoRemoveRow::Read(UndoLog::MakeRecord(kUndoRemoveRow, w.ListRemoveRowUndo(3))).cells);
  EXPECT_EQ(g.Cell(4, 2), "p\tq");
  EXPECT_TRUE(g.CellCheck(4, 1));
}

TEST_F(PayloadsTest, DocumentSettingsTextRestoresEverySettingAndTheFontMetrics) {
  ListWin& w = NewDoc({"a"}, 2);
  const std::vector<std::string> before = zelvotest::DocumentState(w);
  const std::string text = w.ShowDocPrefDlgUndoXX();
  EXPECT_EQ(fw::CountFields(text, gUsep2), 72);
  const int32_t rowHeight = w.ListBox1->DefaultRowHeight();

  for (int32_t& v : w.pPref) v += 3;
  w.pPref[50] = 24;
  w.pPrefS[0] = "IPAGothic";
  w.pPrefS[7] = "tab\there";
  w.ShowDocPrefDlgUndo(w.ShowDocPrefDlgUndoXX());
  EXPECT_NE(w.ListBox1->DefaultRowHeight(), rowHeight);
  EXPECT_EQ(w.pPrefS[7], "tab\there");

  w.wChanged(false);
  w.ShowDocPrefDlgUndo(text);
  EXPECT_EQ(zelvotest::DocumentDiff(before, zelvotest::DocumentState(w)), "");
  EXPECT_TRUE(w.Modified());
}

TEST_F(PayloadsTest, ColumnSettingsKeepTheCellsUnlessTheKindChangeEmptiedThem) {
  ListWin& w = NewDoc({"link", "b"}, 2);
  ListBoxEx& g = *w.ListBox1;
  g.SetColumnPrefs(0, Settings(2, "link"), Tabbed({"example.org", "a@example.org"}));
  // A link column that became a text column keeps its addresses as texts.
  w.ShowColPrefDlgUndo(0, Settings(0, "text"), "");
  EXPECT_EQ(g.myCellKind[0], 0);
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"example.org", "a@example.org"}));
  // A text column that became a checkbox column had its texts emptied.
  w.ShowColPrefDlgUndo(0, Settings(1, "box"), "");
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(g.CellCheck(0, 0));
  // And back with the texts taken before.
  w.ShowColPrefDlgUndo(0, Settings(0, "text", 140), Tabbed({"one", "two"}));
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(Widths(w), (std::vector<int>{140, 100}));
  EXPECT_EQ(Headings(w), (std::vector<std::string>{"text", "b"}));
}

TEST_F(PayloadsTest, AReplayWhoseSnapshotIsGoneSaysSoAndLeavesTheLogWhereItWas) {
  ListWin& w = NewDoc({"a", "b"}, 2);
  Choose("OpClrAll");
  const int records = Records(w);
  fw::FolderItem(UndoLog::Field(LastRecord(w), 2)).Delete();
  std::string seen;
  zelvotest::Dialogs().ExpectMsgBox(&seen);
  Choose("EditUndo");
  EXPECT_EQ(seen, "Can not Open Temp Stream.");
  EXPECT_EQ(Records(w), records);
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(Enabled("EditUndo"));
}

}  // namespace
}  // namespace rowcol
