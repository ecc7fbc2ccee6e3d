#pragma once
// The column settings dialog "列の設定": title, width, cell kind, alignment, decimal
// places, style and colour of one column. Its driver fills and reads it; the dialog
// itself keeps the alignment controls consistent, asks before a change of kind would
// lose the column's contents, checks the typed numbers and, on 保存, empties the column
// when an accepted change of kind requires it.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/ClrCanvas.h"
#include "controls/TextFieldJP.h"
#include "platform/Controls.h"
#include "platform/TabPanel.h"
#include "platform/Window.h"

class ListBoxEx;

// The radio groups of the dialog.
constexpr int kKindGroup = 1;
constexpr int kAlignGroup = 2;

extern const char* const kColumnWidthRange;   // "列幅は1〜32767で指定して下さい。"
extern const char* const kDecimalPlacesRange;  // "小数点以下位数は0〜63で指定して下さい。" (negative)
extern const char* const kDecimalPlacesTooMany;  // "指定できる小数点以下位数は63までです。再設定して下さい。"
constexpr int32_t kMaxColumnWidth = 32767;
constexpr int32_t kMaxDecimalPlaces = 63;

class ListWinColInfo : public fw::Window {
 public:
  ListWinColInfo();

  fw::PushButton Save;
  fw::PushButton Cancel;
  fw::Label StaticText1;
  fw::Label ColNo;
  fw::Label StaticText2;
  TextFieldJP EditField1;
  fw::TextField EditField3;
  fw::Label StaticText5;
  fw::GroupBox GroupBox3;
  fw::RadioButton RadioButton5;  // 文字列
  fw::RadioButton RadioButton6;  // チェックボックス
  fw::Separator Separator1;
  fw::RadioButton RadioButton7;  // URL
  fw::GroupBox GroupBox1;
  fw::RadioButton RadioButton1;
  fw::RadioButton RadioButton2;
  fw::RadioButton RadioButton3;
  fw::RadioButton RadioButton4;
  fw::Label StaticText4;
  fw::TextField EditField2;
  fw::CheckBox CheckBox4;
  fw::CheckBox CheckBox1;
  fw::CheckBox CheckBox2;
  fw::CheckBox CheckBox3;
  fw::Label StaticText3;
  ClrCanvas TxtClr;

  bool pReturn = false;
  ListBoxEx* pListBoxS = nullptr;
  int32_t pColNo = 0;
  // What 保存 clears: 0 nothing, 1 every cell's text, 2 every checkbox.
  int32_t pCheck = 0;
  // The kind chosen so far: "text", "check" or "url".
  std::string pTmpChk;
  // True while code, not the user, selects a kind button.
  bool pEnable = false;
  // The column's own kind when the dialog opened; a clearing applies only when the
  // kind finally chosen differs from it.
  std::string pOrigKind;

  void Save_Action();
  void Cancel_Action();
  void RadioButton5_Action() { KindPicked("text"); }
  void RadioButton6_Action() { KindPicked("check"); }
  void RadioButton7_Action() { KindPicked("url"); }
  void AlignPicked();
  // The clearing that 保存 carries out, after the checks of the typed numbers.
  int32_t EffectiveCheck() const;

 protected:
  void ClearColumnT();
  void ClearColumnC();
  void SetEnable(bool enable, const std::string& kind);
  bool FillCheck(const std::string& kind);
  bool FillCheck2();
  bool FillCheck3(int32_t code);

 private:
  void KindPicked(const std::string& kind);
  void SelectKind(const std::string& kind);
  std::vector<fw::Control*> group1_;
};

// The dialog, made on first use and again after it was closed.
ListWinColInfo& TheListWinColInfo();
// The kind names the dialog uses, by the grid's cell kind; "" for others.
std::string KindName(int32_t kind);
int32_t KindNumber(const std::string& name);
