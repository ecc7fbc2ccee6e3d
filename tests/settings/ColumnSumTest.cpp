// "列の値を合計": the exact total of a column, shown and put on the clipboard.
#include "platform/Clipboard.h"
#include "settings/ColumnSum.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

// DecimalTotal must add without binary rounding: "0.1" plus "0.2" gives exactly 0.3, and a
// 21-digit sum stays exact.
TEST(DecimalTotalTest, CellsAddUpExactly) {
  struct Case {
    std::vector<std::string> cells;
    std::string threeDecimals, plain;
  };
  // "abc" and "" add nothing; "  7円", "+3", "1e3" and "2.5E-1" sum to 1010.25; "1.2345" rounds to
  // "1.235" while Plain keeps every digit; "-0.0004" rounds to an unsigned "0.000"; Plain drops
  // trailing zeros.
  const Case cases[] = {
      {{"1.5", "2.25", "3"}, "6.750", "6.75"},
      {{"12", ".5"}, "12.500", "12.5"},
      {{"-1.5", "1"}, "-0.500", "-0.5"},
      {{}, "0.000", "0"},
      {{"0.1", "0.2"}, "0.300", "0.3"},
      {{"1.5", "1.5"}, "3.000", "3"},
      {{"10", "20", "abc", ""}, "30.000", "30"},
      {{"0.005", "1.05"}, "1.055", "1.055"},
      {{"1.2345"}, "1.235", "1.2345"},
      {{"-1.2345"}, "-1.235", "-1.2345"},
      {{"-0.0004"}, "0.000", "-0.0004"},
      {{"  7円", "+3", "1e3", "2.5E-1"}, "1010.250", "1010.25"},
      {{"99999999999999999999", "1"}, "100000000000000000000.000", "100000000000000000000"},
      {{"-5", "5"}, "0.000", "0"},
  };
  for (const Case& c : cases) {
    // A new total for each case; with no cells both forms show zero.
    DecimalTotal total;
    for (const std::string& cell : c.cells) total.Add(cell);
    EXPECT_EQ(total.ThreeDecimals(), c.threeDecimals) << c.plain;
    EXPECT_EQ(total.Plain(), c.plain) << c.threeDecimals;
  }
}

using ColumnSumTest = SettingsTest;

TEST_F(ColumnSumTest, TheTotalIsShownAndCopiedOrTheBlockIsRefused) {
  struct Case {
    const char* name;
    int align;
    bool block;  // rows 1 to 2 and columns 0 to 1
    int column;
    std::string message;  // message|explanation
    std::string clipboard;
  };
  const char* copied = "計算結果はクリップボードにコピーされました。";
  // Alignment 3 shows three decimals and 0 the plain form; the block sums rows 1 to 2 of column 1,
  // 2.25 plus 3 giving 5.250; a block that misses the selected column 2 is refused.
  const Case cases[] = {
      {"decimal column", 3, false, 1, std::string("列の合計値 : 6.750|") + copied, "6.750"},
      {"whole column", 0, false, 1, std::string("列の合計値 : 6.75|") + copied, "6.75"},
      {"block", 3, true, 1, std::string("指定範囲の合計値 : 5.250|") + copied, "5.250"},
      {"block without the column", 3, true, 2, "対象列の範囲が指定されていません。|再指定して下さい。", "before"},
  };
  for (const Case& c : cases) {
    ListWin& w = NewDoc({"a", "b", "c"}, 3);
    const char* values[] = {"1.5", "2.25", "3"};
    for (int r = 0; r < 3; ++r) {
      w.ListBox1->SetCell(r, 1, values[r]);
      w.ListBox1->SetCell(r, 2, values[r]);
    }
    w.ListBox1->tAlign[c.column] = c.align;
    SelectColumn(w, c.column);
    if (c.block) w.SetHighLight(1, 0, 2, 1);
    // Seeding the clipboard shows whether anything was copied: a refused sum leaves "before".
    fw::Clipboard::SetText("before");
    const int records = Records(w);
    std::string seen;
    AnswerCaution(2, &seen);
    Choose("OpCalc");
    EXPECT_EQ(seen, c.message) << c.name;
    EXPECT_EQ(fw::Clipboard::Text(), c.clipboard) << c.name;
    // Summing writes no undo record and leaves the document unmodified.
    EXPECT_EQ(Records(w), records) << c.name;
    EXPECT_FALSE(w.Modified()) << c.name;
  }
}

// Unlike 自動挿入, summing works without rows: an empty decimal column totals "0.000".
TEST_F(ColumnSumTest, TheHeadersMenuSumsAColumnWithoutRows) {
  ListWin& w = NewDoc({"a"}, 0);
  w.ListBox1->tAlign[0] = 3;
  SelectColumn(w, 0);
  zelvotest::Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) {
    static_cast<fw::ContextMenuRun&>(d).Choose("列の値を合計");
  });
  std::string seen;
  AnswerCaution(2, &seen);
  zelvotest::RightClick(*w.head, HeadingX(w, 0), 10);
  EXPECT_EQ(seen, "列の合計値 : 0.000|計算結果はクリップボードにコピーされました。");
  EXPECT_EQ(fw::Clipboard::Text(), "0.000");
}

}  // namespace
}  // namespace settingstest
