/*
 * Builds the export options dialog. One table of names and bounds lays out the controls. The
 * starting values are set next: comma separator, header and decoration ticked, one space, and the
 * count field disabled. The handlers are bound after that. The separator radio buttons go through
 * SetBtnStat to enable or clear the controls of each separator. CheckBoxR gates CheckBoxNR, and
 * CheckBox1 stores CheckBox2's tick in pCparam and restores it. 実行 is refused while spaces is
 * chosen with a count outside 1 to 1,000. Otherwise pReturn records which button hid the dialog,
 * and callers read the controls before closing it.
 */
#include "transfer/ListWinExport.h"

#include <cmath>

#include "controls/ReusedDialog.h"
#include "platform/Strings.h"
#include "util/Caution.h"
#include "util/Encodings.h"

namespace {
// The one limit used by both SpaceCount and SpaceCountAbove, so the accepted range and the
// too-many message always agree.
constexpr int32_t kMaxSpaces = 1000;
constexpr const char* kTooManySpaces = "スペースの数は1000以下で指定して下さい。";
// No count at all would write the values end to end, with nothing to tell them apart.
constexpr const char* kNoSpaces = "スペースの数は1〜1000で指定して下さい。";
}

ListWinExport::ListWinExport()
    : fw::Window(fw::WindowKind::Dialog),
      StaticText1(*this, "テキストエンコーディング"),
      PopupMenu1(*this),
      GroupBox1(*this, "区切り"),
      RadioButton1(*this, "カンマ"),
      CheckBoxR(*this, "行末にカンマを付加"),
      CheckBoxNR(*this, "改行しない"),
      RadioButton2(*this, "タブ"),
      RadioButton3(*this, "スペース"),
      EditField1(*this),
      StaticText2(*this, "個"),
      CheckBoxH(*this, "ヘッダを書き出し"),
      CheckBox1(*this, "行列を転置（ヘッダは無視）"),
      CheckBox2(*this, "列の修飾情報をコマンドラインの引数経由で渡す"),
      Cancel(*this, "キャンセル"),
      Save(*this, "実行") {
  SetTitle("書き出し設定");
  SetBounds(200, 200, 360, 320);
  struct Place {
    fw::Control& control;
    const char* name;
    int left, top, width, height;
  };
  // Each entry sets the control's Name to its member name, then its left, top, width and height
  // within the dialog.
  for (const Place& p : std::initializer_list<Place>{
           {StaticText1, "StaticText1", 30, 17, 150, 20}, {PopupMenu1, "PopupMenu1", 195, 15, 110, 20},
           {GroupBox1, "GroupBox1", 30, 45, 280, 155}, {RadioButton1, "RadioButton1", 50, 70, 80, 20},
           {CheckBoxR, "CheckBoxR", 70, 95, 150, 20}, {CheckBoxNR, "CheckBoxNR", 90, 120, 100, 20},
           {RadioButton2, "RadioButton2", 50, 145, 80, 20}, {RadioButton3, "RadioButton3", 50, 170, 80, 20},
           {EditField1, "EditField1", 135, 170, 40, 22}, {StaticText2, "StaticText2", 180, 173, 30, 20},
           {CheckBoxH, "CheckBoxH", 40, 205, 150, 20}, {CheckBox1, "CheckBox1", 40, 230, 190, 20},
           {CheckBox2, "CheckBox2", 40, 255, 300, 20}, {Cancel, "Cancel", 172, 280, 82, 20},
           {Save, "Save", 266, 280, 70, 20}}) {
    p.control.Name = p.name;
    p.control.SetBounds(p.left, p.top, p.width, p.height);
  }
  StaticText1.SetTextSize(12);
  StaticText2.SetTextSize(12);
  for (const char* item : kEncodingChoices) PopupMenu1.AddRow(item);
  RadioButton1.SetValue(true);
  // CheckBoxNR starts disabled because CheckBoxR starts unticked. CheckBoxR_Action enables it only
  // once CheckBoxR is ticked.
  CheckBoxNR.SetEnabled(false);
  EditField1.SetText("1");
  // Only the spaces radio button enables the count field, through SetBtnStat(3).
  EditField1.SetEnabled(false);
  CheckBoxH.SetValue(true);
  CheckBox2.SetValue(true);
  Cancel.SetCancel(true);
  Save.SetDefault(true);
  // Handlers are bound after the form's initial values, which are no user's clicks.
  Cancel.Action = [this] { Cancel_Action(); };
  Save.Action = [this] { Save_Action(); };
  RadioButton1.Action = [this] { RadioButton1_Action(); };
  RadioButton2.Action = [this] { RadioButton2_Action(); };
  RadioButton3.Action = [this] { RadioButton3_Action(); };
  CheckBoxR.Action = [this] { CheckBoxR_Action(); };
  CheckBox1.Action = [this] { CheckBox1_Action(); };
}

