/*
 * Builds the preferences dialog's controls, places them and sorts them onto six tab pages, then
 * keeps dependent controls consistent through the handlers. The start-up radio buttons enable the
 * document picker, the folder checkbox enables the folder controls, and the bar-colour buttons
 * drive the slider and its preview canvas. Picking a folder or a document stores it in pRpath or
 * pDpath and rebuilds a popup listing its folders, innermost first. Save checks the paths and the
 * creator, sets pReturn and hides the dialog; cancel clears pReturn and hides it. The document
 * defaults button runs the ListWinPref form and keeps its confirmed values.
 */
#include "prefs/PrefDlg.h"

#include <initializer_list>

#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/Strings.h"
#include "settings/ListWinPref.h"
#include "util/Caution.h"
#include "util/Convert.h"
#include "util/Encodings.h"
#include "util/FileTypes.h"
#include "util/Globals.h"

namespace {

// Radio buttons given the same one of these numbers in the constructor form one choice: the
// start-up action, the list scroll position, the print mode and the bar colour.
constexpr int kStartGroup = 1, kScrollGroup = 2, kPrintGroup = 3, kBarGroup = 4;
// The grey level that 従来カラー puts on the slider; it lies within the slider's range of 127 to 255.
constexpr int kClassicGrey = 232;
// The start-up document is stored in the preferences file as Shift-JIS text of at most
// this many bytes.
constexpr size_t kMaxDocumentBytes = 255;

// Caution texts: kRetry is the second line for the path and creator checks; the others name which
// check failed in SetDoc_Action, ChkPaths and ChkCre.
const char* const kRetry = "再設定して下さい。";
const char* const kNoFolder = "書類フォルダが指定されていなので、設定できません。";
const char* const kNoFile = "ファイルが指定されていません。";
const char* const kOutsideFolder = "書類フォルダ内の書類を指定して下さい。";
const char* const kBadCreator = "テキストファイルのクリエータが正しくありません。";

// Works for any control type that has a Name and SetBounds, so every kind of control is placed the
// same way.
template <typename C>
void Place(C& control, const char* name, int left, int top, int width, int height) {
  control.Name = name;
  control.SetBounds(left, top, width, height);
}

// Paints the whole canvas one grey, with equal red, green and blue set to level; the level comes
// from the slider or pBarClr, so it lies within 127 to 255.
void FillGrey(fw::Graphics& g, int level) {
  g.ForeColor = fw::Color{level, level, level};
  g.FillRect(0, 0, g.Width(), g.Height());
}

}  // namespace

