// "列設定...": a column's title, width, kind, alignment and style through its dialog,
// each save one undo entry that undoes and redoes.
#include <QFont>
#include <QWidget>

#include <array>

#include "history/DocumentState.h"
#include "settings/ListWinColInfo.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using ColumnSettingsTest = SettingsTest;

std::string ColumnState(ListWin& w, int c) { return w.ListRemoveColUndo2(c) + "|" + w.ListRemoveColUndo3(c); }

TEST_F(ColumnSettingsTest, AStyledColumnIsAppliedRecordedUndoneAndRedone) {
  ListWin& w = NewDoc({"a", "b", "c"}, 3);
  SelectColumn(w, 1);
  const std::string before = ColumnState(w, 1);
  const std::string settingsBefore = w.ListRemoveColUndo2(1), cells = w.ListRemoveColUndo3(1);
  std::string shownWidth, shownNo;
  AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
    shownNo = d.ColNo.Text();
    shownWidth = d.EditField3.Text();
    EXPECT_TRUE(d.RadioButton5.Value());
    EXPECT_TRUE(d.RadioButton1.Value());
    EXPECT_FALSE(d.EditField2.Enabled());  // digits belong to the decimal alignment
    d.EditField1.SetText("価格");
    d.EditField3.SetText("150");
    d.RadioButton2.SetValue(true);
    d.EditField2.SetText("2");
    d.CheckBox1.SetValue(true);
    d.TxtClr.Clr = 0xFF0000;
    d.Save.Push();
  });
  Choose("OpSetCol");
  EXPECT_EQ(shownNo, "2");
  EXPECT_EQ(shownWidth, "100");
  ListBoxEx& g = *w.ListBox1;
  EXPECT_EQ(g.Heading(1), "価格");
  EXPECT_EQ(g.ColumnWidth[1], 150);
  EXPECT_EQ(g.totWidth, 350);
  EXPECT_EQ(g.ColumnWidths(), "100,150,100");
  EXPECT_EQ(g.tAlign[1], 1);
  EXPECT_EQ(g.tAlignOff[1], 2);
  EXPECT_TRUE(g.myBold[1]);
  EXPECT_EQ(g.tColors[1], Color(255, 0, 0));
  EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"0,1", "1,1", "2,1"}));
  EXPECT_TRUE(w.Modified());
  EXPECT_FALSE(w.pActiveSheet);
  const std::string after = ColumnState(w, 1);
  EXPECT_EQ(LastRecord(w), Record(kUndoColPrefs, {"1", settingsBefore, cells, w.ListRemoveColUndo2(1), cells}));
  EXPECT_EQ(w.yyUndoLabel(1), "列設定を");

  Undo();
  EXPECT_EQ(ColumnState(w, 1), before);
  EXPECT_EQ(g.totWidth, 300);
  Redo();
  EXPECT_EQ(ColumnState(w, 1), after);
  EXPECT_EQ(g.totWidth, 350);
}

TEST_F(ColumnSettingsTest, AChangeOfKindAsksBeforeItLosesTheTexts) {
  struct Case {
    const char* name;
    int pick;    // 6 checkbox, 7 url
    int answer;  // 1 実行, 0 クリアしない, 2 キャンセル
    int kind;    // the column's kind afterwards
    bool kept;   // the texts stay
  };
  const Case cases[] = {{"check 実行", 6, 1, 1, false}, {"check キャンセル", 6, 2, 0, true},
                        {"url 実行", 7, 1, 2, false},   {"url クリアしない", 7, 0, 2, true},
                        {"url キャンセル", 7, 2, 0, true}};
  const std::vector<std::string> texts{"0,0", "1,0"};
  for (const Case& c : cases) {
    ListWin& w = NewDoc({"a"}, 2);
    SelectColumn(w, 0);
    const std::string before = ColumnState(w, 0);
    std::string asked;
    bool backOnText = false;
    AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
      (c.pick == 6 ? d.RadioButton6 : d.RadioButton7).SetValue(true);
      backOnText = d.RadioButton5.Value();
      d.Save.Push();
    });
    AnswerCaution(c.answer, &asked);
    Choose("OpSetCol");
    EXPECT_EQ(asked, c.pick == 6 ? "既にテキストがセットされています。それでもチェックボックス列にしますか？|"
                                   "チェックボックス列にすると、テキストは全てクリアされます。"
                                 : "既にテキストがセットされています。それでもurl列にしますか？|"
                                   "url列にすると、テキストは全てクリアされます。\n"
                                   "クリアしたくない場合は、クリアしないボタンを押します。")
        << c.name;
    EXPECT_EQ(backOnText, c.answer == 2) << c.name;
    EXPECT_EQ(w.ListBox1->myCellKind[0], c.kind) << c.name;
    const std::string cleared = c.kind == 1 ? Tabbed({"false", "false"}) : Tabbed({"", ""});
    EXPECT_EQ(w.ListRemoveColUndo3(0), c.kept ? Tabbed(texts) : cleared) << c.name;
    EXPECT_EQ(UndoLog::Field(LastRecord(w), 6), c.kept ? Tabbed(texts) : "") << c.name;
    const std::string after = ColumnState(w, 0);
    Undo();
    EXPECT_EQ(ColumnState(w, 0), before) << c.name;
    Redo();
    EXPECT_EQ(ColumnState(w, 0), after) << c.name;
  }
}

