#include "settings/ListWinPref.h"

#include "controls/ReusedDialog.h"
#include "platform/Fonts.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

// The order matches the tab captions given to TabPanel1, so each value is the index of its page.
enum Page { kFontPage, kHeaderPage, kCellPage, kExtraPage };
// Buttons with the same group number form one set, so header fill, odd or even rows and lines per
// cell are chosen apart.
constexpr int kHeaderGroup = 1, kRowsGroup = 2, kLinesGroup = 3;
// Row i of a border popup stands for border value i + 1; for example, value 3 shows row 2, the
// third caption.
const char* const kBorders[] = {"なし", "破線", "実線", "太線", "二重線"};
// A document size not in this list is shown as the last row.
const char* const kSizes[] = {"9", "10", "12", "14", "18", "24", "36"};

template <typename C>
void Place(C& control, const char* name, int left, int top, int width, int height) {
  control.Name = name;
  control.SetBounds(left, top, width, height);
}

}  // namespace

// Only these entries are read; the dialog sees nothing else of the document.
DocumentLook DocumentLook::FromDocument(const std::array<int32_t, 51>& pref, const std::array<std::string, 21>& prefS) {
  DocumentLook look;
  look.font = prefS[0];
  look.size = pref[50];
  look.header = pref[20];
  look.borderH = pref[15];
  look.borderV = pref[16];
  look.rowColour = pref[17];
  look.evenRows = pref[18];
  look.rowClr = pref[19];
  look.lines = pref[3];
  look.highlight = pref[21];
  look.highClr = pref[22];
  return look;
}

// Writes back exactly the entries FromDocument read, in the same places.
void DocumentLook::ToDocument(std::array<int32_t, 51>& pref, std::array<std::string, 21>& prefS) const {
  prefS[0] = font;
  pref[50] = size;
  pref[20] = header;
  pref[15] = borderH;
  pref[16] = borderV;
  pref[17] = rowColour;
  pref[18] = evenRows;
  pref[19] = rowClr;
  pref[3] = lines;
  pref[21] = highlight;
  pref[22] = highClr;
}

