#pragma once
// A colour swatch: shows one colour in a black frame and, when clicked, lets the user
// pick another in the system colour picker. Its owner reads and writes Clr directly.
#include <string>

#include "platform/Canvas.h"
#include "util/Color.h"

class ClrCanvas : public fw::Canvas {
 public:
  explicit ClrCanvas(fw::Window& owner);

  int Clr = 0;  // red * 65536 + green * 256 + blue
  std::string Caption;

  virtual void Event_Open();
  bool Event_MouseDown(int x, int y) override;
  void Event_Paint(fw::Graphics& g) override;
  virtual int ClrCtoI(const Color& c);
  virtual Color ClrItoC(int value);
};