// Each control is built with this window as its parent; its position and handler are set in the
// body.
PrefDlg::PrefDlg()
    : fw::Window(fw::WindowKind::Dialog),
      TabPanel1(*this, {"起動時", "書類フォルダ", "書類", "印刷", "情報バー", "その他"}),
      Cancel(*this, "キャンセル"),
      Save(*this, "保存"),
      DebugBtn(*this, "デバッグモード："),
      GroupBox1(*this, "アクション"),
      RadioButton1(*this, "新規書類を開く", kStartGroup),
      RadioButton2(*this, "特定の書類を開く（書類フォルダ指定時のみ可）", kStartGroup),
      PopupMenu2(*this),
      SetDoc(*this, "設定..."),
      SetDocClr(*this, "クリア"),
      RadioButton3(*this, "オープンダイアログを表示", kStartGroup),
      RadioButton4(*this, "何もしない", kStartGroup),
      ChkDocFolder(*this, "書類を特定のフォルダ内に作成する"),
      StaticText1(*this, "フォルダ名："),
      PopupMenu1(*this),
      SetFolder(*this, "設定..."),
      GroupBox2(*this, "リストのスクロール位置"),
      RadioButton5(*this, "常に先頭", kScrollGroup),
      RadioButton6(*this, "前回終了時の位置", kScrollGroup),
      StaticText2(*this, "テキスト書き出し時のクリエータ"),
      EditCre(*this),
      FindEditor(*this, "探す..."),
      CheckWinPos(*this, "終了時のウィンドウサイズや位置を次回に継承する"),
      PushButton1(*this, "文書のデフォルト値を設定..."),
      CheckBox3(*this, "書類保存時に、拡張子がなければ付加する"),
      GroupBox4(*this, "印刷モード"),
      RadioButton7(*this, "レイアウト優先", kPrintGroup),
      RadioButton8(*this, "品質優先", kPrintGroup),
      GroupBox3(*this, "ヘッダ・フッタ"),
      CheckPname(*this, "書類名"),
      CheckPdate(*this, "日付"),
      CheckPpage(*this, "ページ"),
      CheckPline(*this, "枠線を印刷する"),
      CheckPdlg(*this, "印刷時にダイアログを表示して、変更可能にする"),
      GroupBox5(*this, "情報バーのカラー"),
      RadioButton9(*this, "標準", kBarGroup),
      RadioButton10(*this, "従来カラー", kBarGroup),
      RadioButton11(*this, "カスタム", kBarGroup),
      Slider1(*this),
      Line1(*this, 99, 152, 99, 157),
      Line2(*this, 334, 152, 334, 157),
      Label5(*this, "暗い"),
      Label6(*this, "明るい"),
      Label3(*this, "変更後の値："),
      Canvas1(*this),
      Label1(*this, "127"),
      Label4(*this, "現在の値："),
      Canvas2(*this),
      Label2(*this, "127"),
      Line3(*this, 215, 174, 215, 224),
      Line4(*this, 215, 174, 250, 174),
      Line5(*this, 215, 224, 250, 224),
      Line6(*this, 250, 174, 250, 224),
      CheckBeep(*this, "ダイアログ表示時、ビープ音を鳴らす"),
      CheckBox2(*this, "セルのコピー＆ペーストを高速モードで行う"),
      StaticText3(*this, "日本語が文字化けを起こす場合は、チェックを外して下さい。"),
      CheckBox1(*this, "ウィンドウ高さの最小値を更に小さくする") {
  SetTitle("初期設定");
  SetBounds(180, 120, 480, 320);
  Place(TabPanel1, "TabPanel1", 15, 10, 450, 255);
  Place(Cancel, "Cancel", 292, 280, 82, 20);
  Cancel.SetCancel(true);
  Cancel.Action = [this] { Cancel_Action(); };
  Place(Save, "Save", 386, 280, 70, 20);
  Save.SetDefault(true);
  Save.Action = [this] { Save_Action(); };
  Place(DebugBtn, "DebugBtn", 20, 280, 103, 20);
  DebugBtn.SetVisible(false);
  DebugBtn.SetEnabled(false);
  DebugBtn.Action = [this] { DebugBtn_Action(); };

  // Controls of different pages share coordinates (GroupBox1 and GroupBox2 both start at 40, 50)
  // because a tab panel shows only one page at a time.
  Place(GroupBox1, "GroupBox1", 40, 50, 400, 175);
  Place(RadioButton1, "RadioButton1", 50, 70, 120, 20);
  RadioButton1.Action = [this] { RadioButton1_Action(); };
  Place(RadioButton2, "RadioButton2", 50, 100, 290, 20);
  RadioButton2.Action = [this] { RadioButton2_Action(); };
  Place(PopupMenu2, "PopupMenu2", 72, 127, 180, 20);
  PopupMenu2.Change = [this] { PopupMenu2_Change(); };
  Place(SetDoc, "SetDoc", 270, 127, 70, 20);
  SetDoc.Action = [this] { SetDoc_Action(); };
  Place(SetDocClr, "SetDocClr", 350, 127, 70, 20);
  SetDocClr.Action = [this] { SetDocClr_Action(); };
  // The document picker starts disabled; only RadioButton2's handler turns it on.
  StartDocControls(false);
  Place(RadioButton3, "RadioButton3", 50, 160, 180, 20);
  RadioButton3.Action = [this] { RadioButton3_Action(); };
  Place(RadioButton4, "RadioButton4", 50, 190, 90, 20);
  RadioButton4.Action = [this] { RadioButton4_Action(); };

  Place(ChkDocFolder, "ChkDocFolder", 50, 55, 230, 20);
  ChkDocFolder.Action = [this] { ChkDocFolder_Action(); };
  Place(StaticText1, "StaticText1", 60, 87, 75, 20);
  Place(PopupMenu1, "PopupMenu1", 135, 85, 165, 20);
  PopupMenu1.Change = [this] { PopupMenu1_Change(); };
  Place(SetFolder, "SetFolder", 320, 85, 70, 20);
  SetFolder.Action = [this] { SetFolder_Action(); };

  Place(GroupBox2, "GroupBox2", 40, 50, 190, 80);
  Place(RadioButton5, "RadioButton5", 50, 70, 80, 20);
  Place(RadioButton6, "RadioButton6", 50, 100, 130, 20);
  Place(StaticText2, "StaticText2", 54, 145, 190, 20);
  Place(EditCre, "EditCre", 250, 140, 38, 22);
  // ChkCre accepts exactly four bytes, so the field is limited to four; "ttxt" stands until the
  // caller fills in the stored creator.
  EditCre.SetMaxLength(4);
  EditCre.SetText("ttxt");
  Place(FindEditor, "FindEditor", 300, 140, 70, 20);
  FindEditor.Action = [this] { FindEditor_Action(); };
  Place(CheckWinPos, "CheckWinPos", 50, 175, 330, 20);
  Place(PushButton1, "PushButton1", 105, 200, 190, 20);
  PushButton1.Action = [this] { PushButton1_Action(); };
  Place(CheckBox3, "CheckBox3", 50, 230, 320, 20);

  Place(GroupBox4, "GroupBox4", 40, 50, 280, 50);
  Place(RadioButton7, "RadioButton7", 60, 71, 120, 20);
  Place(RadioButton8, "RadioButton8", 190, 71, 90, 20);
  Place(GroupBox3, "GroupBox3", 40, 110, 280, 75);
  Place(CheckPname, "CheckPname", 60, 130, 80, 20);
  Place(CheckPdate, "CheckPdate", 230, 130, 80, 20);
  Place(CheckPpage, "CheckPpage", 140, 160, 80, 20);
  Place(CheckPline, "CheckPline", 60, 190, 120, 20);
  Place(CheckPdlg, "CheckPdlg", 50, 215, 300, 20);

  Place(GroupBox5, "GroupBox5", 40, 50, 400, 200);
  Place(RadioButton9, "RadioButton9", 60, 70, 70, 20);
  RadioButton9.SetValue(true);
  RadioButton9.Action = [this] { RadioButton9_Action(); };
  Place(RadioButton10, "RadioButton10", 170, 70, 90, 20);
  RadioButton10.Action = [this] { RadioButton10_Action(); };
  Place(RadioButton11, "RadioButton11", 60, 100, 90, 20);
  RadioButton11.Action = [this] { RadioButton11_Action(); };
  Place(Slider1, "Slider1", 90, 125, 254, 23);
  // The slider's minimum of 127 matches the "127" that Label1 and Label2 start with, so preview
  // greys never go darker than 127.
  Slider1.SetMinimum(127);
  Slider1.SetMaximum(255);
  Slider1.SetLineStep(1);
  Slider1.SetPageStep(20);
  Slider1.SetValue(127);
  Slider1.ValueChanged = [this] { Slider1_ValueChanged(); };
  // The lines got their end points when they were built, so they need only a name here.
  Line1.Name = "Line1";
  Line2.Name = "Line2";
  Place(Label5, "Label5", 75, 165, 50, 20);
  Label5.SetAlignment(fw::Label::AlignCenter);
  Place(Label6, "Label6", 310, 165, 50, 20);
  Label6.SetAlignment(fw::Label::AlignCenter);
  Place(Label3, "Label3", 135, 180, 80, 20);
  Label3.SetAlignment(fw::Label::AlignRight);
  Place(Canvas1, "Canvas1", 215, 175, 35, 25);
  Canvas1.Paint = [this](fw::Graphics& g) { Canvas1_Paint(g); };
  Place(Label1, "Label1", 253, 180, 35, 20);
  Label1.SetAlignment(fw::Label::AlignCenter);
  Place(Label4, "Label4", 135, 205, 80, 20);
  Label4.SetAlignment(fw::Label::AlignRight);
  Place(Canvas2, "Canvas2", 215, 199, 35, 25);
  Canvas2.Paint = [this](fw::Graphics& g) { Canvas2_Paint(g); };
  Place(Label2, "Label2", 253, 205, 35, 20);
  Label2.SetAlignment(fw::Label::AlignCenter);
  Line3.Name = "Line3";
  Line4.Name = "Line4";
  Line5.Name = "Line5";
  Line6.Name = "Line6";

  Place(CheckBeep, "CheckBeep", 50, 55, 250, 20);
  Place(CheckBox2, "CheckBox2", 50, 85, 300, 20);
  Place(StaticText3, "StaticText3", 70, 108, 340, 20);
  Place(CheckBox1, "CheckBox1", 50, 225, 300, 20);
  CheckBox1.SetVisible(false);
  CheckBox1.SetEnabled(false);

  // Every control not handed to a page stays outside the tabs: Cancel, Save and DebugBtn show on
  // every page.
  auto onPage = [this](Page page, std::initializer_list<fw::Control*> controls) {
    for (fw::Control* c : controls) TabPanel1.Append(*c, page);
  };
  onPage(kStartPage, {&GroupBox1, &RadioButton1, &RadioButton2, &PopupMenu2, &SetDoc, &SetDocClr, &RadioButton3,
                      &RadioButton4});
  onPage(kFolderPage, {&ChkDocFolder, &StaticText1, &PopupMenu1, &SetFolder});
  onPage(kDocumentPage, {&GroupBox2, &RadioButton5, &RadioButton6, &StaticText2, &EditCre, &FindEditor, &CheckWinPos,
                         &PushButton1, &CheckBox3});
  onPage(kPrintPage, {&GroupBox4, &RadioButton7, &RadioButton8, &GroupBox3, &CheckPname, &CheckPdate, &CheckPpage,
                      &CheckPline, &CheckPdlg});
  onPage(kBarPage, {&GroupBox5, &RadioButton9, &RadioButton10, &RadioButton11, &Slider1, &Line1, &Line2, &Label5,
                    &Label6, &Label3, &Canvas1, &Label1, &Label4, &Canvas2, &Label2, &Line3, &Line4, &Line5, &Line6});
  // CheckBox1 is put on no page, so its visibility is set by hand in the tab change handler and in
  // OfferSmallHeight.
  onPage(kOtherPage, {&CheckBeep, &CheckBox2, &StaticText3});
  // The hidden box follows the page only once the driver offers it.
  TabPanel1.Change = [this] { CheckBox1.SetVisible(pSmallHeightOffered && TabPanel1.Value() == kOtherPage); };
  // The 10-pixel font for DebugBtn must come after this loop, or the loop would reset it to 12.
  for (fw::Control* c : Controls()) c->SetFontPixels(12);
  DebugBtn.SetFontPixels(10);
  // Writes the current gPref[40] into the button's caption.
  DebugBtn_Open();
}