// Each time the dialog opens it stands at encoding index 1 of kEncodingChoices.
void ListWinExport::Event_Open() { PopupMenu1.SetListIndex(1); }

void ListWinExport::Cancel_Action() {
  pReturn = false;
  Hide();
}

void ListWinExport::Save_Action() {
  // Only a count that the spaces separator will use is checked: a count left in the
  // disabled field under another separator is never used.
  if (SeparatorKind() == 3 && !SpaceCount()) {
    gCautionDlg1(this, SpaceCountAbove() ? kTooManySpaces : kNoSpaces, "");
    return;
  }
  pReturn = true;
  Hide();
}

void ListWinExport::SetBtnStat(int32_t n) {
  // Comma (1) re-enables CheckBoxR but leaves its tick and CheckBoxNR as they were. Tab and spaces
  // clear and disable both. Only spaces enables the count field, and any other n changes nothing.
  if (n == 1) {
    CheckBoxR.SetEnabled(true);
    EditField1.SetEnabled(false);
  } else if (n == 2 || n == 3) {
    CheckBoxR.SetValue(false);
    CheckBoxNR.SetValue(false);
    CheckBoxR.SetEnabled(false);
    CheckBoxNR.SetEnabled(false);
    EditField1.SetEnabled(n == 3);
  }
}

void ListWinExport::CheckBoxR_Action() {
  if (CheckBoxR.Value()) {
    CheckBoxNR.SetEnabled(true);
  } else {
    CheckBoxNR.SetEnabled(false);
    CheckBoxNR.SetValue(false);
  }
}

void ListWinExport::CheckBox1_Action() {
  if (CheckBox1.Value()) {
    // The tick is saved before CheckBox2 is cleared and disabled, so unticking the transposition
    // gives back the user's own choice.
    pCparam = CheckBox2.Value();
    CheckBox2.SetValue(false);
    CheckBox2.SetEnabled(false);
  } else {
    CheckBox2.SetValue(pCparam);
    CheckBox2.SetEnabled(true);
  }
}

int32_t ListWinExport::SeparatorKind() const {
  if (RadioButton2.Value()) return 2;
  if (RadioButton3.Value()) return 3;
  return 1;
}

std::optional<int32_t> ListWinExport::SpaceCount() const {
  // The value is cut towards zero. Example: "3.9" gives 3, while "0.5" gives 0 and is refused.
  const double value = fw::Val(EditField1.Text());
  if (std::isnan(value)) return std::nullopt;
  const double whole = std::trunc(value);
  if (whole < 1 || whole > kMaxSpaces) return std::nullopt;
  return static_cast<int32_t>(whole);
}

bool ListWinExport::SpaceCountAbove() const {
  const double value = fw::Val(EditField1.Text());
  // NaN and any count up to 1,000 give false, so such a refused count gets the 1〜1000 message.
  return !std::isnan(value) && std::trunc(value) > kMaxSpaces;
}

// ReusedDialog supplies the instance. The elaborated name is needed because this function hides
// the class of the same name.
class ListWinExport& ListWinExport() { return ReusedDialog<class ListWinExport>(); }
