#pragma once
// The one seam every modal interaction goes through: message dialogs, file dialogs,
// the colour picker, page setup, printing and windows shown modally. The program runs
// the real dialog; a test installs an answerer that fills the dialog in synchronously.
#include <functional>
#include <string>

namespace fw {

class Window;

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  // A short stable name tests match on: "MessageDialog", "MsgBox", "OpenDialog",
  // "SaveDialog", "FolderDialog", "ColorPicker", "PageSetup", "PrintDialog", "Window".
  virtual std::string Kind() const = 0;
  // Shows the real dialog and blocks until the user answers.
  virtual void RunReal() = 0;
  // The window the dialog is shown within, as a sheet is; null for the program's own.
  virtual Window* Owner() const { return nullptr; }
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

// A dialog, or another step that lets the event loop run beneath it while it waits for
// the user (a print job's progress), from its start to its end. Meanwhile the program's
// other windows, launches and a quit still act; what the step holds is kept from them
// (see Settle.h), and its window, when it has one, counts as busy with it.
class Scope {
 public:
  explicit Scope(Window* owner = nullptr);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  Window* owner_;
};

// Whether such a step is under way.
bool Running();
}  // namespace Modal

}  // namespace fw
