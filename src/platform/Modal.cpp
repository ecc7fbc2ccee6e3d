#include "platform/Modal.h"

#include "platform/Settle.h"
#include "platform/Window.h"

namespace fw::Modal {
namespace {
Answerer& Current() {
  static Answerer answerer;
  return answerer;
}

int& Depth() {
  static int depth = 0;
  return depth;
}
}  // namespace

void SetAnswerer(Answerer answerer) { Current() = std::move(answerer); }
bool HasAnswerer() { return static_cast<bool>(Current()); }

Scope::Scope(Window* owner) : owner_(owner) {
  ++Depth();
  if (owner_) owner_->BusyBegins();
}

Scope::~Scope() {
  if (owner_) owner_->BusyEnds();
  if (--Depth() == 0) SettleCheck();
}

bool Running() { return Depth() > 0; }

void Run(ModalDialog& dialog) {
  dialog.answered = false;
  // An answerer stands for the user at the dialog; whatever it lets happen meanwhile
  // meets the dialog as it would meet the real one.
  Scope scope(dialog.Owner());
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
