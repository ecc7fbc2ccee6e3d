#include "storage/WindowPosition.h"

#include <algorithm>

#include "storage/StoredNumber.h"

namespace {

// Field n (from 1) of a TAB-separated text; empty when the text has fewer.
std::string_view Field(std::string_view text, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t tab = text.find('\t', start);
    if (tab == std::string_view::npos) return {};
    start = tab + 1;
  }
  const size_t end = text.find('\t', start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// `value` moved back to `last` when beyond it, and never before `first`, which wins
// where the two cross.
int32_t NoFurtherThan(int32_t value, int64_t first, int64_t last) {
  return static_cast<int32_t>(std::max(first, std::min(int64_t{value}, last)));
}

}  // namespace

std::string EncodeWindowBounds(const WindowBounds& bounds) {
  return std::to_string(bounds.left) + '\t' + std::to_string(bounds.top) + '\t' +
         std::to_string(bounds.width) + '\t' + std::to_string(bounds.height) + '\t' +
         (bounds.toolbarVisible ? "1" : "0");
}

std::string EncodeScrollPosition(const ScrollPosition& scroll) {
  return std::to_string(scroll.x) + '\t' + std::to_string(scroll.y);
}

std::optional<WindowBounds> DecodeWindowBounds(std::string_view text) {
  if (text.empty()) return std::nullopt;
  WindowBounds bounds;
  bounds.left = StoredInt32(Field(text, 1));
  bounds.top = StoredInt32(Field(text, 2));
  bounds.width = StoredInt32(Field(text, 3));
  bounds.height = StoredInt32(Field(text, 4));
  bounds.toolbarVisible = StoredInt32(Field(text, 5)) >= 1;
  return bounds;
}

std::optional<ScrollPosition> DecodeScrollPosition(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return ScrollPosition{StoredInt32(Field(text, 1)), StoredInt32(Field(text, 2))};
}

WindowBounds PlaceOnScreens(const WindowBounds& stored, const std::vector<fw::ScreenRect>& screens,
                            const fw::FrameMargins& frame) {
  WindowBounds placed = stored;
  const int32_t aroundWidth = frame.Left + frame.Right, aroundHeight = frame.Top + frame.Bottom;
  int32_t maxWidth = 0, maxHeight = 0;
  for (const fw::ScreenRect& s : screens) {
    maxWidth = std::max(maxWidth, s.Width);
    maxHeight = std::max(maxHeight, s.Height);
  }
  if (maxWidth <= 0 || maxHeight <= 0) {
    placed.width = std::max(placed.width, 1);
    placed.height = std::max(placed.height, 1);
    return placed;
  }
  // The frame, bottom scroll bar and all, has to fit on the screen: the content gets what
  // the frame leaves of it.
  const int32_t widest = std::max(maxWidth - aroundWidth, 1), highest = std::max(maxHeight - aroundHeight, 1);
  const bool cutWidth = placed.width > widest, cutHeight = placed.height > highest;
  placed.width = std::clamp(placed.width, 1, widest);
  placed.height = std::clamp(placed.height, 1, highest);
  // A window cut to the screen's size spans the screen it is shown on: it lies on it
  // whole, as far as that screen's size allows, however far it was stored beyond.
  const auto fitOn = [&](const fw::ScreenRect& s) {
    if (cutWidth) {
      placed.width = std::clamp(s.Width - aroundWidth, 1, placed.width);
      const int64_t farthest = int64_t{s.Left} + s.Width - frame.Right - placed.width;
      placed.left = NoFurtherThan(placed.left, int64_t{s.Left} + frame.Left, farthest);
    }
    if (cutHeight) {
      placed.height = std::clamp(s.Height - aroundHeight, 1, placed.height);
      const int64_t lowest = int64_t{s.Top} + s.Height - frame.Bottom - placed.height;
      placed.top = NoFurtherThan(placed.top, int64_t{s.Top} + frame.Top, lowest);
    }
    return placed;
  };
  // In 64 bits: a stored left of 2^31 - 1 plus any width overflows an Int32.
  constexpr int64_t kGrip = 40;  // enough of the title bar to take hold of
  // The title bar spans the frame's width; above the content lie the title bar, the menu
  // bar and the toolbar, which have to be on the screen whole.
  const int64_t left = int64_t{placed.left} - frame.Left, right = int64_t{placed.left} + placed.width + frame.Right;
  const int64_t top = int64_t{placed.top} - frame.Top, contentTop = placed.top;
  const int64_t grip = std::min<int64_t>(kGrip, right - left);
  const auto reachable = [&](const fw::ScreenRect& s) {
    return right - grip >= s.Left && left + grip <= int64_t{s.Left} + s.Width;
  };
  for (const fw::ScreenRect& s : screens)
    if (reachable(s) && top >= s.Top && contentTop < int64_t{s.Top} + s.Height) return fitOn(s);
  for (const fw::ScreenRect& s : screens) {
    if (!reachable(s) || contentTop < s.Top || top >= int64_t{s.Top} + s.Height) continue;
    // Partly above or below this screen: up or down until all of it is on the screen.
    const int64_t highestTop = int64_t{s.Top} + frame.Top, lowestTop = int64_t{s.Top} + s.Height - 1;
    placed.top = static_cast<int32_t>(std::max(highestTop, std::min(contentTop, lowestTop)));
    return fitOn(s);
  }
  const fw::ScreenRect& main = screens.front();
  placed.left = main.Left + frame.Left;
  placed.top = main.Top + frame.Top;
  return fitOn(main);
}

std::optional<WindowBounds> ReadWindowBounds(const fw::FolderItem& file) {
  const std::optional<std::string> text = file.Resource(std::string(kWindowPositionType), kWindowBoundsId);
  return text ? DecodeWindowBounds(*text) : std::nullopt;
}

std::optional<ScrollPosition> ReadScrollPosition(const fw::FolderItem& file) {
  const std::optional<std::string> text = file.Resource(std::string(kWindowPositionType), kScrollPositionId);
  return text ? DecodeScrollPosition(*text) : std::nullopt;
}

bool WriteWindowPosition(fw::FolderItem& file, const WindowBounds& bounds,
                         const ScrollPosition& scroll) {
  const std::string type(kWindowPositionType);
  const bool wroteBounds = file.SetResource(type, kWindowBoundsId, EncodeWindowBounds(bounds));
  const bool wroteScroll = file.SetResource(type, kScrollPositionId, EncodeScrollPosition(scroll));
  return wroteBounds && wroteScroll;
}
