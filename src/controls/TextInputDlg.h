#pragma once
// The count input dialog: a prompt, a field and two buttons. It reports only which
// button closed it (pReturn); callers read the field and check the number themselves,
// best through CountFromText, then close the dialog.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Controls.h"
#include "platform/Window.h"

class TextInputDlg : public fw::Window {
 public:
  TextInputDlg();

  fw::TextField EditField1;
  fw::Label StaticText1;
  fw::PushButton PushButton1;  // キャンセル
  fw::PushButton PushButton2;  // 設定

  // True when the dialog was closed with "設定".
  bool pReturn = false;

  void PushButton1_Action();
  void PushButton2_Action();
};

// The one dialog: the open one, or a fresh one from the layout once the last was closed.
class TextInputDlg& TextInputDlg();

// The count a user typed: the number the text starts with, 0 for text that is no
// number, and nothing when it lies outside the 32-bit range. Callers add it to what
// the document holds in 64 bits, so that a huge count is refused instead of wrapping
// round into an acceptable one.
std::optional<int32_t> CountFromText(const std::string& text);
