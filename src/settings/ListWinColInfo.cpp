/*
 * Runs the column settings dialog: it lays out the controls, checks the width and the decimal
 * places on save, and handles changes of column kind. Picking a kind calls FillCheck, which gets a
 * transition code from ListWinExec::ShowRowInfoDlg3, scans the column and may ask the user. The
 * answer is recorded in pCheck, where 1 means clear the text and 2 means clear the checks. The
 * clearing waits until Save_Action, so a cancelled dialog changes no cells. pTmpChk follows the
 * kind currently picked, and pEnable marks radio changes the code makes itself.
 */
#include "settings/ListWinColInfo.h"

#include "controls/ListBoxEx.h"
#include "controls/ReusedDialog.h"
#include "platform/Strings.h"
#include "settings/ListWinExec.h"
#include "settings/SettingsNumbers.h"
#include "util/Caution.h"

// These are the messages Save_Action shows when a field is out of range.
const char* const kColumnWidthRange = "列幅は1〜32767で指定して下さい。";
const char* const kDecimalPlacesRange = "小数点以下位数は0〜63で指定して下さい。";
const char* const kDecimalPlacesTooMany = "指定できる小数点以下位数は63までです。再設定して下さい。";

namespace {

constexpr int32_t kBlue = 255;

template <typename C>
void Place(C& control, const char* name, int left, int top, int width, int height) {
  control.Name = name;
  control.SetBounds(left, top, width, height);
}

}  // namespace

std::string KindName(int32_t kind) {
  switch (kind) {
    case 0: return "text";
    case 1: return "check";
    case 2: return "url";
    // Unknown kinds map to an empty name and unknown names to -1, so the two functions round-trip
    // only for 0 to 2.
    default: return "";
  }
}

int32_t KindNumber(const std::string& name) {
  if (name == "text") return 0;
  if (name == "check") return 1;
  if (name == "url") return 2;
  return -1;
}

ListWinColInfo::ListWinColInfo()
    : fw::Window(fw::WindowKind::Dialog),
      Save(*this, "保存"),
      Cancel(*this, "キャンセル"),
      StaticText1(*this, "列番号"),
      ColNo(*this, "1"),
      StaticText2(*this, "タイトル"),
      EditField1(*this),
      EditField3(*this),
      StaticText5(*this, "列幅"),
      GroupBox3(*this, "種別"),
      RadioButton5(*this, "文字列", kKindGroup),
      RadioButton6(*this, "チェックボックス", kKindGroup),
      Separator1(*this),
      RadioButton7(*this, "URL ( http, ftp, mailto )", kKindGroup),
      GroupBox1(*this, "揃えと文字修飾"),
      RadioButton1(*this, "左", kAlignGroup),
      RadioButton2(*this, "中央", kAlignGroup),
      RadioButton3(*this, "右", kAlignGroup),
      RadioButton4(*this, "小数点（小数点以下の位数：", kAlignGroup),
      StaticText4(*this, "）"),
      EditField2(*this),
      CheckBox4(*this, "小数点位置を自動調整する"),
      CheckBox1(*this, "太字"),
      CheckBox2(*this, "斜体"),
      CheckBox3(*this, "下線"),
      StaticText3(*this, "色："),
      TxtClr(*this) {
  SetTitle("列の設定");
  // Every control in the system font at 12 points, as the layout was made for.
  for (fw::Control* c : Controls()) c->SetFontPixels(12);
  SetBounds(200, 120, 420, 410);
  Place(Save, "Save", 326, 370, 70, 20);
  Save.SetDefault(true);
  Save.Action = [this] { Save_Action(); };
  Place(Cancel, "Cancel", 232, 370, 82, 20);
  Cancel.SetCancel(true);
  Cancel.Action = [this] { Cancel_Action(); };
  Place(StaticText1, "StaticText1", 15, 15, 50, 20);
  Place(ColNo, "ColNo", 80, 15, 100, 20);
  ColNo.SetBold(true);
  Place(StaticText2, "StaticText2", 15, 46, 50, 20);
  Place(EditField1, "EditField1", 75, 43, 240, 22);
  EditField1.SetFont("Osaka", 12);
  Place(EditField3, "EditField3", 75, 77, 80, 22);
  Place(StaticText5, "StaticText5", 15, 80, 50, 20);
  Place(GroupBox3, "GroupBox3", 15, 110, 385, 250);
  Place(RadioButton5, "RadioButton5", 30, 135, 80, 20);
  RadioButton5.Action = [this] { RadioButton5_Action(); };
  Place(RadioButton6, "RadioButton6", 30, 325, 180, 20);
  RadioButton6.Action = [this] { RadioButton6_Action(); };
  Place(Separator1, "Separator1", 75, 263, 300, 4);
  Place(RadioButton7, "RadioButton7", 180, 135, 190, 20);
  RadioButton7.Action = [this] { RadioButton7_Action(); };
  Place(GroupBox1, "GroupBox1", 68, 160, 315, 150);
  Place(RadioButton1, "RadioButton1", 78, 182, 50, 20);
  Place(RadioButton2, "RadioButton2", 133, 182, 50, 20);
  Place(RadioButton3, "RadioButton3", 198, 182, 50, 20);
  Place(RadioButton4, "RadioButton4", 78, 210, 175, 20);
  for (fw::RadioButton* r : {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4})
    r->Action = [this] { AlignPicked(); };
  Place(StaticText4, "StaticText4", 293, 214, 15, 20);
  Place(EditField2, "EditField2", 255, 210, 32, 22);
  EditField2.SetMaxLength(2);
  Place(CheckBox4, "CheckBox4", 96, 235, 170, 20);
  Place(CheckBox1, "CheckBox1", 78, 275, 60, 20);
  Place(CheckBox2, "CheckBox2", 153, 275, 60, 20);
  Place(CheckBox3, "CheckBox3", 228, 275, 60, 20);
  // Each style box shows what it does.
  CheckBox1.SetCaptionStyle(true, false, false);
  CheckBox2.SetCaptionStyle(false, true, false);
  CheckBox3.SetCaptionStyle(false, false, true);
  Place(StaticText3, "StaticText3", 309, 279, 30, 20);
  Place(TxtClr, "TxtClr", 335, 276, 25, 20);
  TxtClr.Caption = "色";
  // The frame stands beneath its controls; disabling it disables what it frames.
  group1_ = {&GroupBox1, &RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &StaticText4,
             &EditField2, &CheckBox4, &CheckBox1, &CheckBox2, &CheckBox3, &StaticText3, &TxtClr};
}

