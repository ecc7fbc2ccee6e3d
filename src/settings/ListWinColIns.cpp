/*
 * The automatic insertion dialog: the constructor lays out every control and ties each mode button
 * to SetEnable with that button's mode number. Mode() reads the same five buttons in the same
 * order, so mode n always means one button. 実行 accepts only when RangeFits finds the two row
 * fields inside pRowCount, after converting them with AutoInsRow. 実行 and キャンセル only set pReturn
 * and hide the window, leaving the driver to read the fields and close it. Event_Open applies the
 * enabling again each time the dialog is shown.
 */
#include "settings/ListWinColIns.h"

#include "controls/ReusedDialog.h"
#include "platform/Strings.h"
#include "settings/SettingsNumbers.h"
#include "util/Caution.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

constexpr int kModeGroup = 1;
// Labels of PopupMenu1 in list order; its list index is passed on as the starting weekday, so this
// order must match kWeekdayNames in the insertion code.
const char* const kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const kBadRange = "行の範囲が正しくありません。";
const char* const kRespecify = "再指定して下さい。";


// Sets a control's name and bounds in one call; it is a template so any control type with Name and
// SetBounds fits.
template <typename C>
void Place(C& control, const char* name, int left, int top, int width, int height) {
  control.Name = name;
  control.SetBounds(left, top, width, height);
}

}  // namespace

// Val reads the 1-based number the user typed, and the subtraction makes it 0-based; for example
// "5" gives row 4. NumberToInt32 then narrows the result, so a huge entry cannot overflow the
// comparison in RangeFits.
int32_t AutoInsRow(const std::string& text) { return NumberToInt32(fw::Val(text) - 1); }

// Each control is built with this window as its parent, in member order; the body below only sets
// the title, fonts, bounds, defaults and actions.
ListWinColIns::ListWinColIns()
    : fw::Window(fw::WindowKind::Dialog),
      Save(*this, "実行"),
      Cancel(*this, "キャンセル"),
      GroupBox2(*this, "種別"),
      EditField1(*this),
      StaticText2(*this, "行目から"),
      StaticText1(*this, "列番号"),
      ColNo(*this, "1"),
      EditField2(*this),
      StaticText6(*this, "行目まで"),
      EditField11(*this),
      StaticText4(*this, "ピッチ"),
      EditField12(*this),
      StaticText3(*this, "初期値"),
      RadioButton1(*this, "数値", kModeGroup),
      RadioButton2(*this, "月日", kModeGroup),
      RadioButton3(*this, "年月日", kModeGroup),
      RadioButton4(*this, "曜日", kModeGroup),
      EditField21(*this),
      PopupMenu1(*this),
      CheckBox1(*this, "「曜日」を付加する"),
      EditField22(*this),
      EditField23(*this),
      EditField24(*this),
      EditField25(*this),
      CheckBox2(*this, "1桁の月日に0を付加する"),
      Separator1(*this),
      Separator2(*this),
      StaticText5(*this, "うるう年計算のため、年を指定して下さい"),
      RadioButton5(*this, "固定文字列", kModeGroup),
      EditField31(*this),
      Separator3(*this),
      CheckBox3(*this, "空白行のみ挿入") {
  SetTitle("自動挿入の設定");
  // Every control in the system font at 12 points, as the layout was made for.
  for (fw::Control* c : Controls()) c->SetFontPixels(12);
  SetBounds(200, 120, 400, 298);
  Place(Save, "Save", 306, 258, 70, 20);
  Save.SetDefault(true);
  Save.Action = [this] { Save_Action(); };
  Place(Cancel, "Cancel", 212, 258, 82, 20);
  Cancel.SetCancel(true);
  Cancel.Action = [this] { Cancel_Action(); };
  Place(GroupBox2, "GroupBox2", 20, 42, 360, 206);
  Place(EditField1, "EditField1", 145, 15, 50, 22);
  Place(StaticText2, "StaticText2", 198, 17, 55, 20);
  Place(StaticText1, "StaticText1", 20, 17, 50, 20);
  Place(ColNo, "ColNo", 80, 17, 70, 20);
  ColNo.SetBold(true);
  Place(EditField2, "EditField2", 255, 15, 50, 22);
  Place(StaticText6, "StaticText6", 308, 17, 60, 20);
  Place(EditField11, "EditField11", 145, 102, 50, 22);
  Place(StaticText4, "StaticText4", 202, 104, 40, 20);
  Place(EditField12, "EditField12", 242, 102, 50, 22);
  Place(StaticText3, "StaticText3", 102, 104, 50, 20);
  Place(RadioButton1, "RadioButton1", 30, 102, 60, 20);
  Place(RadioButton2, "RadioButton2", 30, 140, 70, 20);
  Place(RadioButton3, "RadioButton3", 30, 165, 70, 20);
  Place(RadioButton4, "RadioButton4", 30, 216, 70, 20);
  Place(EditField21, "EditField21", 145, 140, 55, 22);
  EditField21.SetText("1");
  Place(PopupMenu1, "PopupMenu1", 145, 216, 60, 20);
  // Fills the weekday popup and starts it on its first entry.
  for (const char* day : kWeekdays) PopupMenu1.AddRow(day);
  PopupMenu1.SetListIndex(0);
  Place(CheckBox1, "CheckBox1", 215, 216, 140, 20);
  Place(EditField22, "EditField22", 205, 140, 25, 22);
  // The two separator fields start as "/"; the driver later overwrites only the year, month and
  // day fields, so a typed separator stays until the dialog is closed and made again.
  EditField22.SetText("/");
  Place(EditField23, "EditField23", 235, 140, 25, 22);
  EditField23.SetText("1");
  Place(EditField24, "EditField24", 265, 140, 25, 22);
  EditField24.SetText("/");
  Place(EditField25, "EditField25", 295, 140, 25, 22);
  EditField25.SetText("1");
  Place(CheckBox2, "CheckBox2", 150, 164, 170, 20);
  Place(Separator1, "Separator1", 28, 130, 340, 4);
  Place(Separator2, "Separator2", 28, 204, 340, 4);
  Place(StaticText5, "StaticText5", 146, 184, 180, 20);
  // The leap year note uses a smaller text size than the 12-pixel font set above.
  StaticText5.SetTextSize(9);
  Place(RadioButton5, "RadioButton5", 30, 64, 90, 20);
  Place(EditField31, "EditField31", 145, 62, 110, 22);
  EditField31.SetFont("Osaka", 12);
  Place(Separator3, "Separator3", 28, 90, 340, 4);
  Place(CheckBox3, "CheckBox3", 262, 64, 108, 20);
  fw::RadioButton* modes[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5};
  // m is captured by value, so each button passes its own mode: RadioButton1 gives 1 and
  // RadioButton5 gives 5. This order must match Mode() and the switch in
  // ListWinExec::ShowRowInsDlg.
  for (int32_t m = 0; m < 5; ++m) modes[m]->Action = [this, m] { SetEnable(m + 1); };
  // The numbers mode is on from the start; its button's Action runs only on a change,
  // so the enabling that goes with it is set here as well.
  RadioButton1.SetValue(true);
  SetEnable(1);
}