// Replaces the 初期設定 title set in the constructor when the window opens.
void PrefDlg::Event_Open() { SetTitle("環境設定"); }

bool PrefDlg::Event_CancelClose(bool appQuitting) {
  (void)appQuitting;
  // Clears pReturn, so the caller takes no values from a dialog closed by the window manager.
  Cancel_Action();
  return true;  // hidden, not closed: the driver still reads the dialog and closes it
}

// Enables the box but shows it only if the その他 page is showing now; later page switches are
// handled by the tab change handler, which reads pSmallHeightOffered.
void PrefDlg::OfferSmallHeight() {
  pSmallHeightOffered = true;
  CheckBox1.SetEnabled(true);
  CheckBox1.SetVisible(TabPanel1.Value() == kOtherPage);
}

// The popup and both of its buttons are switched on or off together.
void PrefDlg::StartDocControls(bool enable) {
  for (fw::Control* c : std::initializer_list<fw::Control*>{&PopupMenu2, &SetDoc, &SetDocClr}) c->SetEnabled(enable);
}

// Of the four start-up choices only 特定の書類を開く (RadioButton2) needs the document picker.
void PrefDlg::RadioButton1_Action() { StartDocControls(false); }
void PrefDlg::RadioButton2_Action() { StartDocControls(true); }
void PrefDlg::RadioButton3_Action() { StartDocControls(false); }
void PrefDlg::RadioButton4_Action() { StartDocControls(false); }

