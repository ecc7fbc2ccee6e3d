#pragma once
// The system colour picker, shown modally through fw::Modal (kind "ColorPicker").
#include <string>

#include "platform/Graphics.h"
#include "platform/Modal.h"

namespace fw {

class ColorPickerDialog : public ModalDialog {
 public:
  std::string Kind() const override { return "ColorPicker"; }
  void RunReal() override;

  std::string Prompt;
  Color Initial;
  // Set by the answer: whether the user confirmed, and the colour chosen.
  bool Confirmed = false;
  Color Chosen;
  // Answers as the user would; tests call these.
  void Choose(Color c) { Chosen = c; Confirmed = true; answered = true; }
  void Cancel() { Confirmed = false; answered = true; }
};

// Shows the picker starting at c; true and c changed when the user confirmed.
bool SelectColor(Color& c, const std::string& prompt);

}  // namespace fw
