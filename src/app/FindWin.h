#pragma once
// The find window: one search text and two buttons over whichever document window is
// frontmost at each step. It keeps where the next step starts, so Find Next works from
// the document window's menu as well as from its own button.
#include <cstdint>

#include "controls/TextFieldJP.h"
#include "platform/Controls.h"
#include "platform/Window.h"

class ListWin;

class FindWin : public fw::Window {
 public:
  // Shows itself at once, with an empty text and both buttons disabled.
  FindWin();

  TextFieldJP EditField1;
  fw::Label StaticText1;
  fw::PushButton PushButton1;  // 検索
  fw::PushButton PushButton2;  // 次を検索

  int32_t pWin = 0;    // the target's place in the front-to-back window list
  int32_t pStRow = 0;  // where the next step starts
  int32_t pStCol = 0;  // (the column applies to the starting row only)
  int32_t pCnt = 0;    // hits of the current step

  void DoFind();
  void DoFindNext();
  bool ChkWinPresent();
  void FindContentCurrent();

  void EditField1_TextChange();
  void PushButton1_Action();
  void PushButton2_Action();

  void AddMenuHandlers();
  void Event_EnableMenuItems() override;
  bool FileClose_Action();
  bool OpFindNext_Action();

 private:
  ListWin* Target() const;
  bool TargetBusy() const;
};

// The one find window: the open one, or a new one once the last was closed.
class FindWin& FindWin();
