#pragma once
// The import options dialog "読み込み設定": the text encoding, the separator, whether the
// first line holds the headings, and the cleaning options. It shows the options of the
// import rule in force, and its rule button switches that rule at once. Its callers
// configure it, show it modally, read its controls and close it, so that every use
// starts from the layout.
#include <cstdint>

#include "platform/Controls.h"
#include "platform/Window.h"

class ListWinImport : public fw::Window {
 public:
  ListWinImport();

  fw::Label StaticText1;
  fw::PopupMenu PopupMenu1;
  fw::GroupBox GroupBox1;
  fw::RadioButton RadioButton1;
  fw::RadioButton RadioButton2;
  fw::RadioButton RadioButton3;
  fw::CheckBox CheckBoxC;
  fw::CheckBox CheckBoxT;
  fw::CheckBox CheckBoxS;
  fw::CheckBox CheckBox1;
  fw::CheckBox CheckBox3;
  fw::CheckBox CheckBox2;
  fw::CheckBox CheckBox4;
  fw::PushButton BevelButton1;
  fw::PushButton Cancel;
  fw::PushButton Save;

  // True when the dialog was dismissed with "実行".
  bool pReturn = false;

  void Cancel_Action();
  void Save_Action();
  void RadioButton1_Action() { SetBtnStat(1); }
  void RadioButton2_Action() { SetBtnStat(2); }
  void RadioButton3_Action() { SetBtnStat(3); }
  // Switches the import rule and the dialog's shape with it.
  void BevelButton1_Action();
  void Event_Open() override;
  // The close box, where the window system gives one, dismisses as "キャンセル" does.
  bool Event_CancelClose(bool appQuitting) override;

  // The shapes of the two rules: captions and visibility only.
  void ShowNewRuleShape();
  void ShowOldRuleShape();

  // What the controls say, read after "実行".
  int32_t SeparatorCode() const;

 protected:
  void SetBtnStat(int32_t n);
};

// The one dialog: the open one, or a fresh one from the layout once the last was closed.
class ListWinImport& ListWinImport();
