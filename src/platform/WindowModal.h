#pragma once
// A window shown modally, as fw::Modal sees it. A test's answerer receives it, works the
// window's controls as a user would, and must leave the window hidden or closed.
#include "platform/Modal.h"
#include "platform/Window.h"

namespace fw {

class WindowModal : public ModalDialog {
 public:
  WindowModal(Window& w, Window* parentWindow) : window(w), parent(parentWindow) {}
  std::string Kind() const override { return "Window"; }
  void RunReal() override;
  Window* Owner() const override { return parent; }
  Window& window;
  Window* parent;
};

}  // namespace fw
