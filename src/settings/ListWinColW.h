#pragma once
// The column width dialog of "列幅をリセット...": one field for a width in pixels. It
// reports only which button closed it; its caller reads and checks the field.
#include "platform/Controls.h"
#include "platform/Window.h"

class ListWinColW : public fw::Window {
 public:
  ListWinColW();

  fw::PushButton PushButton1;  // キャンセル
  fw::PushButton PushButton2;  // 変更
  fw::TextField EditField1;
  fw::Label StaticText1;
  fw::Label StaticText2;

  // True when the dialog was closed with "変更".
  bool pReturn = false;

  void PushButton1_Action();
  void PushButton2_Action();
};

// The one dialog, made on first use and again after it was closed.
ListWinColW& TheListWinColW();
