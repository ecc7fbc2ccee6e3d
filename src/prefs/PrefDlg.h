#pragma once
// The preferences dialog "環境設定": six tabs of application preferences. It edits only
// its own controls and properties; App::ShowPrefDlg fills it from gPref and gPrefS and
// moves the values back after "保存". The document defaults button runs the document
// settings dialog over it and keeps what was confirmed in pPref, pPrefS and pDone.
#include <array>
#include <cstdint>
#include <string>

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Controls.h"
#include "platform/Slider.h"
#include "platform/TabPanel.h"
#include "platform/Window.h"

class PrefDlg : public fw::Window {
 public:
  PrefDlg();

  enum Page { kStartPage, kFolderPage, kDocumentPage, kPrintPage, kBarPage, kOtherPage };

  fw::TabPanel TabPanel1;
  fw::PushButton Cancel;
  fw::PushButton Save;
  fw::BevelButton DebugBtn;
  // 起動時
  fw::GroupBox GroupBox1;
  fw::RadioButton RadioButton1;
  fw::RadioButton RadioButton2;
  fw::PopupMenu PopupMenu2;
  fw::PushButton SetDoc;
  fw::PushButton SetDocClr;
  fw::RadioButton RadioButton3;
  fw::RadioButton RadioButton4;
  // 書類フォルダ
  fw::CheckBox ChkDocFolder;
  fw::Label StaticText1;
  fw::PopupMenu PopupMenu1;
  fw::PushButton SetFolder;
  // 書類
  fw::GroupBox GroupBox2;
  fw::RadioButton RadioButton5;
  fw::RadioButton RadioButton6;
  fw::Label StaticText2;
  fw::TextField EditCre;
  fw::PushButton FindEditor;
  fw::CheckBox CheckWinPos;
  fw::PushButton PushButton1;
  fw::CheckBox CheckBox3;
  // 印刷
  fw::GroupBox GroupBox4;
  fw::RadioButton RadioButton7;
  fw::RadioButton RadioButton8;
  fw::GroupBox GroupBox3;
  fw::CheckBox CheckPname;
  fw::CheckBox CheckPdate;
  fw::CheckBox CheckPpage;
  fw::CheckBox CheckPline;
  fw::CheckBox CheckPdlg;
  // 情報バー
  fw::GroupBox GroupBox5;
  fw::RadioButton RadioButton9;
  fw::RadioButton RadioButton10;
  fw::RadioButton RadioButton11;
  fw::Slider Slider1;
  fw::Line Line1;
  fw::Line Line2;
  fw::Label Label5;
  fw::Label Label6;
  fw::Label Label3;
  fw::Canvas Canvas1;
  fw::Label Label1;
  fw::Label Label4;
  fw::Canvas Canvas2;
  fw::Label Label2;
  fw::Line Line3;
  fw::Line Line4;
  fw::Line Line5;
  fw::Line Line6;
  // その他
  fw::CheckBox CheckBeep;
  fw::CheckBox CheckBox2;
  fw::Label StaticText3;
  fw::CheckBox CheckBox1;

  bool pReturn = false;
  std::string pDpath;  // the start-up document, relative to the folder, "/"-joined
  std::string pRpath;  // the document folder, absolute, ending with "/"
  std::array<int32_t, 11> pPref{};
  std::array<std::string, 6> pPrefS{};
  bool pDone = false;
  int32_t pBarClr = 0;
  // Whether the smaller-height box was offered (Alt held while the dialog was filled);
  // a box never offered keeps its preference as it was.
  bool pSmallHeightOffered = false;
  void OfferSmallHeight();

  void RadioButton1_Action();
  void RadioButton2_Action();
  void RadioButton3_Action();
  void PopupMenu2_Change();
  void SetDoc_Action();
  void SetDocClr_Action();
  void RadioButton4_Action();
  void ChkDocFolder_Action();
  void PopupMenu1_Change();
  void SetFolder_Action();
  void FindEditor_Action();
  void PushButton1_Action();
  void RadioButton9_Action();
  void RadioButton10_Action();
  void RadioButton11_Action();
  void Slider1_ValueChanged();
  void Canvas1_Paint(fw::Graphics& g);
  void Canvas2_Paint(fw::Graphics& g);
  void Save_Action();
  void Cancel_Action();
  void DebugBtn_Open();
  void DebugBtn_Action();
  void Event_Open() override;
  // The window manager's close counts as キャンセル.
  bool Event_CancelClose(bool appQuitting) override;

  void SetDocPopUp1(const std::string& folder);
  void SetDocPopUp2(const std::string& document);
  bool ChkPaths();
  bool ChkCre();

 protected:
  void GenDocPrefDlg();

 private:
  void StartDocControls(bool enable);
};