void ListWinColInfo::Save_Action() {
  const double places = fw::Val(EditField2.Text());
  // Places is read as a double and checked only against these two bounds, and the upper bound is
  // checked first, with its own message.
  if (places >= kMaxDecimalPlaces + 1) {
    gCautionDlg1(this, kDecimalPlacesTooMany, "");
    return;
  }
  if (places < 0) {
    gCautionDlg1(this, kDecimalPlacesRange, "");
    return;
  }
  const int32_t width = TextToInt32(EditField3.Text());
  if (width < 1 || width > kMaxColumnWidth) {
    gCautionDlg1(this, kColumnWidthRange, "");
    return;
  }
  // Cells are cleared only after every field has passed, so a refused save leaves the column
  // untouched.
  const int32_t check = EffectiveCheck();
  if (check == 1) ClearColumnT();
  if (check == 2) ClearColumnC();
  pReturn = true;
  Hide();
}

void ListWinColInfo::Cancel_Action() {
  pReturn = false;
  Hide();
}

int32_t ListWinColInfo::EffectiveCheck() const {
  // A clearing accepted on the way to a kind the user then left again does not apply
  // once the column keeps its own kind: the undo entry could not give those cells back.
  return pTmpChk == pOrigKind ? 0 : pCheck;
}

void ListWinColInfo::AlignPicked() {
  // The digit field and its automatic placing are enabled only while the alignment group is on and
  // the decimal alignment is picked.
  const bool decimal = RadioButton4.Value();
  const bool groupOn = GroupBox1.Enabled();
  EditField2.SetEnabled(groupOn && decimal);
  CheckBox4.SetEnabled(groupOn && decimal);
}

void ListWinColInfo::KindPicked(const std::string& kind) {
  // SelectKind sets pEnable while it moves the radio buttons back, so those changes do not run the
  // check again.
  if (pEnable) return;
  if (!FillCheck(kind)) return;
  SetEnable(kind != "check", kind);
  // pTmpChk moves only after the change is accepted, and a refused change is reset to it.
  pTmpChk = kind;
}

