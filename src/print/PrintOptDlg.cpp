/*
 * Builds the print options dialog: each control is named, placed and captioned at 12 points. The
 * two buttons only record pReturn and hide the window, so the one reused instance keeps its
 * controls for the next job.
 */
#include "print/PrintOptDlg.h"

#include "controls/ReusedDialog.h"

namespace {
void Place(fw::Control& c, const char* name, int left, int top, int width, int height) {
  c.Name = name;
  c.SetBounds(left, top, width, height);
  c.SetCaptionSize(12);
}
}  // namespace

PrintOptDlg::PrintOptDlg()
    : fw::Window(fw::WindowKind::Dialog),
      GroupBox4(*this, "印刷モード"),
      GroupBox3(*this, "ヘッダ・フッタ"),
      RadioButton7(*this, "レイアウト優先", 1),
      RadioButton8(*this, "品質優先", 1),
      CheckPname(*this, "書類名"),
      CheckPdate(*this, "日付"),
      CheckPpage(*this, "ページ"),
      CheckPline(*this, "枠線を印刷する"),
      Cancel(*this, "キャンセル"),
      Save(*this, "実行") {
  SetBounds(200, 200, 360, 225);
  SetTitle("印刷オプション");
  Place(GroupBox4, "GroupBox4", 25, 15, 280, 50);
  Place(RadioButton7, "RadioButton7", 45, 36, 120, 20);
  Place(RadioButton8, "RadioButton8", 175, 36, 90, 20);
  Place(GroupBox3, "GroupBox3", 25, 75, 280, 75);
  Place(CheckPname, "CheckPname", 45, 95, 80, 20);
  Place(CheckPdate, "CheckPdate", 215, 95, 80, 20);
  Place(CheckPpage, "CheckPpage", 125, 125, 80, 20);
  Place(CheckPline, "CheckPline", 45, 155, 120, 20);
  Place(Cancel, "Cancel", 172, 185, 82, 20);
  Cancel.SetCancel(true);
  Cancel.Action = [this] { Cancel_Action(); };
  Place(Save, "Save", 266, 185, 70, 20);
  Save.SetDefault(true);
  Save.Action = [this] { Save_Action(); };
}

void PrintOptDlg::Save_Action() {
  pReturn = true;
  Hide();
}

void PrintOptDlg::Cancel_Action() {
  pReturn = false;
  Hide();
}

bool PrintOptDlg::Event_CancelClose(bool appQuitting) {
  (void)appQuitting;
  // pReturn is cleared here too, so closing the window after an earlier "実行" does not read as a
  // confirmation.
  pReturn = false;
  return false;
}

// Every call returns the same reused instance.
class PrintOptDlg& PrintOptDlg() { return ReusedDialog<class PrintOptDlg>(); }
