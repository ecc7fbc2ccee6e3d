#pragma once
// The add-on information dialog "アドオンの情報": one row per add-on found at start-up,
// with the name, version, kind and encoding of its information line. Made anew for
// every showing.
#include <array>
#include <memory>

#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Window.h"

class AddonInfoDlg : public fw::Window {
 public:
  AddonInfoDlg();

  fw::PushButton PushButton1;  // 閉じる
  fw::ListBox ListBox1;
  fw::Label StaticText1;

  void Event_Open() override;
  void PushButton1_Action() { Hide(); }
  void InitApp();

 private:
  // The list draws no heading row of its own: the headings stand above it.
  std::array<std::unique_ptr<fw::Label>, 4> headings_;
};
