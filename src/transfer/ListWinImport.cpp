/*
 * Builds the import options dialog and maps its controls to a separator code. The constructor
 * places the controls from one table and sets every control's text size to 12, then 9 for the rule
 * button. It fills in the encodings, starts at comma with the three compound boxes disabled, binds
 * the handlers and calls Event_Open. Comma or tab clears and disables the compound boxes, and the
 * third radio button enables them. The rule button flips gPref[12] between 1 and 0 and reshapes
 * the dialog at once.
 */
#include "transfer/ListWinImport.h"

#include "controls/ReusedDialog.h"
#include "transfer/ImportRules.h"
#include "util/Encodings.h"
#include "util/Globals.h"

namespace {
constexpr const char* kZeroCaptionNew = "数値の余分な0を削除する";
constexpr const char* kZeroCaptionOld = "数値の余分な0を削除する（CSV時）";
constexpr int kSeparatorGroup = 1;
}  // namespace

ListWinImport::ListWinImport()
    : fw::Window(fw::WindowKind::Dialog),
      StaticText1(*this, "テキストエンコーディング"),
      PopupMenu1(*this),
      GroupBox1(*this, "区切り"),
      RadioButton1(*this, "カンマ", kSeparatorGroup),
      RadioButton2(*this, "タブ", kSeparatorGroup),
      RadioButton3(*this, "複合", kSeparatorGroup),
      CheckBoxC(*this, "カンマ"),
      CheckBoxT(*this, "タブ"),
      CheckBoxS(*this, "スペース"),
      CheckBox1(*this, "先頭行をヘッダにする"),
      CheckBox3(*this, kZeroCaptionOld),
      CheckBox2(*this, "ダブルクォーテーションを削除する（CSV時）"),
      CheckBox4(*this, "バックスラッシュ＋カンマは区切り記号としない"),
      BevelButton1(*this, "旧仕様に戻す"),
      Cancel(*this, "キャンセル"),
      Save(*this, "実行") {
  SetTitle("読み込み設定");
  SetSize(380, 340);
  const struct {
    fw::Control& control;
    const char* name;
    int left, top, width, height;
  } layout[] = {
      {StaticText1, "StaticText1", 30, 17, 150, 20}, {PopupMenu1, "PopupMenu1", 195, 15, 110, 20},
      {GroupBox1, "GroupBox1", 30, 45, 280, 130},    {RadioButton1, "RadioButton1", 50, 70, 80, 20},
      {RadioButton2, "RadioButton2", 50, 95, 80, 20}, {RadioButton3, "RadioButton3", 50, 120, 80, 20},
      {CheckBoxC, "CheckBoxC", 70, 145, 70, 20},     {CheckBoxT, "CheckBoxT", 145, 145, 60, 20},
      {CheckBoxS, "CheckBoxS", 210, 145, 70, 20},    {CheckBox1, "CheckBox1", 40, 180, 150, 20},
      {CheckBox3, "CheckBox3", 40, 210, 240, 20},    {CheckBox2, "CheckBox2", 40, 235, 290, 20},
      {CheckBox4, "CheckBox4", 40, 265, 300, 20},    {BevelButton1, "BevelButton1", 30, 302, 70, 20},
      {Cancel, "Cancel", 192, 300, 82, 20},          {Save, "Save", 286, 300, 70, 20},
  };
  for (const auto& c : layout) {
    c.control.Name = c.name;
    c.control.SetBounds(c.left, c.top, c.width, c.height);
  }
  // Controls() takes in the rule button too, so its smaller size has to be set afterwards.
  for (fw::Control* control : Controls()) control->SetTextSize(12);
  BevelButton1.SetTextSize(9);
  for (const char* item : kEncodingChoices) PopupMenu1.AddRow(item);
  RadioButton1.SetValue(true);
  // Comma is the starting separator, so the compound boxes stay disabled until the third radio
  // button is chosen.
  for (fw::CheckBox* box : {&CheckBoxC, &CheckBoxT, &CheckBoxS}) box->SetEnabled(false);
  CheckBox1.SetValue(true);
  CheckBox2.SetValue(true);
  CheckBox4.SetValue(true);
  Cancel.SetCancel(true);
  Save.SetDefault(true);

  Cancel.Action = [this] { Cancel_Action(); };
  Save.Action = [this] { Save_Action(); };
  RadioButton1.Action = [this] { RadioButton1_Action(); };
  RadioButton2.Action = [this] { RadioButton2_Action(); };
  RadioButton3.Action = [this] { RadioButton3_Action(); };
  BevelButton1.Action = [this] { BevelButton1_Action(); };
  // Calling Event_Open here means a fresh dialog already stands at encoding index 1 before it is
  // shown.
  Event_Open();
}

