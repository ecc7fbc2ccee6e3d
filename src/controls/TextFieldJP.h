#pragma once
// A single-line field for Japanese text: it re-sets its insertion point when a key
// goes down (and at a key-up no key-down came before) while no text is selected, so an
// input method never leaves a stale insertion point behind, and passes both key events
// on to its owner.
#include <functional>
#include <string>

#include "platform/Controls.h"

class TextFieldJP : public fw::TextField {
 public:
  explicit TextFieldJP(fw::Window& owner);

  // The owner's events. They hide the base field's events of the same name, which
  // this class takes for itself.
  std::function<bool(const std::string& key)> KeyDown;
  std::function<void(const std::string& key)> KeyUp;

  virtual bool Event_KeyDown(const std::string& key);
  virtual void Event_KeyUp(const std::string& key);

 private:
  // Assigns the insertion point its own value, unless text is selected.
  void ResetInsertionPoint();
  bool keyFlg = false;
};
