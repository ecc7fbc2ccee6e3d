#pragma once
// Documents driven through the settings dialogs: a dialog is answered by filling its
// controls as a user would and pressing one of its buttons.
#include <functional>
#include <string>

#include "document/MenusFixture.h"
#include "settings/ListWinExec.h"

namespace settingstest {

using rowcol::Record;
using rowcol::Tabbed;

// Answers the next modal window, which must be a D, with `fill`.
template <class D>
void AnswerWindow(std::function<void(D&)> fill) {
  zelvotest::Dialogs().Expect("Window", [fill](fw::ModalDialog& d) {
    auto* dlg = dynamic_cast<D*>(&static_cast<fw::WindowModal&>(d).window);
    ASSERT_NE(dlg, nullptr);
    fill(*dlg);
    d.answered = true;
  });
}

// Expects a caution and answers it: 2 the action button, 1 the cancel button, 0 the
// alternate one. Its message and explanation go to `seen` when given.
inline void AnswerCaution(int role, std::string* seen = nullptr) {
  zelvotest::Dialogs().Expect("MessageDialog", [role, seen](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    if (seen) *seen = m.Message + "|" + m.Explanation;
    m.Press(role == 2 ? m.ActionButton : role == 0 ? m.AlternateButton : m.CancelButton);
  });
}

class SettingsTest : public rowcol::DocTest {
 protected:
  void Undo() { app->ChooseMenuItem("EditUndo"); }
  void Redo() { app->ChooseMenuItem("EditRedo"); }
};

}  // namespace settingstest
