#pragma once
// A titled frame around other controls of the window. The controls it frames are the
// window's own, placed in window coordinates; made before them, it lies beneath them.
#include <string>

#include "platform/Control.h"

namespace fw {

class GroupBox : public Control {
 public:
  explicit GroupBox(Window& owner, const std::string& caption = "");
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

}  // namespace fw
