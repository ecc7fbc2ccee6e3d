#pragma once
// The default window: the holder of the menu bar while no document window is open.
// Linux has no menu bar without a window, so it stays on screen, titled "Zelvo", while
// no document is open, and steps aside while one is.
#include "platform/Window.h"

class Window1 : public fw::Window {
 public:
  Window1();
  // Closing it closes the program: with no document open it is the only way back to
  // the menus.
  bool Event_CancelClose(bool appQuitting) override;
};
