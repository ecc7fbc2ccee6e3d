/*
 * Runs the key-assignment dialog. Fill copies the eight actions into three columns; the hidden
 * third column holds each chord as decimal text, and saving, sorting and the duplicate check all
 * read that text. The capture button arms Timer1 once, and Timer1_Action puts the held chord into
 * the selected row. 保存 refuses duplicates, sets pReturn and hides the dialog; App::ShowShortCutDlg
 * then copies the chords back by action name.
 */
#include "prefs/ShortCutDlg.h"

#include "app/App.h"
#include "controls/ReusedDialog.h"
#include "platform/KeyCodes.h"
#include "prefs/GetKeyCode.h"
#include "prefs/PrefFile.h"
#include "util/Caution.h"
#include "util/Globals.h"

namespace {

constexpr int kActions = 8;
constexpr int kCaptureMilliseconds = 2000;
const char* const kCaptureCaption = "キー取得";
const char* const kHoldCaption = "キーを押し続けて下さい";

}  // namespace

ShortCutDlg::ShortCutDlg()
    : fw::Window(fw::WindowKind::Dialog),
      ListBox1(*this),
      BevelButton1(*this, kCaptureCaption),
      PushButton2(*this, "キャンセル"),
      PushButton1(*this, "保存") {
  SetBounds(200, 200, 400, 290);
  SetTitle("キーアサイン設定");
  ListBox1.Name = "ListBox1";
  ListBox1.SetBounds(10, 10, 380, 220);
  ListBox1.SetColumnCount(3);
  ListBox1.SetHeading(0, "処理");
  ListBox1.SetHeading(1, "キーアサイン");
  ListBox1.SetHeading(2, "内部コード");
  ListBox1.SetHasHeading(true);
  for (int c = 0; c < 3; ++c) {
    ListBox1.SetColumnBorderBottom(c, fw::ListBox::BorderDashed);
    ListBox1.SetColumnBorderRight(c, fw::ListBox::BorderDashed);
  }
  ListBox1.Change = [this] { ListBox1_Change(); };
  ListBox1.CompareRows = [this](int a, int b, int column, int& result) {
    return ListBox1_CompareRows(a, b, column, result);
  };
  ListBox1.KeyDown = [this](const std::string& key) { return ListBox1_KeyDown(key); };
  BevelButton1.Name = "BevelButton1";
  BevelButton1.SetBounds(12, 240, 160, 32);
  BevelButton1.SetEnabled(false);
  BevelButton1.Action = [this] { BevelButton1_Action(); };
  PushButton2.Name = "PushButton2";
  PushButton2.SetBounds(212, 250, 82, 20);
  PushButton2.SetCancel(true);
  PushButton2.Action = [this] { PushButton2_Action(); };
  PushButton1.Name = "PushButton1";
  PushButton1.SetBounds(306, 250, 69, 20);
  PushButton1.SetDefault(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
  // Drawn at the 12-pixel size of the other dialogs.
  for (fw::Control* c : {static_cast<fw::Control*>(&BevelButton1), static_cast<fw::Control*>(&PushButton2),
                         static_cast<fw::Control*>(&PushButton1)})
    c->SetFontPixels(12);
  // Only the period is set here; each press of the capture button starts a single wait of this
  // length.
  Timer1.SetPeriod(kCaptureMilliseconds);
  fw::Keyboard::Track();
  Timer1.Action = [this] { Timer1_Action(); };
}

void ShortCutDlg::Fill() {
  // The first two columns share the list's width; the working codes stay out of sight.
  const int half = (ListBox1.Width() - 2) / 2;
  ListBox1.SetColumnWidths(std::to_string(half) + "," + std::to_string(half) + ",0");
  ListBox1.DeleteAllRows();
  for (int i = 0; i < kActions; ++i) {
    ListBox1.AddRow();
    ListBox1.SetCell(i, 0, gKeyItem[i]);
    ListBox1.SetCell(i, 1, App().ShowShortCutDlgDecode(i));
    // ChordOfAction, the sort and ChkDublBook read this decimal text, so SetRow keeps it in step
    // with column 1.
    ListBox1.SetCell(i, 2, std::to_string(gKeyCode[i]));
  }
}

int32_t ShortCutDlg::ChordOfAction(const std::string& action) const {
  for (int row = 0; row < ListBox1.ListCount(); ++row)
    if (ListBox1.Cell(row, 0) == action) return PrefNumberValue(ListBox1.Cell(row, 2));
  return -1;
}

void ShortCutDlg::SetRow(int row, int32_t chord) {
  ListBox1.SetCell(row, 1, DecodeKeyCode(chord));
  ListBox1.SetCell(row, 2, std::to_string(chord));
}

void ShortCutDlg::ListBox1_Change() { BevelButton1.SetEnabled(ListBox1.ListIndex() >= 0); }

bool ShortCutDlg::ListBox1_CompareRows(int row1, int row2, int column, int& result) {
  // Only the code column sorts by number, so 48 comes before 1139, where text order would put
  // "1139" first; returning false leaves the other columns to the list's own order.
  if (column != 2) return false;
  const int32_t a = PrefNumberValue(ListBox1.Cell(row1, 2));
  const int32_t b = PrefNumberValue(ListBox1.Cell(row2, 2));
  result = a == b ? 0 : a > b ? 1 : -1;
  return true;
}

bool ShortCutDlg::ListBox1_KeyDown(const std::string& key) {
  // A carriage return or character 3 acts as 保存, and Escape acts as キャンセル.
  if (key == "\r" || key == "\x03") {
    PushButton1.Push();
    return true;
  }
  if (key == "\x1b") {
    PushButton2.Push();
    return true;
  }
  return false;
}

void ShortCutDlg::BevelButton1_Action() {
  // Both push buttons stay disabled until Timer1_Action runs, so the dialog cannot be left during
  // a capture.
  PushButton1.SetEnabled(false);
  PushButton2.SetEnabled(false);
  Timer1.SetMode(fw::Timer::ModeSingle);  // a second press waits the full time again
  BevelButton1.SetCaption(kHoldCaption);
  // The keys held for the chord must not move the selection, the focus or press a
  // button while the user waits.
  fw::Keyboard::HoldKeysFor(this);
}

void ShortCutDlg::Timer1_Action() {
  const int32_t chord = gGetKeyCode();
  // The chord may still be held; its repeats stay away from the buttons until it is let go.
  fw::Keyboard::ReleaseKeysWhenUp();
  // -1 marks a chord that cannot be assigned; the row keeps its old chord.
  if (chord == -1) {
    gCautionDlg1(this, "無効なキーアサインです。", "再設定して下さい。");
  } else if (ListBox1.ListIndex() >= 0) {
    SetRow(ListBox1.ListIndex(), chord);
  }
  // Without a selected row the chord has nowhere to go and is dropped.
  BevelButton1.SetCaption(kCaptureCaption);
  PushButton1.SetEnabled(true);
  PushButton2.SetEnabled(true);
}

void ShortCutDlg::PushButton1_Action() {
  if (ChkDublBook()) {
    gCautionDlg1(this, "キーアサインが重複しています。", "再設定して下さい。");
    return;
  }
  // The dialog is hidden rather than closed because App::ShowShortCutDlg reads pReturn and the
  // rows after ShowModal returns, then closes the dialog itself.
  pReturn = true;
  Hide();
}

void ShortCutDlg::PushButton2_Action() {
  pReturn = false;
  Hide();
}

bool ShortCutDlg::ChkDublBook() {
  // Eight rows make 28 pairs. The codes are compared as text, which works because every code text
  // is written by std::to_string.
  for (int i = 0; i < ListBox1.ListCount(); ++i)
    for (int j = i + 1; j < ListBox1.ListCount(); ++j)
      if (ListBox1.Cell(i, 2) == ListBox1.Cell(j, 2)) return true;
  return false;
}

std::string ShortCutDlg::DecodeKeyCode(int32_t code) { return gKeyCodeText(code); }

void ShortCutDlg::Event_Close() {
  // Stopping the timer keeps a pending capture from firing after the dialog closes. The key hold
  // is released only when this dialog owns it.
  Timer1.SetMode(fw::Timer::ModeOff);
  if (fw::Keyboard::KeyHolder() == this) fw::Keyboard::HoldKeysFor(nullptr);
}

class ShortCutDlg& ShortCutDlg() { return ReusedDialog<class ShortCutDlg>(); }

void App::ShowShortCutDlg() {
  class ShortCutDlg& dlg = ShortCutDlg();
  dlg.Fill();
  dlg.ShowModal();
  if (dlg.pReturn) {
    // By the action each row names: the rows may have been sorted meanwhile.
    for (int i = 0; i < kActions; ++i) {
      // -1 means no row names the action, so the stored chord stays; a captured -1 never reaches a
      // row.
      const int32_t chord = dlg.ChordOfAction(gKeyItem[i]);
      if (chord != -1) gKeyCode[i] = chord;
    }
  }
  dlg.Close();
}
