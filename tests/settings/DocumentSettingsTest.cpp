// "文書設定...": font, size, header fill, borders, row colouring and highlight of a
// document through its four-tab dialog, each save one undo entry.
#include "platform/Fonts.h"
#include "platform/Strings.h"
#include "settings/ListWinColInfo.h"
#include "settings/ListWinPref.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using DocumentSettingsTest = SettingsTest;

TEST_F(DocumentSettingsTest, ASaveAppliesRecordsUndoesAndRedoes) {
  ListWin& w = NewDoc({"a", "b"}, 2);
  // With pPref[3] at 2, the dialog shows RadioButton7 chosen and greys radio buttons 5 and 7; the
  // save must keep the 2.
  w.pPref[3] = 2;
  const auto prefBefore = w.pPref;
  const auto prefSBefore = w.pPrefS;
  const std::string textBefore = w.ShowDocPrefDlgUndoXX();
  bool linesLocked = false;
  AnswerWindow<ListWinPref>([&](ListWinPref& d) {
    EXPECT_EQ(d.TabPanel1.Value(), 0);
    linesLocked = d.RadioButton7.Value() && !d.RadioButton5.Enabled() && !d.RadioButton7.Enabled();
    d.FontSize.SetListIndex(4);  // 18
    // The second tab shows RadioButton4 and hides FontName.
    d.TabPanel1.SetValue(1);
    EXPECT_TRUE(d.RadioButton4.Visible());
    EXPECT_FALSE(d.FontName.Visible());
    d.RadioButton4.SetValue(true);
    // PopupMenu1 index 2 and PopupMenu2 index 3 come out as pPref[15] = 3 and pPref[16] = 4 and as
    // the grid's bottom and right borders, one more than each list index.
    d.PopupMenu1.SetListIndex(2);
    d.PopupMenu2.SetListIndex(3);
    d.CheckBox1.SetValue(true);
    d.RadioButton2.SetValue(true);
    d.PushButton1_Action();
    d.CheckBox2.SetValue(true);
    d.Canvas2.Clr = 0x123456;
    d.Save.Push();
  });
  Choose("OpSetDoc");
  EXPECT_TRUE(linesLocked);
  // Each value is checked in pPref and also where it is applied: the grid's font size and borders
  // and the header's BgImage.
  EXPECT_EQ(w.pPref[50], 18);
  EXPECT_EQ(w.pPref[20], 1);
  EXPECT_EQ(w.pPref[15], 3);
  EXPECT_EQ(w.pPref[16], 4);
  EXPECT_EQ(w.pPref[17], 1);
  EXPECT_EQ(w.pPref[18], 1);
  EXPECT_EQ(w.pPref[19], 237 * 65536 + 243 * 256 + 254);
  EXPECT_EQ(w.pPref[3], 2);
  EXPECT_EQ(w.pPref[21], 1);
  EXPECT_EQ(w.pPref[22], 0x123456);
  EXPECT_EQ(w.ListBox1->FontSizeDefault, 18);
  EXPECT_EQ(w.ListBox1->CellBorderB, 3);
  EXPECT_EQ(w.ListBox1->CellBorderR, 4);
  EXPECT_EQ(w.head->BgImage, 1);
  EXPECT_TRUE(w.Modified());
  const std::string record = LastRecord(w);
  // The record carries the document's earlier text in field 2 and a block of 72 tab-separated
  // fields in field 3.
  EXPECT_EQ(UndoLog::CodeOf(record), 31);
  EXPECT_EQ(UndoLog::Field(record, 2), textBefore);
  EXPECT_EQ(fw::CountFields(UndoLog::Field(record, 3), "\t"), 72);
  const auto prefAfter = w.pPref;
  const int heightAfter = w.ListBox1->DefaultRowHeight();

  // Undo must restore pPref and pPrefS and apply them again to grid and header; redo must give
  // back the row height that the larger font produced.
  Undo();
  EXPECT_EQ(w.pPref, prefBefore);
  EXPECT_EQ(w.pPrefS, prefSBefore);
  EXPECT_EQ(w.ListBox1->FontSizeDefault, prefBefore[50]);
  EXPECT_EQ(w.ListBox1->CellBorderB, prefBefore[15]);
  EXPECT_EQ(w.head->BgImage, prefBefore[20]);
  Redo();
  EXPECT_EQ(w.pPref[50], 18);
  EXPECT_EQ(w.pPref[22], prefAfter[22]);
  EXPECT_EQ(w.ListBox1->DefaultRowHeight(), heightAfter);
  EXPECT_EQ(w.ListBox1->CellBorderR, 4);
}

