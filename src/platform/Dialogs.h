#pragma once
// Message dialogs, the plain message box, the beep and the file dialogs. Each runs
// through fw::Modal, so tests answer them without a screen.
#include <string>
#include <vector>

#include "platform/FileType.h"
#include "platform/Modal.h"

namespace fw {

class Window;

struct DialogButton {
  std::string Caption;
  bool Visible = true;
  bool Default = false;
  bool Cancel = false;
};

class MessageDialog : public ModalDialog {
 public:
  MessageDialog();
  std::string Kind() const override { return "MessageDialog"; }
  void RunReal() override;
  Window* Owner() const override { return ParentWindow; }

  enum Icon { Note = 0, Caution = 1, Stop = 2, Question = 3 };
  int IconCode = Caution;
  std::string Title;
  std::string Message;
  std::string Explanation;
  DialogButton ActionButton;
  DialogButton CancelButton;
  DialogButton AlternateButton;

  // Shows the dialog (attached to the parent window when given, as a sheet would be)
  // and returns the button pressed.
  DialogButton* ShowModal(Window* parent = nullptr);

  // Set by the dialog's answer: one of the three buttons.
  DialogButton* Result = nullptr;
  Window* ParentWindow = nullptr;
  // Answers as a user pressing the button; tests call these.
  void Press(DialogButton& button) { Result = &button; answered = true; }
  // Escape or the close box: what a dismissal without a button means.
  DialogButton* DismissalButton();
};

// A one-button message box ("OK").
class MsgBoxDialog : public ModalDialog {
 public:
  std::string Kind() const override { return "MsgBox"; }
  void RunReal() override;
  std::string Message;
};
void MsgBox(const std::string& message);

// The system beep. Counted so tests can see it.
void Beep();
int BeepCount();

enum class FileDialogKind { Open, Save, Folder };

class FileDialog : public ModalDialog {
 public:
  explicit FileDialog(FileDialogKind kind) : DialogKind(kind) {}
  std::string Kind() const override;
  void RunReal() override;
  Window* Owner() const override { return ParentWindow; }

  FileDialogKind DialogKind;
  std::string Title;
  std::string PromptText;
  std::string InitialFolder;
  std::string SuggestedName;  // save dialog
  std::vector<FileType> Filter;
  // What the filter offers, as the dialog names it ("書類"); "" shows no name.
  std::string FilterCaption;
  // Shown modal within this window, as a sheet would be, when set.
  Window* ParentWindow = nullptr;
  // The chosen absolute path, "" when cancelled. Answerers set it.
  std::string Result;

  // Where the dialog opens: the initial folder when it is one, else the folder of the
  // last file chosen in any file dialog, else the user's home folder; never the folder
  // the program happened to be started from.
  std::string StartFolder() const;
  // Notes the folder of a chosen path for the next dialog.
  static void RememberChosen(const std::string& path);
};

// Shorthands returning the chosen path or "".
std::string GetOpenPath(const std::vector<FileType>& filter, const std::string& title = "",
                        const std::string& initialFolder = "");
std::string GetSavePath(const std::string& suggestedName, const std::vector<FileType>& filter,
                        const std::string& title = "", const std::string& initialFolder = "");
std::string GetFolderPath(const std::string& title = "", const std::string& initialFolder = "");

}  // namespace fw