// The path popups only show where a path leads: any pick returns to the first row.
void PrefDlg::PopupMenu2_Change() {
  // The ListCount guard covers an empty popup, after クリア or before any document is set, which has
  // no row 0 to return to.
  if (PopupMenu2.ListCount() > 0 && PopupMenu2.ListIndex() != 0) PopupMenu2.SetListIndex(0);
}

void PrefDlg::PopupMenu1_Change() {
  if (PopupMenu1.ListCount() > 0 && PopupMenu1.ListIndex() != 0) PopupMenu1.SetListIndex(0);
}

void PrefDlg::SetDoc_Action() {
  // The document is stored relative to the folder, so with no folder there is nothing to measure
  // it against.
  if (pRpath.empty()) {
    gCautionDlg1(this, kNoFolder, "");
    return;
  }
  // An empty path means the open dialog was cancelled; nothing changes.
  const std::string path = fw::GetOpenPath({FileTypes::pList}, "開く", pRpath);
  if (path.empty()) return;
  // Only a document inside the folder can be stored relative to it, and the stored
  // form holds at most 255 bytes; anything else would open some other file at start-up.
  const bool inside = path.size() > pRpath.size() && path.compare(0, pRpath.size(), pRpath) == 0;
  // With pRpath "/Users/a/Docs/" and the pick "/Users/a/Docs/sub/list", relative is "sub/list";
  // because pRpath ends with "/", "/Users/a/DocsOld/x" does not pass the prefix test, and the
  // folder itself fails the size test.
  const std::string relative = inside ? path.substr(pRpath.size()) : "";
  // The limit counts bytes of the Shift-JIS form, not of the path as held here, since that form is
  // what gets stored.
  if (!inside || gEncSJIS(relative).size() > kMaxDocumentBytes) {
    gCautionDlg1(this, kOutsideFolder, kRetry);
    return;
  }
  SetDocPopUp2(relative);
}

