#pragma once
// The automatic insertion dialog "自動挿入の設定": a number series, month/day or
// year/month/day dates, weekday names or one fixed text over a range of rows. The
// dialog only enables the fields of the chosen mode; its driver fills and reads it.
#include <cstdint>
#include <string>

#include "controls/TextFieldJP.h"
#include "platform/Controls.h"
#include "platform/TabPanel.h"
#include "platform/Window.h"

class ListWinColIns : public fw::Window {
 public:
  ListWinColIns();

  fw::PushButton Save;
  fw::PushButton Cancel;
  fw::GroupBox GroupBox2;
  fw::TextField EditField1;
  fw::Label StaticText2;
  fw::Label StaticText1;
  fw::Label ColNo;
  fw::TextField EditField2;
  fw::Label StaticText6;
  fw::TextField EditField11;
  fw::Label StaticText4;
  fw::TextField EditField12;
  fw::Label StaticText3;
  fw::RadioButton RadioButton1;  // 数値
  fw::RadioButton RadioButton2;  // 月日
  fw::RadioButton RadioButton3;  // 年月日
  fw::RadioButton RadioButton4;  // 曜日
  fw::TextField EditField21;
  fw::PopupMenu PopupMenu1;
  fw::CheckBox CheckBox1;
  fw::TextField EditField22;
  fw::TextField EditField23;
  fw::TextField EditField24;
  fw::TextField EditField25;
  fw::CheckBox CheckBox2;
  fw::Separator Separator1;
  fw::Separator Separator2;
  fw::Label StaticText5;
  fw::RadioButton RadioButton5;  // 固定文字列
  TextFieldJP EditField31;
  fw::Separator Separator3;
  fw::CheckBox CheckBox3;

  bool pReturn = false;
  // The document's row count: 実行 takes only a range of rows it has.
  int32_t pRowCount = 0;

  void Save_Action();
  void Cancel_Action();
  void Event_Open() override;
  // Enables the fields of one mode (1 to 5) and greys the labels of the others.
  void SetEnable(int32_t mode);
  // The mode whose button is on, 0 when none is.
  int32_t Mode() const;
  // The range's first and last row, 0-based, as the two row fields read.
  int32_t FirstRow() const;
  int32_t LastRow() const;
  bool RangeFits() const;
};

ListWinColIns& TheListWinColIns();

// A row field as the dialog holds it, counted from 1, as a 0-based row.
int32_t AutoInsRow(const std::string& text);
