#pragma once
// The export options dialog "書き出し設定", shared by the text export and the export
// add-ons; each caller shapes it before showing it, reads it after, then closes it, so
// every use starts from the form below.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Controls.h"
#include "platform/Window.h"

class ListWinExport : public fw::Window {
 public:
  ListWinExport();

  fw::Label StaticText1;
  fw::PopupMenu PopupMenu1;
  fw::GroupBox GroupBox1;
  fw::RadioButton RadioButton1;
  fw::CheckBox CheckBoxR;
  fw::CheckBox CheckBoxNR;
  fw::RadioButton RadioButton2;
  fw::RadioButton RadioButton3;
  fw::TextField EditField1;
  fw::Label StaticText2;
  fw::CheckBox CheckBoxH;
  fw::CheckBox CheckBox1;
  fw::CheckBox CheckBox2;
  fw::PushButton Cancel;
  fw::PushButton Save;

  // True when the dialog was closed with "実行".
  bool pReturn = false;

  void Event_Open() override;
  void Cancel_Action();
  void Save_Action();
  void RadioButton1_Action() { SetBtnStat(1); }
  void RadioButton2_Action() { SetBtnStat(2); }
  void RadioButton3_Action() { SetBtnStat(3); }
  void CheckBoxR_Action();
  void CheckBox1_Action();

  // The separator the dialog stands at: 1 comma, 2 tab, 3 spaces.
  int32_t SeparatorKind() const;
  // The space count as the export reads it, 1 to 1,000; nothing for empty,
  // non-numeric, zero, negative or larger counts, which 実行 refuses.
  std::optional<int32_t> SpaceCount() const;
  // Whether the refused count is one above 1,000.
  bool SpaceCountAbove() const;

 protected:
  void SetBtnStat(int32_t n);
  // The decoration tick, kept while the transposition has switched it off.
  bool pCparam = false;
};

// The one dialog: the open one, or a fresh one from the form once the last was closed.
class ListWinExport& ListWinExport();
