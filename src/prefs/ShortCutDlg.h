#pragma once
// The key-assignment dialog "キーアサイン設定": the eight navigation actions with their
// chords, a chord captured two seconds after "キー取得" is pressed, and "保存", which
// refuses two actions on one chord. The rows are the dialog's working copy; the caller
// hands them back to gKeyCode by action name, so sorting the rows changes nothing.
#include <cstdint>
#include <string>

#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Timer.h"
#include "platform/Window.h"

class ShortCutDlg : public fw::Window {
 public:
  ShortCutDlg();

  fw::ListBox ListBox1;        // 処理, キーアサイン, and the hidden 内部コード
  fw::BevelButton BevelButton1;  // キー取得
  fw::PushButton PushButton2;  // キャンセル
  fw::PushButton PushButton1;  // 保存
  fw::Timer Timer1;            // the capture wait

  // True when the dialog was left with "保存".
  bool pReturn = false;

  // Fills the rows from gKeyItem and gKeyCode.
  void Fill();
  // The chord of the row naming this action, -1 when no row does.
  int32_t ChordOfAction(const std::string& action) const;

  void ListBox1_Change();
  bool ListBox1_CompareRows(int row1, int row2, int column, int& result);
  bool ListBox1_KeyDown(const std::string& key);
  void BevelButton1_Action();
  void Timer1_Action();
  void PushButton1_Action();
  void PushButton2_Action();
  bool ChkDublBook();
  std::string DecodeKeyCode(int32_t code);

  void Event_Close() override;

 private:
  void SetRow(int row, int32_t chord);
};

// The one dialog: a fresh one for every showing.
class ShortCutDlg& ShortCutDlg();
