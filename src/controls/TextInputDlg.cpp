/*
 * Lays out the count dialog in code; each button only records which one was pressed and hides the
 * window without closing it, so the caller can still read the field. CountFromText checks that
 * field's text as a 32-bit count.
 */
#include "controls/TextInputDlg.h"

#include <cmath>
#include <limits>

#include "controls/ReusedDialog.h"
#include "platform/Strings.h"

TextInputDlg::TextInputDlg()
    : fw::Window(fw::WindowKind::Dialog),
      EditField1(*this),
      StaticText1(*this, "行数を入力して下さい。(1〜9999)"),
      PushButton1(*this, "キャンセル"),
      PushButton2(*this, "設定") {
  SetBounds(200, 200, 240, 115);
  SetTitle("");
  EditField1.Name = "EditField1";
  EditField1.SetBounds(15, 40, 200, 22);
  StaticText1.Name = "StaticText1";
  StaticText1.SetBounds(20, 15, 200, 20);
  StaticText1.SetTextSize(12);
  PushButton1.Name = "PushButton1";
  PushButton1.SetBounds(52, 75, 82, 20);
  PushButton1.SetCancel(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
  PushButton2.Name = "PushButton2";
  PushButton2.SetBounds(146, 75, 70, 20);
  PushButton2.SetDefault(true);
  PushButton2.Action = [this] { PushButton2_Action(); };
}

void TextInputDlg::PushButton1_Action() {
  pReturn = false;
  Hide();
}

void TextInputDlg::PushButton2_Action() {
  pReturn = true;
  Hide();
}

class TextInputDlg& TextInputDlg() { return ReusedDialog<class TextInputDlg>(); }

std::optional<int32_t> CountFromText(const std::string& text) {
  const double value = fw::Val(text);
  if (!std::isfinite(value)) return std::nullopt;
  // Truncates toward zero before the range check, so 2147483647.9 is accepted as 2147483647 and
  // -3.7 becomes -3; NaN and infinities were refused above.
  const double whole = std::trunc(value);
  if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return static_cast<int32_t>(whole);
}