// A column's kind changed while a cell is being edited: the operation clears what its
// question said, whichever cell the editor is on, and Undo and Redo give back exactly
// the documents before and after it. The editor is left by the key that moved it on
// from the typed cell: by Tab into a new column, as in the sequence that found the fault,
// or by Shift+Return onto the first row's cell of the column that changes.
TEST_F(ColumnSettingsTest, AKindChangedWhileACellIsEditedClearsTheColumnAndRedoesTheSame) {
  struct Case {
    const char* name;
    int row, column;  // the cell typed in
    int modifiers;    // with the key that leaves it
    const char* key;
    int editRow, editColumn;  // where the editor is then
    int pick;                 // 6 checkbox, 7 url
  };
  const Case cases[] = {
      {"Tab into the new column, to checkbox", 5, 3, zelvotest::NoMod, "Tab", 5, 4, 6},
      {"Tab into the new column, to url", 5, 3, zelvotest::NoMod, "Tab", 5, 4, 7},
      {"Shift+Return onto the changed column, to checkbox", 1, 0, zelvotest::Shift, "Return", 0, 0, 6},
      {"Shift+Return onto the changed column, to url", 1, 0, zelvotest::Shift, "Return", 0, 0, 7},
  };
  // Tab and Return move on, as a fresh key file has them.
  gKeyCode = {1024 + 115, 3072 + 115, 3072 + 119, 1024 + 119, 4096 + 36, 36, 4096 + 48, 48};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Text, checkbox, link, text; six rows with text in the first column only.
    ListWin& w = NewDoc({"a", "☑b", "c", "d"}, 6);
    ListBoxEx& g = *w.ListBox1;
    g.myCellKind[2] = 2;
    for (int r = 0; r < 6; ++r)
      for (int col : {2, 3}) g.SetCell(r, col, "");
    w.SetDone();
    Choose("TableAddCol");
    ClickCell(w, c.row, c.column);
    for (const char* key : {"7", "8"}) zelvotest::Key(w, key);
    zelvotest::Key(w, c.key, c.modifiers);
    ASSERT_TRUE(g.ActiveCell());
    ASSERT_EQ(std::make_pair(g.EditRow(), g.EditColumn()), std::make_pair(c.editRow, c.editColumn));
    const std::vector<std::string> before = zelvotest::DocumentState(w);

    SelectColumn(w, 0);
    AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
      (c.pick == 6 ? d.RadioButton6 : d.RadioButton7).SetValue(true);
      d.Save.Push();
    });
    AnswerCaution(1);  // 実行
    Choose("OpSetCol");
    EXPECT_EQ(g.myCellKind[0], c.pick == 6 ? 1 : 2);
    EXPECT_EQ(Column(w, 0), std::vector<std::string>(6, ""));
    for (int r = 0; r < 6; ++r) EXPECT_FALSE(g.CellCheck(r, 0)) << r;
    EXPECT_EQ(g.Cell(c.row, c.column), c.column == 0 ? "" : "78");
    const std::vector<std::string> after = zelvotest::DocumentState(w);

    Undo();
    EXPECT_EQ(zelvotest::DocumentDiff(before, zelvotest::DocumentState(w)), "");
    Redo();
    EXPECT_EQ(zelvotest::DocumentDiff(after, zelvotest::DocumentState(w)), "");
    Undo();
    EXPECT_EQ(zelvotest::DocumentDiff(before, zelvotest::DocumentState(w)), "");
    w.wChanged(false);
    w.TryClose();
  }
}

TEST_F(ColumnSettingsTest, OnlyTheChangeFinallyChosenClearsTheColumn) {
  ListWin& w = NewDoc({"a"}, 2);
  SelectColumn(w, 0);
  AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
    d.RadioButton6.SetValue(true);  // asks; 実行
    d.RadioButton5.SetValue(true);  // back to text: no checked box, so no question
    d.Save.Push();
  });
  AnswerCaution(1);
  Choose("OpSetCol");
  EXPECT_EQ(w.ListBox1->myCellKind[0], 0);
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"0,0", "1,0"}));
  Undo();
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"0,0", "1,0"}));

  // A checkbox column with a ticked box turned into a url column: 実行 unticks them all.
  ListWin& v = NewDoc({"☑a"}, 2);
  v.ListBox1->SetCellCheck(1, 0, true);
  SelectColumn(v, 0);
  std::string asked;
  AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
    d.RadioButton7.SetValue(true);
    EXPECT_TRUE(d.CheckBox3.Value());  // url columns are underlined and blue
    EXPECT_EQ(d.TxtClr.Clr, 255);
    d.Save.Push();
  });
  AnswerCaution(1, &asked);
  Choose("OpSetCol");
  EXPECT_EQ(asked, "既にチェックがセットされています。それでもurl列にしますか？|url列にすると、チェックは全てクリアされます。");
  EXPECT_FALSE(v.ListBox1->CellCheck(1, 0));
  EXPECT_EQ(v.ListBox1->myCellKind[0], 2);
  EXPECT_TRUE(v.ListBox1->myUnderline[0]);
  Undo();
  EXPECT_EQ(v.ListBox1->myCellKind[0], 1);
  EXPECT_TRUE(v.ListBox1->CellCheck(1, 0));
}

