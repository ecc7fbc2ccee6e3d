#pragma once
// System facts the program asks for: the tick counter, local dates, the double-click
// interval, the screens, the highlight colour, and handing addresses to the desktop.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw {

// Sixtieths of a second from a monotonic clock, counted from the start of the process.
int32_t Ticks();

// A moment in local time. DayOfWeek counts from 1 (Sunday) to 7 (Saturday).
struct Date {
  int Year = 1970, Month = 1, Day = 1;
  int Hour = 0, Minute = 0, Second = 0;
  int DayOfWeek = 5;

  static Date Now();
  // Seconds since 1970-01-01 00:00 UTC, shown in local time.
  static Date FromSeconds(int64_t seconds);
  // Builds a local date from parts; out-of-range parts carry over (day 32 of January
  // is the 1st of February), as date arithmetic expects.
  static Date Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  int64_t ToSeconds() const;
};

// The desktop style's double-click interval, in ticks.
int DoubleClickTicks();

struct ScreenRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};
// What a window shows around its content on each side: the window manager's frame and,
// above, the title bar, the menu bar and the toolbar.
struct FrameMargins {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};
int ScreenCount();
// The main screen less panels and docks.
ScreenRect MainScreenAvailable();
// What every screen together offers, less panels and docks.
ScreenRect DesktopAvailable();
// Each screen less panels and docks, the main one first.
std::vector<ScreenRect> ScreensAvailable();
// Bits per pixel of the main screen.
int MainScreenDepth();

// The desktop's selection colour as red*65536 + green*256 + blue.
int32_t HighlightColor();

// Opens a web or mail address, or a local file, with the desktop's chosen program.
// Everything goes through one opener that tests replace, so no test launches anything;
// while dialogs are being answered by a test and no opener is set, nothing is launched.
using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);
bool OpenURL(const std::string& url);
bool OpenPath(const std::string& absolutePath);

// Asks for huge pages under a large buffer about to be filled (a hint; the whole pages
// inside it only), so that filling it does not fault every four kilobytes.
void AdviseHugePages(void* start, size_t bytes);

// How many processors this process may run on (at least 1): fewer than the machine
// has when it was started on a few of them only.
int UsableProcessors();

}  // namespace fw
