#pragma once
// A dialog shown again and again from one object: a closed one is replaced on its next
// use, when its caller is done with it. The last one is never deleted, since at exit
// the GUI it belongs to is already gone.
#include <functional>

// Keeps a way to close one kind of reused dialog; see CloseReusedDialogs.
void RememberReusedDialog(std::function<void()> close);
// Closes every reused dialog, shown or not, so that each next use makes a new one with
// nothing of the last use in it, as at the program's start (the test harness uses it).
void CloseReusedDialogs();

template <typename Dialog>
Dialog& ReusedDialog() {
  static Dialog* dialog = nullptr;
  if (dialog && dialog->IsClosed()) {
    delete dialog;
    dialog = nullptr;
  }
  if (!dialog) {
    static const bool remembered = [] {
      RememberReusedDialog([] {
        if (dialog && !dialog->IsClosed()) dialog->Close();
      });
      return true;
    }();
    (void)remembered;
    dialog = new Dialog;
  }
  return *dialog;
}
