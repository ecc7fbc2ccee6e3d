#pragma once
// Where a document was last shown, kept beside its data as two small text resources of
// type "WPos": 128 holds the window's left, top, width, height and whether its toolbar
// was visible; 129 the grid's horizontal and vertical scroll position. Fields are
// decimal Int32 texts separated by one TAB.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FolderItem.h"
#include "platform/System.h"

inline constexpr std::string_view kWindowPositionType = "WPos";
inline constexpr int kWindowBoundsId = 128;
inline constexpr int kScrollPositionId = 129;

struct WindowBounds {
  int32_t left = 0, top = 0, width = 0, height = 0;
  bool toolbarVisible = false;
  friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

struct ScrollPosition {
  int32_t x = 0, y = 0;
  friend bool operator==(const ScrollPosition&, const ScrollPosition&) = default;
};

std::string EncodeWindowBounds(const WindowBounds& bounds);
std::string EncodeScrollPosition(const ScrollPosition& scroll);

// A missing field reads as 0 (the toolbar as hidden); an empty text is no record.
std::optional<WindowBounds> DecodeWindowBounds(std::string_view text);
std::optional<ScrollPosition> DecodeScrollPosition(std::string_view text);

// Bounds from a file as they can be shown. The stored bounds are the content's; `frame`
// is what the window shows around it (title bar, menu bar, toolbar above). The size
// is at least 1, and small enough that the content with the frame around it fits the
// largest screen; the position is kept when everything above the content lies on one
// screen with some of the title bar's width. A window that is only too high or too low
// there moves up or down just enough; one that would lie elsewhere goes to the main
// screen's top left corner. A window cut to the screen's width or height then lies on
// the screen it is shown on whole in that direction, cut again to that screen where it
// is smaller. With no screen known only the size is bounded.
WindowBounds PlaceOnScreens(const WindowBounds& stored, const std::vector<fw::ScreenRect>& screens,
                            const fw::FrameMargins& frame = {});

// The records of a file; nothing when the file has none (or its file system keeps no
// resources).
std::optional<WindowBounds> ReadWindowBounds(const fw::FolderItem& file);
std::optional<ScrollPosition> ReadScrollPosition(const fw::FolderItem& file);
// Both records at once; false when the file system refused them.
bool WriteWindowPosition(fw::FolderItem& file, const WindowBounds& bounds,
                         const ScrollPosition& scroll);
