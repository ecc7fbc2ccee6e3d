#pragma once
// A captioned frame drawn behind the controls it groups; the controls stay the
// window's own and keep their window coordinates.
#include <string>

#include "platform/Control.h"

namespace fw {

class GroupBox : public Control {
 public:
  explicit GroupBox(Window& owner, const std::string& caption = "");
  std::string Caption() const { return caption_; }

 private:
  std::string caption_;
};

}  // namespace fw
