#include "platform/Modal.h"

namespace fw::Modal {
namespace {
Answerer& Current() {
  static Answerer answerer;
  return answerer;
}
}  // namespace

void SetAnswerer(Answerer answerer) { Current() = std::move(answerer); }
bool HasAnswerer() { return static_cast<bool>(Current()); }

void Run(ModalDialog& dialog) {
  dialog.answered = false;
  if (Current()) {
    // Copy first: an answerer may replace itself while answering.
    Answerer answerer = Current();
    answerer(dialog);
    return;
  }
  dialog.RunReal();
  dialog.answered = true;
}

}  // namespace fw::Modal
