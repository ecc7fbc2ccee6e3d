#include "util/Caution.h"

#include "platform/Dialogs.h"
#include "util/Globals.h"

namespace {
const char* const kCancel = "キャンセル";
}  // namespace

int32_t gCautionDlg(fw::Window* parent, int32_t buttonCount, const std::string& actionCaption,
                    const std::string& cancelCaption, const std::string& alternateCaption,
                    const std::string& message, const std::string& explanation) {
  fw::MessageDialog dlg;
  if (gPref[10] == 1) fw::Beep();
  dlg.IconCode = fw::MessageDialog::Caution;

  dlg.ActionButton.Caption = actionCaption;
  dlg.ActionButton.Visible = true;
  dlg.CancelButton.Visible = buttonCount > 1;
  if (buttonCount > 1) dlg.CancelButton.Caption = cancelCaption;
  dlg.AlternateButton.Visible = buttonCount > 2;
  if (buttonCount > 2) dlg.AlternateButton.Caption = alternateCaption;

  // Escape and the close box must never carry out "実行". Some questions put
  // "キャンセル" on the default button and "実行" on the cancel button, so a
  // dismissal answers as whichever button says "キャンセル", else as the cancel button.
  dlg.CancelButton.Cancel = true;
  if (actionCaption == kCancel && cancelCaption != kCancel) {
    dlg.ActionButton.Cancel = true;
    dlg.CancelButton.Cancel = false;
  } else if (buttonCount > 2 && alternateCaption == kCancel && cancelCaption != kCancel) {
    dlg.AlternateButton.Cancel = true;
    dlg.CancelButton.Cancel = false;
  }

  dlg.Message = message;
  dlg.Explanation = explanation;
  dlg.Title.clear();

  const fw::DialogButton* pressed = dlg.ShowModal(parent);
  if (pressed == &dlg.ActionButton) return 2;
  if (pressed == &dlg.AlternateButton) return 0;
  return 1;
}

void gCautionDlg1(fw::Window* parent, const std::string& message, const std::string& explanation) {
  gCautionDlg(parent, 1, "OK", "", "", message, explanation);
}
