#include "controls/TextFieldJP.h"

TextFieldJP::TextFieldJP(fw::Window& owner) : fw::TextField(owner) {
  fw::TextField::KeyDown = [this](const std::string& key) { return Event_KeyDown(key); };
  fw::TextField::KeyUp = [this](const std::string& key) { Event_KeyUp(key); };
}

// The insertion point is re-set for the input method's sake, which never leaves text
// selected; a selection there is the user's own, one that Shift and the arrows or
// select-all are making key by key, and stays.
void TextFieldJP::ResetInsertionPoint() {
  if (SelLength() == 0) SetSelection(SelStart(), 0);
}

bool TextFieldJP::Event_KeyDown(const std::string& key) {
  ResetInsertionPoint();
  keyFlg = true;
  return KeyDown && KeyDown(key);
}

void TextFieldJP::Event_KeyUp(const std::string& key) {
  if (!keyFlg) ResetInsertionPoint();
  keyFlg = false;
  if (KeyUp) KeyUp(key);
}
