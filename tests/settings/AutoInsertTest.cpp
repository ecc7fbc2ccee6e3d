// "自動挿入...": numbers, dates, weekdays or a fixed text into a column, recorded with
// what the user confirmed so that undo puts the column back and redo repeats it.
#include "settings/ListWinColIns.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using AutoInsertTest = SettingsTest;
using Fill = std::function<void(ListWinColIns&)>;

// Fills the dialog's first and last row fields, which take 1-based row numbers as text; the tests
// also pass invalid text through it.
void Fields(ListWinColIns& d, const char* from, const char* to) {
  d.EditField1.SetText(from);
  d.EditField2.SetText(to);
}

TEST_F(AutoInsertTest, TheRecordOfANumberSeriesIsExactlyThePayload) {
  // Three columns of four rows; column 2 gets one empty text, so the range chosen below covers one
  // empty and one filled cell.
  ListWin& w = NewDoc({"a", "b", "c"}, 4);
  const std::vector<std::string> texts{"A", "", "C", "D"};
  for (int r = 0; r < 4; ++r) w.ListBox1->SetCell(r, 2, texts[r]);
  SelectColumn(w, 2);
  std::string offered;
  AnswerWindow<ListWinColIns>([&](ListWinColIns& d) {
    // With a whole column selected, the dialog offers the column's 1-based number and every row:
    // column index 2 shows as "3" and four rows as "1-4".
    offered = d.ColNo.Text() + " " + d.EditField1.Text() + "-" + d.EditField2.Text();
    EXPECT_TRUE(d.RadioButton1.Value());
    EXPECT_TRUE(d.EditField11.Enabled());
    EXPECT_FALSE(d.EditField31.Enabled());
    // Rows 2 to 3 are indices 1 and 2, which hold the empty cell and "C"; "A" and "D" stay outside
    // the range.
    Fields(d, "2", "3");
    d.EditField11.SetText("10");
    d.EditField12.SetText("5");
    d.Save.Push();
  });
  std::string asked;
  AnswerCaution(1, &asked);  // the range holds "C": 実行
  Choose("OpAutoIns");
  EXPECT_EQ(offered, "3 1-4");
  EXPECT_EQ(asked, "既に文字列がセットされています。それでも実行しますか？|"
                   "実行すると既存の文字列はクリアされ、挿入文字列に置き換わります。");
  // The record ends with the column's four earlier texts joined by tabs, the empty one kept as an
  // empty field, so undo can write each one back; before them come the confirmed rows 2 and 3,
  // start 10 and step 5.
  EXPECT_EQ(LastRecord(w), "41\v2\v1\t2\t2\t3\t10\t5\vA\t\tC\tD");
  // Start 10 and step 5 give 10 in row index 1 and 15 in row index 2.
  EXPECT_EQ(Column(w, 2), (std::vector<std::string>{"A", "10", "15", "D"}));
  EXPECT_TRUE(w.Modified());
  EXPECT_EQ(w.yyUndoLabel(1), "自動挿入を");
  // Two rounds show that redo rebuilds the same series from the record every time, not just once.
  for (int i = 0; i < 2; ++i) {
    Undo();
    EXPECT_EQ(Column(w, 2), texts);
    Redo();
    EXPECT_EQ(Column(w, 2), (std::vector<std::string>{"A", "10", "15", "D"}));
  }
}

