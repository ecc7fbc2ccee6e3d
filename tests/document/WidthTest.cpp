// "列幅をリセット...": one typed width for every column, checked before it is used.
#include "document/MenusFixture.h"
#include "settings/ListWinColW.h"

namespace rowcol {
namespace {

using WidthTest = DocTest;

// Each case opens a fresh three-column document with widths 100, 120 and 90 and selects the middle
// column. A taken text sets all three widths and logs one record. A refused or cancelled text
// leaves the widths, the record count and the modified flag as they were.
TEST_F(WidthTest, OneWidthForEveryColumnOrAMessage) {
  struct Case {
    const char* text;  // null cancels
    bool taken;
  };
  // Accepted widths run from 1 to 32767 inclusive, and blanks around the number are allowed; zero,
  // 32768, a sign, a fraction, a unit or an empty text are refused.
  const Case cases[] = {{"80", true},      {" 32767 ", true}, {"1", true},  {"0", false}, {"32768", false},
                        {"-5", false},     {"abc", false},    {"", false},  {"1.5", false}, {"12px", false},
                        {nullptr, false}};
  for (const Case& c : cases) {
    const std::string what = c.text ? c.text : "cancel";
    ListWin& w = NewDoc({"a", "b", "c"}, 1);
    w.ResetColWidth3(Tabbed({"100", "120", "90"}));
    w.wChanged(false);
    SelectColumn(w, 1);
    const int before = Records(w);
    std::string offered;
    // Pushing button 2 after typing accepts the width, and button 1 cancels.
    zelvotest::Dialogs().Expect("Window", [&](fw::ModalDialog& d) {
      auto& dlg = static_cast<ListWinColW&>(static_cast<fw::WindowModal&>(d).window);
      offered = dlg.EditField1.Text();
      EXPECT_TRUE(w.pActiveSheet);
      if (c.text) {
        dlg.EditField1.SetText(c.text);
        dlg.PushButton2_Action();
      } else {
        dlg.PushButton1_Action();
      }
      d.answered = true;
    });
    // Only a typed text that is refused brings the caution; a cancel closes without one.
    if (c.text && !c.taken) ExpectCaution("列幅は1〜32767の整数で入力して下さい。");
    Choose("OpResetColW");
    EXPECT_EQ(offered, "120") << what;  // the selected column's width
    EXPECT_FALSE(w.pActiveSheet) << what;
    if (c.taken) {
      // std::stoi skips the leading blank of " 32767 ", so the expected width is 32767.
      const int width = std::stoi(c.text);
      EXPECT_EQ(Widths(w), std::vector<int>(3, width)) << what;
      EXPECT_EQ(LastRecord(w), Record(kUndoResetWidths, {c.text, Tabbed({"100", "120", "90"})})) << what;
      EXPECT_TRUE(w.Modified()) << what;
    } else {
      EXPECT_EQ(Widths(w), (std::vector<int>{100, 120, 90})) << what;
      EXPECT_EQ(Records(w), before) << what;
      EXPECT_FALSE(w.Modified()) << what;
    }
  }
}

}  // namespace
}  // namespace rowcol