ListWinPref::ListWinPref()
    : fw::Window(fw::WindowKind::Dialog),
      Save(*this, "保存"),
      Cancel(*this, "キャンセル"),
      TabPanel1(*this, {"フォント", "ヘッダ", "セル修飾", "拡張機能"}),
      FontName(*this),
      StaticText1(*this, "フォント名"),
      StaticText2(*this, "フォントサイズ"),
      FontSize(*this),
      PopupMenu1(*this),
      PopupMenu2(*this),
      GroupBox2(*this, "ヘッダの塗り"),
      RadioButton3(*this, "白＆グレー（従来方式）", kHeaderGroup),
      RadioButton4(*this, "Aqua風", kHeaderGroup),
      StaticText3(*this, "セル枠の種別（横）"),
      StaticText4(*this, "セル枠の種別（縦）"),
      GroupBox1(*this, ""),
      StaticText5(*this, "背景色"),
      Canvas1(*this),
      PushButton1(*this, "初期値に戻す"),
      CheckBox1(*this, "行の背景色を有効にする"),
      RadioButton1(*this, "奇数行", kRowsGroup),
      RadioButton2(*this, "偶数行", kRowsGroup),
      GroupBox3(*this, "セル内の行数"),
      RadioButton5(*this, "シングル", kLinesGroup),
      RadioButton6(*this, "マルチ（行数に応じて高さ自動調節）", kLinesGroup),
      RadioButton7(*this, "マルチ（手動でリサイズ）", kLinesGroup),
      CheckBox2(*this, "ハイライトカラーを変更する"),
      Canvas2(*this) {
  SetTitle("文書設定");
  // Every control in the system font at 12 points, as the layout was made for.
  for (fw::Control* c : Controls()) c->SetFontPixels(12);
  SetBounds(200, 120, 420, 300);
  Place(Save, "Save", 326, 260, 70, 20);
  Save.SetDefault(true);
  Save.Action = [this] { Save_Action(); };
  Place(Cancel, "Cancel", 232, 260, 82, 20);
  Cancel.SetCancel(true);
  Cancel.Action = [this] { Cancel_Action(); };
  Place(TabPanel1, "TabPanel1", 15, 15, 390, 230);
  Place(FontName, "FontName", 120, 70, 250, 20);
  Place(StaticText1, "StaticText1", 45, 72, 70, 20);
  Place(StaticText2, "StaticText2", 45, 107, 100, 20);
  Place(FontSize, "FontSize", 170, 105, 80, 20);
  Place(PopupMenu1, "PopupMenu1", 180, 60, 120, 20);
  Place(PopupMenu2, "PopupMenu2", 180, 95, 120, 20);
  // Both border popups get the same five rows and start on the first until Fill sets them.
  for (fw::PopupMenu* p : {&PopupMenu1, &PopupMenu2}) {
    for (const char* item : kBorders) p->AddRow(item);
    p->SetListIndex(0);
  }
  Place(GroupBox2, "GroupBox2", 60, 60, 250, 90);
  Place(RadioButton3, "RadioButton3", 80, 85, 180, 20);
  Place(RadioButton4, "RadioButton4", 80, 110, 80, 20);
  Place(StaticText3, "StaticText3", 60, 62, 120, 20);
  Place(StaticText4, "StaticText4", 60, 97, 120, 20);
  Place(GroupBox1, "GroupBox1", 80, 162, 300, 76);
  Place(StaticText5, "StaticText5", 100, 174, 50, 20);
  Place(Canvas1, "Canvas1", 160, 172, 25, 20);
  Canvas1.Caption = "背景色";
  Place(PushButton1, "PushButton1", 210, 172, 100, 20);
  PushButton1.Action = [this] { PushButton1_Action(); };
  Place(CheckBox1, "CheckBox1", 60, 140, 200, 20);
  CheckBox1.Action = [this] { CheckBox1_Action(); };
  Place(RadioButton1, "RadioButton1", 100, 208, 70, 20);
  // Odd rows are the default choice until Fill loads a document's value.
  RadioButton1.SetValue(true);
  Place(RadioButton2, "RadioButton2", 180, 208, 80, 20);
  Place(GroupBox3, "GroupBox3", 60, 60, 270, 110);
  Place(RadioButton5, "RadioButton5", 80, 85, 150, 20);
  Place(RadioButton6, "RadioButton6", 80, 110, 230, 20);
  Place(RadioButton7, "RadioButton7", 80, 135, 180, 20);
  Place(CheckBox2, "CheckBox2", 60, 190, 190, 20);
  Place(Canvas2, "Canvas2", 250, 190, 25, 20);
  Canvas2.Caption = "ハイライトカラー";
  for (fw::Control* c : std::initializer_list<fw::Control*>{&FontName, &StaticText1, &StaticText2, &FontSize})
    TabPanel1.Append(*c, kFontPage);
  for (fw::Control* c : std::initializer_list<fw::Control*>{&GroupBox2, &RadioButton3, &RadioButton4})
    TabPanel1.Append(*c, kHeaderPage);
  for (fw::Control* c : std::initializer_list<fw::Control*>{&PopupMenu1, &PopupMenu2, &StaticText3, &StaticText4,
                                                            &GroupBox1, &StaticText5, &Canvas1, &PushButton1,
                                                            &CheckBox1, &RadioButton1, &RadioButton2})
    TabPanel1.Append(*c, kCellPage);
  for (fw::Control* c : std::initializer_list<fw::Control*>{&GroupBox3, &RadioButton5, &RadioButton6,
                                                            &RadioButton7, &CheckBox2, &Canvas2})
    TabPanel1.Append(*c, kExtraPage);
}

void ListWinPref::Save_Action() {
  // The window is hidden, not closed, so the caller can still Read the controls after the modal
  // showing returns.
  pReturn = true;
  Hide();
}

void ListWinPref::Cancel_Action() {
  pReturn = false;
  Hide();
}

void ListWinPref::PushButton1_Action() {
  // Puts back the default row colour from the global colour table; the canvas is redrawn to show
  // it at once.
  Canvas1.Clr = gClrCtoI(gClr[13]);
  Canvas1.Refresh();
}

void ListWinPref::CheckBox1_Action() { BGColorStat(CheckBox1.Value()); }