void ListWinColInfo::SelectKind(const std::string& kind) {
  pEnable = true;
  if (kind == "text") RadioButton5.SetValue(true);
  if (kind == "check") RadioButton6.SetValue(true);
  if (kind == "url") RadioButton7.SetValue(true);
  pEnable = false;
}

void ListWinColInfo::SetEnable(bool enable, const std::string& kind) {
  // KindPicked passes false for a checkbox column, so such a column gets no alignment, style or
  // colour choices.
  for (fw::Control* c : group1_) c->SetEnabled(enable);
  if (enable) {
    // The digits and their automatic placing stay with the decimal alignment.
    const bool other = RadioButton1.Value() || RadioButton2.Value() || RadioButton3.Value();
    EditField2.SetEnabled(!other);
    CheckBox4.SetEnabled(!other);
  }
  const bool url = kind == "url";
  // Every kind change resets the style: a URL column starts underlined and blue (Clr 255), the
  // others plain in colour 0.
  CheckBox1.SetValue(false);
  CheckBox2.SetValue(false);
  CheckBox3.SetValue(url);
  TxtClr.Clr = url ? kBlue : 0;
  TxtClr.Refresh();
}

void ListWinColInfo::ClearColumnT() {
  // Without a target list there is nothing to clear.
  if (!pListBoxS) return;
  for (int r = 0; r < pListBoxS->ListCount(); ++r) pListBoxS->SetCell(r, pColNo, "");
}

void ListWinColInfo::ClearColumnC() {
  if (!pListBoxS) return;
  for (int r = 0; r < pListBoxS->ListCount(); ++r) pListBoxS->SetCellCheck(r, pColNo, false);
}

bool ListWinColInfo::FillCheck(const std::string& kind) {
  const int32_t code = ListWinExec::ShowRowInfoDlg3(KindNumber(pTmpChk), KindNumber(kind));
  // Codes 0 and 5 need no check, and neither does a dialog with no list attached.
  if (code == 5 || code == 0 || !pListBoxS) return true;
  bool found = false;
  const int rows = pListBoxS->ListCount();
  for (int r = 0; r < rows && !found; ++r) {
    // For codes 3 and 4 a ticked box is what would be lost, as the messages in FillCheck3 show;
    // for the other codes any visible text is.
    if (code == 3 || code == 4)
      found = pListBoxS->CellCheck(r, pColNo);
    else
      found = !pListBoxS->CellView(r, pColNo).empty();
  }
  if (!found) return true;
  // Code 2 goes to the dialog with a third choice, which changes the kind without clearing.
  return code == 2 ? FillCheck2() : FillCheck3(code);
}

bool ListWinColInfo::FillCheck2() {
  pCheck = 0;
  const int32_t answer = gCautionDlg(this, 3, "キャンセル", "実行", "クリアしない",
                                     "既にテキストがセットされています。それでもurl列にしますか？",
                                     "url列にすると、テキストは全てクリアされます。\n"
                                     "クリアしたくない場合は、クリアしないボタンを押します。");
  // An answer of 0 accepts the kind with pCheck left at 0. An answer of 1 accepts it and marks the
  // text for clearing. Any other answer puts the previous kind back and refuses the change.
  if (answer == 0) return true;
  if (answer == 1) {
    pCheck = 1;
    return true;
  }
  SelectKind(pTmpChk);
  return false;
}

bool ListWinColInfo::FillCheck3(int32_t code) {
  std::string x, y;
  switch (code) {
    case 1: x = "テキスト"; y = "チェックボックス"; break;
    case 3: x = "チェック"; y = "テキスト"; break;
    case 4: x = "チェック"; y = "url"; break;
    case 6: x = "url"; y = "チェックボックス"; break;
    // A code with no message lets the change through without asking.
    default: return true;
  }
  pCheck = 0;
  const int32_t answer = gCautionDlg(this, 2, "キャンセル", "実行", "", "既に" + x + "がセットされています。それでも" + y + "列にしますか？",
                                     y + "列にすると、" + x + "は全てクリアされます。");
  if (answer == 1) {
    // Codes 3 and 4 clear checkboxes (pCheck 2) and codes 1 and 6 clear text (pCheck 1). Any
    // answer but 1 restores the previous kind.
    pCheck = (code == 3 || code == 4) ? 2 : 1;
    return true;
  }
  SelectKind(pTmpChk);
  return false;
}

// Every call returns the same reused instance.
ListWinColInfo& TheListWinColInfo() { return ReusedDialog<ListWinColInfo>(); }
