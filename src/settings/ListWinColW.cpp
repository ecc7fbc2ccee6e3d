/*
 * The "列幅をリセット" dialog holds a width field that starts at "100" and two buttons. Each button only
 * sets pReturn and hides the window, so the caller reads pReturn and EditField1 afterwards.
 */
#include "settings/ListWinColW.h"

#include "controls/ReusedDialog.h"

namespace {
// Red, green and blue of 62 each packed into one integer as 0xRRGGBB, giving a dark grey for the
// explanation text.
constexpr int kExplanationGrey = 62 * 65536 + 62 * 256 + 62;
}  // namespace

ListWinColW::ListWinColW()
    : fw::Window(fw::WindowKind::Dialog),
      PushButton1(*this, "キャンセル"),
      PushButton2(*this, "変更"),
      EditField1(*this),
      StaticText1(*this, "ピクセル"),
      StaticText2(*this, "全ての列の幅を指定値に揃えます。") {
  SetBounds(200, 200, 300, 125);
  SetTitle("列幅をリセット");
  // Every control in the system font at 12 points, as the layout was made for.
  for (fw::Control* c : Controls()) c->SetFontPixels(12);
  PushButton1.Name = "PushButton1";
  PushButton1.SetBounds(112, 85, 82, 20);
  PushButton1.SetCancel(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
  PushButton2.Name = "PushButton2";
  PushButton2.SetBounds(206, 85, 70, 20);
  PushButton2.SetDefault(true);
  PushButton2.Action = [this] { PushButton2_Action(); };
  EditField1.Name = "EditField1";
  EditField1.SetBounds(90, 43, 60, 22);
  EditField1.SetText("100");
  StaticText1.Name = "StaticText1";
  StaticText1.SetBounds(152, 45, 100, 20);
  StaticText2.Name = "StaticText2";
  StaticText2.SetBounds(20, 15, 260, 20);
  StaticText2.SetAlignment(fw::Label::AlignCenter);
  StaticText2.SetTextColor(kExplanationGrey);
}

// キャンセル: the caller sees pReturn false.
void ListWinColW::PushButton1_Action() {
  pReturn = false;
  Hide();
}

// 変更: the caller sees pReturn true and must check the typed width itself.
void ListWinColW::PushButton2_Action() {
  pReturn = true;
  Hide();
}

ListWinColW& TheListWinColW() { return ReusedDialog<ListWinColW>(); }
