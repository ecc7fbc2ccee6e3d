#pragma once
// The about box: the product name, the version and the credits. A fresh one is made for
// every showing; a click anywhere in it, or its close box, dismisses it.
#include "platform/Controls.h"
#include "platform/Window.h"

class AboutPanel : public fw::Window {
 public:
  AboutPanel();

  fw::Label StaticText3;  // the product name
  fw::Label Label1;
  fw::Label StaticText1;  // the version
  fw::Label StaticText2;  // the credits

  bool Event_MouseDown(int x, int y) override;
};

// The version the about box shows.
extern const char* const kAboutVersion;
