// The stored window position and scroll records: what is read encodes to a record that
// reads back the same, and placing the window on a screen gives a size within the
// largest screen and a top edge on a screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/WindowPosition.h"
#include "support/FuzzShell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto scroll = DecodeScrollPosition(text))
    fuzz::Check(DecodeScrollPosition(EncodeScrollPosition(*scroll)) == scroll, "the scroll position reads back changed");
  const auto bounds = DecodeWindowBounds(text);
  if (!bounds) return 0;
  fuzz::Check(DecodeWindowBounds(EncodeWindowBounds(*bounds)) == bounds, "the window bounds read back changed");
  // Two screens side by side, the second one higher and offset, as a desk may have them.
  const std::vector<fw::ScreenRect> screens = {{0, 0, 1280, 800}, {1280, -200, 1920, 1080}};
  const WindowBounds placed = PlaceOnScreens(*bounds, screens);
  fuzz::Check(placed.width >= 1 && placed.height >= 1 && placed.width <= 1920 && placed.height <= 1080,
              "the placed window is larger than any screen");
  const bool topOnAScreen = std::any_of(screens.begin(), screens.end(), [&](const fw::ScreenRect& s) {
    const int64_t left = placed.left, top = placed.top;
    return top >= s.Top && top < int64_t{s.Top} + s.Height && left < int64_t{s.Left} + s.Width &&
           left + placed.width > s.Left;
  });
  fuzz::Check(topOnAScreen, "the placed window's top edge is on no screen");
  fuzz::Check(placed.toolbarVisible == bounds->toolbarVisible, "placing changed the toolbar");
  return 0;
}