// Leaves RadioButton2 as it is; if it stays selected, ChkPaths refuses 保存 until a document is set
// again.
void PrefDlg::SetDocClr_Action() {
  pDpath.clear();
  PopupMenu2.DeleteAllRows();
}

// Checking the box enables RadioButton2 but not SetDoc and SetDocClr; those follow RadioButton2's
// own handler. Unchecking leaves pRpath as it was.
void PrefDlg::ChkDocFolder_Action() {
  if (ChkDocFolder.Value()) {
    PopupMenu1.SetEnabled(true);
    SetFolder.SetEnabled(true);
    RadioButton2.SetEnabled(true);
    return;
  }
  PopupMenu1.SetEnabled(false);
  SetFolder.SetEnabled(false);
  // Moves the selection to 何もしない before RadioButton2 is disabled, so that a disabled choice, which
  // needs a folder, is not left selected.
  if (RadioButton2.Value()) RadioButton4.SetValue(true);
  RadioButton2.SetEnabled(false);
  SetDoc.SetEnabled(false);
  SetDocClr.SetEnabled(false);
}

void PrefDlg::SetFolder_Action() {
  // The folder dialog starts at the current folder; an empty result means it was cancelled.
  std::string folder = fw::GetFolderPath("", pRpath);
  if (folder.empty()) return;
  // Keeps the rule that pRpath ends with "/", which the prefix test in SetDoc_Action depends on:
  // "/a/b" becomes "/a/b/".
  if (folder.back() != '/') folder += '/';
  SetDocPopUp1(folder);
}

void PrefDlg::FindEditor_Action() {
  // Takes the creator code of the chosen application into the creator field.
  const std::string path = fw::GetOpenPath({FileTypes::pAnyFile});
  if (path.empty()) return;
  // A program without a creator code leaves the field as it was.
  const std::string creator = fw::FolderItem(path).MacCreator();
  if (!creator.empty()) EditCre.SetText(creator);
}

void PrefDlg::PushButton1_Action() { GenDocPrefDlg(); }

// Puts the value from gCanvas1Color(1) on the slider and locks it; only カスタム (RadioButton11)
// unlocks the slider.
void PrefDlg::RadioButton9_Action() {
  Slider1.SetValue(gCanvas1Color(1));
  Slider1.SetEnabled(false);
}

void PrefDlg::RadioButton10_Action() {
  Slider1.SetValue(kClassicGrey);
  Slider1.SetEnabled(false);
}

void PrefDlg::RadioButton11_Action() { Slider1.SetEnabled(true); }

// Updates only the new-value label and canvas; Canvas2 and Label2 keep the value read when the
// dialog was filled.
void PrefDlg::Slider1_ValueChanged() {
  Label1.SetText(fw::Str(Slider1.Value()));
  Canvas1.Refresh();
}

void PrefDlg::Canvas1_Paint(fw::Graphics& g) { FillGrey(g, Slider1.Value()); }
void PrefDlg::Canvas2_Paint(fw::Graphics& g) { FillGrey(g, pBarClr); }

// The path check runs before the creator check; a failure shows its own caution and leaves the
// dialog open for another try.
void PrefDlg::Save_Action() {
  if (!ChkPaths()) return;
  if (!ChkCre()) return;
  pReturn = true;
  // The dialog is hidden, not closed, so the caller can still read its controls and properties
  // afterwards.
  Hide();
}