TEST_F(AutoInsertTest, EachModeWritesItsSeriesAndRedoesItFromTheRecord) {
  struct Case {
    const char* name;
    Fill fill;
    std::vector<std::string> column;
  };
  // Picks one of the two date modes and fills year, month and day as text; pad switches
  // zero-padding, as "02/27" against "2/27" in the leap-day cases shows.
  auto date = [](ListWinColIns& d, int mode, const char* y, const char* m, const char* day, bool pad) {
    (mode == 2 ? d.RadioButton2 : d.RadioButton3).SetValue(true);
    d.EditField21.SetText(y);
    d.EditField23.SetText(m);
    d.EditField25.SetText(day);
    d.CheckBox2.SetValue(pad);
  };
  const Case cases[] = {
      {"numbers down", [](ListWinColIns& d) { d.EditField11.SetText("3"); d.EditField12.SetText("-2"); },
       {"3", "1", "-1", "-3"}},
      {"numbers past Int32", [](ListWinColIns& d) { d.EditField11.SetText("2147483646"); d.EditField12.SetText("1"); },
       {"2147483646", "2147483647", "2147483648", "2147483649"}},
      {"leap day", [&](ListWinColIns& d) { date(d, 2, "2024", "2", "27", true); }, {"02/27", "02/28", "02/29", "03/01"}},
      {"leap day unpadded", [&](ListWinColIns& d) { date(d, 2, "2024", "2", "27", false); }, {"2/27", "2/28", "2/29", "3/1"}},
      {"no leap day in 2100", [&](ListWinColIns& d) { date(d, 2, "2100", "2", "27", false); }, {"2/27", "2/28", "3/1", "3/2"}},
      {"month end", [&](ListWinColIns& d) {
         // EditField24 is the separator between month and day, so "月" gives "4月29", and the series
         // rolls from April 30 to May 1.
         date(d, 2, "2023", "4", "29", false);
         d.EditField24.SetText("月");
       }, {"4月29", "4月30", "5月1", "5月2"}},
      {"a start that does not exist", [&](ListWinColIns& d) { date(d, 2, "2023", "2", "30", false); }, {"2/30", "3/1", "3/2", "3/3"}},
      {"month 13", [&](ListWinColIns& d) { date(d, 2, "2023", "13", "5", false); }, {"13/5", "1/1", "1/2", "1/3"}},
      {"day 0", [&](ListWinColIns& d) { date(d, 2, "2023", "1", "0", true); }, {"01/00", "01/01", "01/02", "01/03"}},
      {"year end", [&](ListWinColIns& d) {
         // The third mode puts the year first with EditField22 after it, and an empty EditField24
         // joins month and day: "2023年1230" runs on into "2024年0101".
         date(d, 3, "2023", "12", "30", true);
         d.EditField22.SetText("年");
         d.EditField24.SetText("");
       }, {"2023年1230", "2023年1231", "2024年0101", "2024年0102"}},
      {"weekdays", [](ListWinColIns& d) {
         d.RadioButton4.SetValue(true);
         d.PopupMenu1.SetListIndex(5);
         d.CheckBox1.SetValue(true);
       }, {"金曜日", "土曜日", "日曜日", "月曜日"}},
      {"fixed text", [](ListWinColIns& d) { d.RadioButton5.SetValue(true); d.EditField31.SetText("済\tみ"); },
       {"済\tみ", "済\tみ", "済\tみ", "済\tみ"}},
  };
  for (const Case& c : cases) {
    ListWin& w = NewDoc({"a"}, 4);
    // Rows start empty except the last, whose text holds a tab; undo must bring it back whole even
    // though the record joins texts with tabs.
    for (int r = 0; r < 4; ++r) w.ListBox1->SetCell(r, 0, "");
    w.ListBox1->SetCell(3, 0, "old\tcell");
    SelectColumn(w, 0);
    AnswerWindow<ListWinColIns>([&](ListWinColIns& d) {
      c.fill(d);
      d.Save.Push();
    });
    // The last row holds text, so the overwrite question always comes; 実行 lets every mode write.
    AnswerCaution(1);
    Choose("OpAutoIns");
    // A start that is not a real date is written as typed and the series goes on from the next
    // real day: "2/30" then "3/1", "13/5" then "1/1"; numbers run past 2147483647 without
    // wrapping.
    EXPECT_EQ(Column(w, 0), c.column) << c.name;
    Undo();
    EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"", "", "", "old\tcell"})) << c.name;
    Redo();
    EXPECT_EQ(Column(w, 0), c.column) << c.name;
  }
}

TEST_F(AutoInsertTest, TheDialogEnablesTheFieldsOfTheChosenMode) {
  ListWinColIns& d = TheListWinColIns();
  // Twelve controls in a fixed order; each expected string has one character per control, '1'
  // meaning enabled.
  const std::vector<fw::Control*> fields{&d.EditField11, &d.EditField12, &d.EditField21, &d.EditField22,
                                         &d.EditField23, &d.EditField24, &d.EditField25, &d.EditField31,
                                         &d.PopupMenu1,  &d.CheckBox1,   &d.CheckBox2,   &d.CheckBox3};
  // Indexed by mode: mode 1 enables only the two number fields, and only mode 5 enables CheckBox3,
  // next to EditField31.
  const char* expected[] = {"110000000000", "001011100010", "001111100010", "000000001100", "000000010001"};
  fw::RadioButton* modes[] = {&d.RadioButton1, &d.RadioButton2, &d.RadioButton3, &d.RadioButton4, &d.RadioButton5};
  // The order jumps between modes and ends on mode 2 again, so each switch must also grey the
  // fields of the previous mode.
  for (int m : {1, 3, 0, 4, 2, 1}) {
    modes[m]->SetValue(true);
    std::string shown;
    for (fw::Control* f : fields) shown += f->Enabled() ? '1' : '0';
    EXPECT_EQ(shown, expected[m]) << m + 1;
    EXPECT_TRUE(d.EditField1.Enabled() && d.EditField2.Enabled());
  }
  d.Close();
}