TEST_F(DocumentSettingsTest, StoredValuesTheListsLackComeBackAsTheDialogShowedThem) {
  const std::vector<std::string> families = fw::FontFamilies();
  ASSERT_FALSE(families.empty());
  struct Case {
    std::string font;
    int size, lines, header;
    std::string shownFont;
    int savedSize, savedLines, savedHeader;
  };
  const Case cases[] = {
      {"osaka", 11, 3, 5, "osaka", 36, 0, 1},                          // not installed: kept as it is
      {fw::Uppercase(families.front()), 24, 1, 0, families.front(), 24, 1, 0},  // letter case ignored
      // Stored under another locale's name: its family's row, not a second one.
      {"IPAGothic", 24, 1, 0, fw::ListedFamily("IPAGothic"), 24, 1, 0},
  };
  for (const Case& c : cases) {
    ListWin& w = NewDoc({"a"}, 1);
    w.pPrefS[0] = c.font;
    w.pPref[50] = c.size;
    w.pPref[3] = c.lines;
    w.pPref[20] = c.header;
    std::string shown;
    AnswerWindow<ListWinPref>([&](ListWinPref& d) {
      shown = d.FontName.Text();
      d.Save.Push();
    });
    Choose("OpSetDoc");
    EXPECT_EQ(shown, c.shownFont) << c.font;
    EXPECT_EQ(w.pPrefS[0], c.shownFont) << c.font;
    EXPECT_EQ(w.ListBox1->FontDefault, c.shownFont) << c.font;
    EXPECT_EQ(w.pPref[50], c.savedSize) << c.font;
    EXPECT_EQ(w.pPref[3], c.savedLines) << c.font;
    EXPECT_EQ(w.pPref[20], c.savedHeader) << c.font;
  }
}

TEST_F(DocumentSettingsTest, CancelKeepsEverythingAndAnEarlierRunsFlag) {
  ListWin& w = NewDoc({"a"}, 1);
  SelectColumn(w, 0);
  // A column-settings save first sets pDone, and wChanged(false) then clears the modified flag, so
  // the cancel's effect on both can be seen.
  AnswerWindow<ListWinColInfo>([](ListWinColInfo& d) { d.Save.Push(); });
  Choose("OpSetCol");
  ASSERT_TRUE(w.pLw->pDone);
  w.wChanged(false);
  const auto pref = w.pPref;
  const int records = Records(w);
  bool rowColoursOff = false;
  AnswerWindow<ListWinPref>([&](ListWinPref& d) {
    // Row colouring is off: its colour, button and rows are greyed until it is checked.
    rowColoursOff = !d.Canvas1.Enabled() && !d.PushButton1.Enabled() && !d.RadioButton2.Enabled();
    // Ticking row colouring enables its colour at once, before any save.
    d.CheckBox1.SetValue(true);
    EXPECT_TRUE(d.Canvas1.Enabled());
    d.FontSize.SetListIndex(0);
    d.Cancel.Push();
  });
  Choose("OpSetDoc");
  EXPECT_TRUE(rowColoursOff);
  // Cancel clears the pDone left by the earlier save and writes no record.
  EXPECT_FALSE(w.pLw->pDone);
  EXPECT_EQ(w.pPref, pref);
  EXPECT_EQ(Records(w), records);
  EXPECT_FALSE(w.Modified());
  EXPECT_FALSE(w.pActiveSheet);
}

}  // namespace
}  // namespace settingstest
