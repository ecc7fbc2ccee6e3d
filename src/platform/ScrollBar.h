/*
 * A RangeControl shown in a window, horizontal unless asked otherwise.
 */
#pragma once
#include "platform/RangeControl.h"

namespace fw {

class ScrollBar : public RangeControl {
 public:
  explicit ScrollBar(Window& owner, bool horizontal = true);
};

}  // namespace fw