// Each time the dialog opens, the fields follow the button that is on. If no button is on, Mode()
// gives 0 and SetEnable ignores it.
void ListWinColIns::Event_Open() { SetEnable(Mode()); }

// pReturn becomes true only once the range passes, so a hidden dialog with pReturn set always had
// a valid range when 実行 was pressed.
void ListWinColIns::Save_Action() {
  // A wrong range is corrected where it was typed, with every other entry kept.
  if (!RangeFits()) {
    gCautionDlg1(this, kBadRange, kRespecify);
    return;
  }
  pReturn = true;
  Hide();
}

// Both rows are read from the fields on every call, so the values always match the current text.
int32_t ListWinColIns::FirstRow() const { return AutoInsRow(EditField1.Text()); }
int32_t ListWinColIns::LastRow() const { return AutoInsRow(EditField2.Text()); }

// With pRowCount 10, the fields "1" and "10" give rows 0..9 and fit. "11" gives row 10, which is
// not below 10, so it fails, and so does "5" to "3". When pRowCount is 0, no range fits.
bool ListWinColIns::RangeFits() const {
  const int32_t from = FirstRow(), to = LastRow();
  return from >= 0 && from <= to && to < pRowCount;
}

void ListWinColIns::Cancel_Action() {
  pReturn = false;
  Hide();
}

// Returns the first button found on, in mode order, and 0 when none is.
int32_t ListWinColIns::Mode() const {
  const fw::RadioButton* modes[] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4, &RadioButton5};
  for (int32_t m = 0; m < 5; ++m)
    if (modes[m]->Value()) return m + 1;
  return 0;
}

void ListWinColIns::SetEnable(int32_t mode) {
  // Mode 0, which Event_Open can pass, and any other out-of-range mode change nothing.
  if (mode < 1 || mode > 5) return;
  const int black = gClrCtoI(gClr[1]), grey = gClrCtoI(gClr[10]);
  StaticText3.SetTextColor(mode == 1 ? black : grey);
  StaticText4.SetTextColor(mode == 1 ? black : grey);
  StaticText5.SetTextColor(mode == 2 ? black : grey);
  // Both date modes use the year, month and day fields; only 年月日 also enables EditField22, its
  // year/month separator. The leap-year note is dark only in 月日, where the year is not printed but
  // is still needed for the day count.
  const bool dates = mode == 2 || mode == 3;
  EditField11.SetEnabled(mode == 1);
  EditField12.SetEnabled(mode == 1);
  EditField21.SetEnabled(dates);
  EditField22.SetEnabled(mode == 3);
  EditField23.SetEnabled(dates);
  EditField24.SetEnabled(dates);
  EditField25.SetEnabled(dates);
  EditField31.SetEnabled(mode == 5);
  PopupMenu1.SetEnabled(mode == 4);
  CheckBox1.SetEnabled(mode == 4);
  CheckBox2.SetEnabled(dates);
  CheckBox3.SetEnabled(mode == 5);
}

// The dialog instance from ReusedDialog; ListWinExec::ShowRowInsDlg closes it after each run.
ListWinColIns& TheListWinColIns() { return ReusedDialog<ListWinColIns>(); }
