#include "settings/ListWinColW.h"

#include "app/ReusedDialog.h"

ListWinColW::ListWinColW()
    : fw::Window(fw::WindowKind::Dialog),
      StaticText2(*this, "全ての列の幅を指定値に揃えます。"),
      EditField1(*this),
      StaticText1(*this, "ピクセル"),
      PushButton1(*this, "キャンセル"),
      PushButton2(*this, "変更") {
  SetBounds(200, 200, 300, 125);
  SetTitle("列幅をリセット");
  StaticText2.Name = "StaticText2";
  StaticText2.SetBounds(20, 14, 260, 20);
  EditField1.Name = "EditField1";
  EditField1.SetBounds(60, 44, 100, 22);
  EditField1.SetText("100");
  StaticText1.Name = "StaticText1";
  StaticText1.SetBounds(168, 46, 80, 20);
  PushButton1.Name = "PushButton1";
  PushButton1.SetBounds(110, 88, 82, 20);
  PushButton1.SetCancel(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
  PushButton2.Name = "PushButton2";
  PushButton2.SetBounds(204, 88, 76, 20);
  PushButton2.SetDefault(true);
  PushButton2.Action = [this] { PushButton2_Action(); };
}

void ListWinColW::PushButton1_Action() {
  pReturn = false;
  Hide();
}

void ListWinColW::PushButton2_Action() {
  pReturn = true;
  Hide();
}

ListWinColW& TheListWinColW() { return ReusedDialog<ListWinColW>(); }
