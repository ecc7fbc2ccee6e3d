// The import options dialog: its fresh state, the separator boxes, the codes it
// reports, and the rule button, whose change outlives "キャンセル".
#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/WindowModal.h"
#include "support/ModalAnswerer.h"
#include "transfer/ListWinImport.h"
#include "util/Globals.h"

namespace {

using zelvotest::Dialogs;

class ListWinImportTest : public testing::Test {
 protected:
  void TearDown() override {
    ListWinImport().Close();
    gPref[12] = 1;
  }
};

TEST_F(ListWinImportTest, AFreshDialogShowsTheDefaults) {
  class ListWinImport& dlg = ListWinImport();
  EXPECT_EQ(dlg.Title(), "読み込み設定");
  EXPECT_EQ(dlg.PopupMenu1.Text(), "UTF-8");
  EXPECT_EQ(dlg.PopupMenu1.ListIndex(), 1);
  EXPECT_TRUE(dlg.RadioButton1.Value());
  for (fw::CheckBox* box : {&dlg.CheckBoxC, &dlg.CheckBoxT, &dlg.CheckBoxS}) {
    EXPECT_FALSE(box->Value());
    EXPECT_FALSE(box->Enabled());
  }
  EXPECT_TRUE(dlg.CheckBox1.Value());
  EXPECT_FALSE(dlg.CheckBox3.Value());
  EXPECT_TRUE(dlg.CheckBox2.Value());
  EXPECT_TRUE(dlg.CheckBox4.Value());
  EXPECT_FALSE(dlg.pReturn);
  EXPECT_EQ(dlg.SeparatorCode(), -1);
  // The divider counts in the indices and cannot be chosen.
  EXPECT_EQ(dlg.PopupMenu1.List(4), "JIS");
  dlg.PopupMenu1.SetListIndex(3);
  EXPECT_EQ(dlg.PopupMenu1.Text(), "UTF-8");
}

TEST_F(ListWinImportTest, SeparatorBoxesAndTheCodesTheyGive) {
  const struct {
    const char* name;
    int radio;
    bool comma, tab, space;
    int code;
  } cases[] = {
      {"tab", 2, false, false, false, -2},
      {"compound, none ticked", 3, false, false, false, 0},
      {"compound, all", 3, true, true, true, 111},
      {"compound, comma and space", 3, true, false, true, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    class ListWinImport& dlg = ListWinImport();
    dlg.ShowOldRuleShape();
    fw::RadioButton* radios[] = {&dlg.RadioButton1, &dlg.RadioButton2, &dlg.RadioButton3};
    radios[c.radio - 1]->SetValue(true);
    EXPECT_EQ(dlg.CheckBoxC.Enabled(), c.radio == 3);
    dlg.CheckBoxC.SetValue(c.comma);
    dlg.CheckBoxT.SetValue(c.tab);
    dlg.CheckBoxS.SetValue(c.space);
    EXPECT_EQ(dlg.SeparatorCode(), c.code);
    dlg.Close();
  }
  // Leaving the third button unticks and disables the boxes; coming back enables them.
  class ListWinImport& dlg = ListWinImport();
  dlg.RadioButton3.SetValue(true);
  dlg.CheckBoxC.SetValue(true);
  dlg.RadioButton2.SetValue(true);
  EXPECT_FALSE(dlg.CheckBoxC.Value());
  EXPECT_FALSE(dlg.CheckBoxC.Enabled());
  EXPECT_EQ(dlg.SeparatorCode(), -2);
  dlg.RadioButton3.SetValue(true);
  EXPECT_TRUE(dlg.CheckBoxC.Enabled());
  EXPECT_FALSE(dlg.CheckBoxC.Value());
}

TEST_F(ListWinImportTest, TheRuleButtonSwitchesAtOnceAndCancelKeepsIt) {
  class App app;
  gPref[12] = 1;
  // Old shape: compound with comma and tab, then the button: the new shape reports 110,
  // which the new rule reads as a space. Then "キャンセル".
  gPref[12] = 0;
  Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<class ListWinImport&>(dynamic_cast<fw::WindowModal&>(d).window);
    EXPECT_EQ(dlg.RadioButton3.Caption(), "複合");
    EXPECT_EQ(dlg.BevelButton1.Caption(), "新仕様に戻す");
    EXPECT_TRUE(dlg.CheckBox2.Visible());
    dlg.RadioButton3.SetValue(true);
    dlg.CheckBoxC.SetValue(true);
    dlg.CheckBoxT.SetValue(true);
    dlg.BevelButton1.Push();
    EXPECT_EQ(gPref[12], 1);
    EXPECT_EQ(dlg.RadioButton3.Caption(), "スペース");
    EXPECT_TRUE(dlg.RadioButton3.Value());
    EXPECT_EQ(dlg.CheckBox3.Caption(), "数値の余分な0を削除する");
    EXPECT_EQ(dlg.BevelButton1.Caption(), "旧仕様に戻す");
    for (fw::CheckBox* box : {&dlg.CheckBoxC, &dlg.CheckBoxT, &dlg.CheckBoxS, &dlg.CheckBox2, &dlg.CheckBox4})
      EXPECT_FALSE(box->Visible());
    EXPECT_EQ(dlg.SeparatorCode(), 110);
    dlg.Cancel.Push();
    d.answered = true;
  });
  app.ShowImportDlg();
  EXPECT_EQ(gPref[12], 1);
  // The next import opens in the new shape; the button twice comes back to it, and
  // the close box dismisses as "キャンセル".
  Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<class ListWinImport&>(dynamic_cast<fw::WindowModal&>(d).window);
    EXPECT_EQ(dlg.RadioButton3.Caption(), "スペース");
    EXPECT_FALSE(dlg.CheckBoxC.Value());
    dlg.BevelButton1.Push();
    EXPECT_EQ(gPref[12], 0);
    dlg.BevelButton1.Push();
    EXPECT_EQ(gPref[12], 1);
    EXPECT_EQ(dlg.RadioButton3.Caption(), "スペース");
    EXPECT_FALSE(dlg.TryClose());
    EXPECT_FALSE(dlg.Visible());
    EXPECT_FALSE(dlg.pReturn);
    d.answered = true;
  });
  app.ShowImportDlg();
  EXPECT_EQ(gPref[12], 1);
}

}  // namespace

