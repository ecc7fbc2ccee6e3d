#pragma once
// The one seam every modal interaction goes through: message dialogs, file dialogs,
// the colour picker, page setup, printing and windows shown modally. The program runs
// the real dialog; a test installs an answerer that fills the dialog in synchronously.
#include <functional>
#include <string>

namespace fw {

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  // A short stable name tests match on: "MessageDialog", "MsgBox", "OpenDialog",
  // "SaveDialog", "FolderDialog", "ColorPicker", "PageSetup", "PrintDialog", "Window".
  virtual std::string Kind() const = 0;
  // Shows the real dialog and blocks until the user answers.
  virtual void RunReal() = 0;
  // Set by whoever answered; an answerer that leaves it false fails the test.
  bool answered = false;
};

namespace Modal {
using Answerer = std::function<void(ModalDialog&)>;
// With an answerer installed every dialog goes to it instead of the screen.
void SetAnswerer(Answerer answerer);
bool HasAnswerer();
// Runs the dialog: through the answerer when there is one, else on screen.
void Run(ModalDialog& dialog);
}  // namespace Modal

}  // namespace fw