void ListWinImport::Event_Open() { PopupMenu1.SetListIndex(1); }

void ListWinImport::Cancel_Action() {
  pReturn = false;
  Hide();
}

void ListWinImport::Save_Action() {
  pReturn = true;
  Hide();
}

bool ListWinImport::Event_CancelClose(bool appQuitting) {
  // While the application quits, false lets the close proceed. Otherwise the close box runs
  // Cancel_Action, so pReturn is false and the window is hidden.
  if (appQuitting) return false;
  Cancel_Action();
  return true;
}

void ListWinImport::SetBtnStat(int32_t n) {
  // Any n other than 1 or 2 counts as compound. Leaving compound clears the ticks, and entering it
  // keeps whatever ticks the boxes hold.
  const bool compound = n != 1 && n != 2;
  for (fw::CheckBox* box : {&CheckBoxC, &CheckBoxT, &CheckBoxS}) {
    if (!compound) box->SetValue(false);
    box->SetEnabled(compound);
  }
}

void ListWinImport::ShowNewRuleShape() {
  RadioButton3.SetCaption("スペース");
  // The new rule hides the compound boxes and the quote and backslash options. Their values remain
  // and ShowImportDlg still reads CheckBox2 and CheckBox4.
  for (fw::CheckBox* box : {&CheckBoxC, &CheckBoxT, &CheckBoxS, &CheckBox2, &CheckBox4}) box->SetVisible(false);
  CheckBox3.SetCaption(kZeroCaptionNew);
  BevelButton1.SetCaption("旧仕様に戻す");
}

void ListWinImport::ShowOldRuleShape() {
  RadioButton3.SetCaption("複合");
  for (fw::CheckBox* box : {&CheckBoxC, &CheckBoxT, &CheckBoxS, &CheckBox2, &CheckBox4}) box->SetVisible(true);
  CheckBox3.SetCaption(kZeroCaptionOld);
  // The button always names the other rule, the one a click switches to.
  BevelButton1.SetCaption("新仕様に戻す");
}

void ListWinImport::BevelButton1_Action() {
  // The global changes at once, not on 実行, so even a cancelled dialog leaves the rule switched for
  // ShowImportDlg and ShowImportDlgTxt.
  if (gPref[12] == 1) {
    ShowOldRuleShape();
    gPref[12] = 0;
  } else {
    ShowNewRuleShape();
    gPref[12] = 1;
  }
}

int32_t ListWinImport::SeparatorCode() const {
  // Example: comma and space ticked gives 101, tab alone gives 10, none gives 0. Under the new
  // rule, NewRuleSeparator reads any such code as a single space.
  if (RadioButton3.Value())
    return 100 * CheckBoxC.Value() + 10 * CheckBoxT.Value() + static_cast<int32_t>(CheckBoxS.Value());
  return RadioButton2.Value() ? kSepTab : kSepComma;
}

// Same reuse as the export dialog. The class keyword picks the type over this function.
class ListWinImport& ListWinImport() { return ReusedDialog<class ListWinImport>(); }