void PrefDlg::Cancel_Action() {
  pReturn = false;
  Hide();
}

void PrefDlg::DebugBtn_Open() { DebugBtn.SetCaption("デバッグモード：" + fw::Str(gPref[40])); }

void PrefDlg::DebugBtn_Action() {
  // Switches between 1 and 2, and any other value becomes 1; this writes gPref directly, so it
  // holds even if the dialog is then cancelled.
  gPref[40] = gPref[40] == 1 ? 2 : 1;
  DebugBtn_Open();
}

// "/Users/a/Docs/" splits into "", "Users", "a", "Docs", "", and the popup gets the rows Docs, a,
// Users in that order.
void PrefDlg::SetDocPopUp1(const std::string& folder) {
  pRpath = folder;
  PopupMenu1.DeleteAllRows();
  const std::vector<std::string> fields = fw::Split(folder, "/");
  // Innermost folder first; the empty fields around the root and the end are no folders.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (!it->empty()) PopupMenu1.AddRow(*it);
  // A path with no folder names leaves the popup empty, with no row to select.
  if (PopupMenu1.ListCount() > 0) PopupMenu1.SetListIndex(0);
}

// Same as SetDocPopUp1 but for the document path relative to the folder: "sub/list" gives the rows
// list, sub.
void PrefDlg::SetDocPopUp2(const std::string& document) {
  pDpath = document;
  PopupMenu2.DeleteAllRows();
  const std::vector<std::string> fields = fw::Split(document, "/");
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (!it->empty()) PopupMenu2.AddRow(*it);
  if (PopupMenu2.ListCount() > 0) PopupMenu2.SetListIndex(0);
}

// Fails when 特定の書類を開く is chosen without a document, or the folder box is checked without a folder;
// both cases show the same caution.
bool PrefDlg::ChkPaths() {
  if ((RadioButton2.Value() && pDpath.empty()) || (ChkDocFolder.Value() && pRpath.empty())) {
    gCautionDlg1(this, kNoFile, kRetry);
    return false;
  }
  return true;
}

// Only the length is checked: "ttx" fails, and size() counts bytes, so a non-ASCII character takes
// more than one of the four.
bool PrefDlg::ChkCre() {
  const std::string creator = EditCre.Text();
  if (creator.size() != 4) {
    gCautionDlg1(this, kBadCreator, kRetry);
    return false;
  }
  return true;
}

void PrefDlg::GenDocPrefDlg() {
  // A second use in the same dialog starts from what the first one confirmed, so that
  // confirming again keeps both uses' edits.
  DocumentLook look;
  // pPref[i] for i from 1 to 7 mirrors gPref[30 + i], and pPref[8] and pPref[9] mirror gPref[42]
  // and gPref[43]; ReadPrefDlg copies them back in that layout.
  if (pDone) {
    look.font = pPrefS[0];
    look.borderH = pPref[1];
    look.borderV = pPref[2];
    look.rowColour = pPref[3];
    look.evenRows = pPref[4];
    look.rowClr = pPref[5];
    look.header = pPref[6];
    look.size = pPref[7];
    look.highlight = pPref[8];
    look.highClr = pPref[9];
  } else {
    look.font = gPrefS[11];
    look.size = gPref[37];
    look.header = gPref[36];
    look.borderH = gPref[31];
    look.borderV = gPref[32];
    look.rowColour = gPref[33];
    look.evenRows = gPref[34];
    look.rowClr = gPref[35];
    look.highlight = gPref[42];
    look.highClr = gPref[43];
  }
  look.lines = 0;  // new documents always start with single-line cells
  ListWinPref& form = TheListWinPref();
  form.Fill(look);
  // Blocks until the document settings form is dismissed.
  form.ShowModalWithin(*this);
  // A cancelled form leaves pPref, pPrefS and pDone as they were, so an earlier confirmation still
  // stands.
  if (form.pReturn) {
    const DocumentLook chosen = form.Read();
    pPrefS[0] = chosen.font;
    pPref[7] = chosen.size;
    pPref[6] = chosen.header;
    pPref[1] = chosen.borderH;
    pPref[2] = chosen.borderV;
    pPref[3] = chosen.rowColour;
    pPref[4] = chosen.evenRows;
    pPref[5] = chosen.rowClr;
    pPref[8] = chosen.highlight;
    pPref[9] = chosen.highClr;
    pDone = true;
  }
  form.Close();
}