TEST_F(ColumnSettingsTest, CancelLeavesTheDocumentAsItWas) {
  ListWin& w = NewDoc({"a"}, 2);
  SelectColumn(w, 0);
  const std::string before = ColumnState(w, 0);
  const int records = Records(w);
  AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
    d.EditField1.SetText("x");
    d.RadioButton6.SetValue(true);
    d.Cancel.Push();
  });
  AnswerCaution(1);  // 実行: the clearing is only carried out by 保存
  Choose("OpSetCol");
  EXPECT_EQ(ColumnState(w, 0), before);
  EXPECT_EQ(Records(w), records);
  EXPECT_FALSE(w.Modified());
  EXPECT_FALSE(w.pLw->pDone);

  // 保存 without a change still records and marks the document changed.
  AnswerWindow<ListWinColInfo>([](ListWinColInfo& d) { d.Save.Push(); });
  Choose("OpSetCol");
  EXPECT_EQ(ColumnState(w, 0), before);
  EXPECT_EQ(Records(w), records + 1);
  EXPECT_TRUE(w.Modified());
}

TEST_F(ColumnSettingsTest, WidthsAndDecimalPlacesOutOfRangeKeepTheDialogOpen) {
  struct Case {
    const char* width;
    const char* places;
    const char* message;  // null: taken
  };
  const Case cases[] = {{"0", "2", kColumnWidthRange},      {"32768", "2", kColumnWidthRange},
                        {"abc", "2", kColumnWidthRange},    {"-5", "2", kColumnWidthRange},
                        {"100", "64", kDecimalPlacesTooMany}, {"100", "99", kDecimalPlacesTooMany},
                        {"100", "-1", kDecimalPlacesRange},
                        {"32767", "63", nullptr},           {"1", "", nullptr}};
  for (const Case& c : cases) {
    ListWin& w = NewDoc({"a"}, 1);
    SelectColumn(w, 0);
    bool stayedOpen = false;
    AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
      d.EditField3.SetText(c.width);
      d.EditField2.SetText(c.places);
      d.Save.Push();
      stayedOpen = !d.pReturn;
      if (stayedOpen) {
        d.EditField3.SetText("120");
        d.EditField2.SetText("1");
        d.Save.Push();
      }
    });
    std::string seen;
    if (c.message) AnswerCaution(2, &seen);
    Choose("OpSetCol");
    EXPECT_EQ(stayedOpen, c.message != nullptr) << c.width << " " << c.places;
    if (c.message) {
      EXPECT_EQ(seen, std::string(c.message) + "|") << "no explanation";
    }
    EXPECT_EQ(w.ListBox1->ColumnWidth[0], c.message ? 120 : std::stoi(c.width)) << c.width;
  }
}

TEST_F(ColumnSettingsTest, StyleBoxesShowTheirCaptionsInTheirStyle) {
  ListWin& w = NewDoc({"a"}, 1);
  SelectColumn(w, 0);
  std::vector<std::array<bool, 3>> styles;
  AnswerWindow<ListWinColInfo>([&](ListWinColInfo& d) {
    for (fw::CheckBox* box : {&d.CheckBox1, &d.CheckBox2, &d.CheckBox3}) {
      const QFont f = box->Peer()->font();
      styles.push_back({f.bold(), f.italic(), f.underline()});
    }
    d.Cancel.Push();
  });
  Choose("OpSetCol");
  const std::vector<std::array<bool, 3>> expected{{true, false, false}, {false, true, false}, {false, false, true}};
  EXPECT_EQ(styles, expected);
}

TEST_F(ColumnSettingsTest, AColumnThatIsGoneOpensNoDialog) {
  ListWin& w = NewDoc({"a", "b", "c"}, 2);
  SelectColumn(w, 2);
  Choose("TableDelCol");
  ASSERT_EQ(w.DocColumnCount(), 2);
  w.ListBox1->myHeadingIndex = 2;  // the index the removed column left behind
  const int records = Records(w);
  w.ShowColPrefDlg();
  w.ShowAutoInsDlg();
  EXPECT_EQ(Records(w), records);
  EXPECT_FALSE(w.pActiveSheet);
}


TEST(ColumnKindCodes, EachChangeOfKindHasItsCode) {
  const int expected[3][3] = {{0, 1, 2}, {3, 0, 4}, {5, 6, 0}};
  for (int from = 0; from < 3; ++from)
    for (int to = 0; to < 3; ++to) EXPECT_EQ(ListWinExec::ShowRowInfoDlg3(from, to), expected[from][to]);
  EXPECT_EQ(ListWinExec::ShowRowInfoDlg3(3, 0), 0);
}

}  // namespace
}  // namespace settingstest