void ListWinPref::BGColorStat(bool enable) {
  for (fw::Control* c : std::initializer_list<fw::Control*>{&StaticText5, &Canvas1, &PushButton1, &RadioButton1,
                                                            &RadioButton2})
    c->SetEnabled(enable);
}

void ListWinPref::Fill(const DocumentLook& look) {
  FontName.DeleteAllRows();
  // Stays -1 until a listed family matches the document's font.
  int found = -1;
  // A family stored under another of its names (the one another locale lists) is the
  // listed one, not a second row.
  const std::string listed = fw::ListedFamily(look.font);
  const std::vector<std::string> families = fw::FontFamilies();
  for (const std::string& family : families) {
    // Only the first match is taken; when the font has no other listed name, the font itself is
    // compared.
    if (found < 0 && fw::EqualText(family, listed.empty() ? look.font : listed)) found = FontName.ListCount();
    FontName.AddRow(family);
  }
  // A font that is not installed stays the document's font: it is offered by its name
  // (and drawn with its substitute) rather than replaced by whatever comes last.
  if (found < 0 && !look.font.empty()) {
    found = FontName.ListCount();
    FontName.AddRow(look.font);
  }
  // With no match and an empty font name, the last family in the list is selected.
  FontName.SetListIndex(found >= 0 ? found : FontName.ListCount() - 1);

  FontSize.DeleteAllRows();
  // Starts at 6, the last row, and keeps that value as the mark of no match yet; for example, size
  // 14 selects row 3, while size 11 leaves row 6.
  int size = 6;
  for (int i = 0; i < 7; ++i) {
    FontSize.AddRow(kSizes[i]);
    if (size == 6 && fw::Val(kSizes[i]) == look.size) size = i;
  }
  FontSize.SetListIndex(size);

  (look.header == 0 ? RadioButton3 : RadioButton4).SetValue(true);
  // Values 1 to 5 select a row; any other value, such as 0, selects none.
  PopupMenu1.SetListIndex(look.borderH >= 1 && look.borderH <= 5 ? look.borderH - 1 : -1);
  PopupMenu2.SetListIndex(look.borderV >= 1 && look.borderV <= 5 ? look.borderV - 1 : -1);
  CheckBox1.SetValue(gConvIB(look.rowColour, true));
  (look.evenRows == 0 ? RadioButton1 : RadioButton2).SetValue(true);
  Canvas1.Clr = look.rowClr;
  (look.lines == 2 ? RadioButton7 : look.lines == 1 ? RadioButton6 : RadioButton5).SetValue(true);
  // The lines-per-cell choice is shown but cannot be changed, so Read returns what Fill set.
  for (fw::RadioButton* r : {&RadioButton5, &RadioButton6, &RadioButton7}) r->SetEnabled(false);
  CheckBox2.SetValue(gConvIB(look.highlight, true));
  Canvas2.Clr = look.highClr;
  // Brings the row-colour controls in line with the loaded checkbox value.
  BGColorStat(CheckBox1.Value());
}

DocumentLook ListWinPref::Read() const {
  DocumentLook look;
  look.font = FontName.Text();
  // The size is the number in the chosen row's text, so it is always one of the listed sizes.
  look.size = static_cast<int32_t>(fw::Val(FontSize.Text()));
  look.header = RadioButton4.Value() ? 1 : 0;
  // A border the popup could not show (only a damaged document holds one) selects no
  // item and comes back as 0, as it was.
  look.borderH = PopupMenu1.ListIndex() + 1;
  look.borderV = PopupMenu2.ListIndex() + 1;
  look.rowColour = gConvBI(CheckBox1.Value(), true);
  look.evenRows = RadioButton2.Value() ? 1 : 0;
  look.rowClr = Canvas1.Clr;
  // Values 0, 1 and 2 come back unchanged, since the disabled buttons keep what Fill chose.
  look.lines = RadioButton7.Value() ? 2 : RadioButton6.Value() ? 1 : 0;
  look.highlight = gConvBI(CheckBox2.Value(), true);
  look.highClr = Canvas2.Clr;
  return look;
}

ListWinPref& TheListWinPref() { return ReusedDialog<ListWinPref>(); }
