#include "controls/TextFieldJP.h"

TextFieldJP::TextFieldJP(fw::Window& owner) : fw::TextField(owner) {
  fw::TextField::KeyDown = [this](const std::string& key) { return Event_KeyDown(key); };
  fw::TextField::KeyUp = [this](const std::string& key) { Event_KeyUp(key); };
}

void TextFieldJP::ResetInsertionPoint() { SetSelection(SelStart(), 0); }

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
