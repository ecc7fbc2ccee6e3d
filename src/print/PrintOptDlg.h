#pragma once
// The print options of one job: print mode, header and footer items, grid lines. It
// only reports which button closed it (pReturn); the print command sets its controls
// before every showing and reads them afterwards.
#include "platform/Controls.h"
#include "platform/Window.h"

class PrintOptDlg : public fw::Window {
 public:
  PrintOptDlg();

  // Frames first, so that they lie beneath the controls they frame.
  fw::GroupBox GroupBox4;  // 印刷モード
  fw::GroupBox GroupBox3;  // ヘッダ・フッタ
  fw::RadioButton RadioButton7;  // レイアウト優先
  fw::RadioButton RadioButton8;  // 品質優先
  fw::CheckBox CheckPname;
  fw::CheckBox CheckPdate;
  fw::CheckBox CheckPpage;
  fw::CheckBox CheckPline;
  fw::PushButton Cancel;
  fw::PushButton Save;

  // True when the dialog was last closed with "実行".
  bool pReturn = false;

  void Save_Action();
  void Cancel_Action();
  // The close box (or Alt+F4) answers キャンセル, whatever the last job chose.
  bool Event_CancelClose(bool appQuitting) override;
};

// The one dialog, hidden between uses.
class PrintOptDlg& PrintOptDlg();