TEST_F(AutoInsertTest, AWrongRangeIsRefusedInTheDialogAndADeclinedQuestionWritesNothing) {
  struct Case {
    const char* from;
    const char* to;
    bool onlyEmpty;
    int answer;  // -1 no question; 1 実行, 2 キャンセル
    bool refused;  // then corrected to row 2 alone in the dialog still open
    std::vector<std::string> column;
  };
  const Case cases[] = {
      {"0", "2", false, -1, true, {"x", "●"}},  {"1", "3", false, -1, true, {"x", "●"}},
      {"2", "1", false, -1, true, {"x", "●"}},  {"abc", "2", false, -1, true, {"x", "●"}},
      {"1", "2", false, 2, false, {"x", ""}},   {"1", "2", true, -1, false, {"x", "●"}},
      {"2", "2", false, -1, false, {"x", "●"}},
  };
  for (const Case& c : cases) {
    ListWin& w = NewDoc({"a"}, 2);
    w.ListBox1->SetCell(0, 0, "x");
    w.ListBox1->SetCell(1, 0, "");
    SelectColumn(w, 0);
    const int records = Records(w);
    std::string kept;
    AnswerWindow<ListWinColIns>([&](ListWinColIns& d) {
      Fields(d, c.from, c.to);
      d.RadioButton5.SetValue(true);
      d.EditField31.SetText("●");
      d.CheckBox3.SetValue(c.onlyEmpty);
      d.Save.Push();
      // Only refused ranges get a second push; for the others the first push closes the dialog.
      if (!c.refused) return;
      // Taken after the refusal: the dialog must still be open with the typed range, mode and text
      // kept.
      kept = std::string(d.Visible() ? "open " : "closed ") + d.EditField1.Text() + "-" + d.EditField2.Text() + " " +
             (d.RadioButton5.Value() ? "fixed " : "") + d.EditField31.Text();
      Fields(d, "2", "2");
      d.Save.Push();
    });
    std::string seen;
    // The refusal message is answered before any overwrite question.
    if (c.refused) AnswerCaution(2, &seen);
    if (c.answer > 0) AnswerCaution(c.answer);
    Choose("OpAutoIns");
    const std::string what = std::string(c.from) + "-" + c.to;
    if (c.refused) {
      EXPECT_EQ(seen, "行の範囲が正しくありません。|再指定して下さい。") << what;
      EXPECT_EQ(kept, "open " + what + " fixed ●");
    }
    EXPECT_EQ(Column(w, 0), c.column) << what;
    // The empty second row receiving ● shows that something was written; the record count, the
    // modified flag and pDone must all follow it.
    const bool wrote = c.column[1] == "●";
    EXPECT_EQ(Records(w), records + (wrote ? 1 : 0)) << what;
    EXPECT_EQ(w.Modified(), wrote) << what;
    EXPECT_EQ(w.pLw->pDone, wrote) << what;
  }
}

TEST_F(AutoInsertTest, WithoutRowsTheHeaderMenuSaysSoBeforeAnyDialog) {
  ListWin& w = NewDoc({"a", "b"}, 0);
  SelectColumn(w, 1);
  zelvotest::Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) {
    static_cast<fw::ContextMenuRun&>(d).Choose("自動挿入...");
  });
  std::string seen;
  AnswerCaution(2, &seen);
  // Right-clicking column 1's heading opens the context menu answered above; the refusal comes
  // before any ListWinColIns opens.
  zelvotest::RightClick(*w.head, HeadingX(w, 1), 10);
  EXPECT_EQ(seen, "行がないと、自動挿入はできません。|");
  EXPECT_EQ(w.ListBox1->ListCount(), 0);
  EXPECT_FALSE(w.Modified());
}

TEST_F(AutoInsertTest, AHighlightedBlockGivesTheRowsOffered) {
  ListWin& w = NewDoc({"a", "b"}, 8);
  SelectColumn(w, 1);
  // Top row, left column, bottom row, right column: zero-based rows 3 to 6 are offered as 1-based
  // "4-7".
  w.SetHighLight(3, 0, 6, 1);
  std::string offered;
  AnswerWindow<ListWinColIns>([&](ListWinColIns& d) {
    offered = d.EditField1.Text() + "-" + d.EditField2.Text();
    d.Cancel.Push();
  });
  w.ShowAutoInsDlg();
  EXPECT_EQ(offered, "4-7");
  EXPECT_FALSE(w.Modified());
}

}  // namespace
}  // namespace settingstest
