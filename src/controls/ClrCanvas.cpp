/*
 * Paints the packed colour Clr inside a one-pixel black border; a click unpacks it into the
 * picker, packs back any chosen colour and always repaints.
 */
#include "controls/ClrCanvas.h"

#include "platform/ColorPicker.h"

ClrCanvas::ClrCanvas(fw::Window& owner) : fw::Canvas(owner) { Event_Open(); }

void ClrCanvas::Event_Open() { Caption = "色を指定して下さい。"; }

bool ClrCanvas::Event_MouseDown(int x, int y) {
  (void)x;
  (void)y;
  Color c = ClrItoC(Clr);
  fw::Color picked{c.r, c.g, c.b};
  if (fw::SelectColor(picked, Caption)) Clr = ClrCtoI(Color(picked.r, picked.g, picked.b));
  Refresh();
  return false;
}

void ClrCanvas::Event_Paint(fw::Graphics& g) {
  g.ForeColor = {0, 0, 0};
  g.FillRect(0, 0, g.Width(), g.Height());
  Color c = ClrItoC(Clr);
  g.ForeColor = {c.r, c.g, c.b};
  g.FillRect(1, 1, g.Width() - 2, g.Height() - 2);
}

int ClrCanvas::ClrCtoI(const Color& c) { return c.r * 65536 + c.g * 256 + c.b; }

// Unpacks by division: 1193046 gives r 18, g (1193046 − 1179648) / 256 = 52, b 86.
Color ClrCanvas::ClrItoC(int value) {
  int r = value / 65536;
  int g = (value - r * 65536) / 256;
  int b = value - r * 65536 - g * 256;
  return Color(r, g, b);
}
