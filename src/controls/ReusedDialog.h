#pragma once
// A dialog shown again and again from one object: a closed one is replaced on its next
// use, when its caller is done with it. The last one is never deleted, since at exit
// the GUI it belongs to is already gone.
template <typename Dialog>
Dialog& ReusedDialog() {
  static Dialog* dialog = nullptr;
  if (dialog && dialog->IsClosed()) {
    delete dialog;
    dialog = nullptr;
  }
  if (!dialog) dialog = new Dialog;
  return *dialog;
}
