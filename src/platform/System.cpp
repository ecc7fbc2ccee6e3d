/*
 * Adapts the C library's local-time calls, Qt's screen, palette and desktop services, and Linux
 * scheduling and memory calls to the fw interface. Two pieces of state live in the anonymous
 * namespace: the process start moment that Ticks measures from, and a single replaceable URL
 * opener that OpenURL and OpenPath both go through.
 */
#include "platform/System.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QUrl>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

#include "platform/Modal.h"

namespace fw {

namespace {
// Taken during static initialisation, so ticks count from program load rather than from the first
// call.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

// std::tm counts years from 1900, months from 0 and weekdays from 0 (Sunday), hence the offsets;
// tm_wday 0 gives DayOfWeek 1.
Date FromTm(const std::tm& t) {
  Date d;
  d.Year = t.tm_year + 1900;
  d.Month = t.tm_mon + 1;
  d.Day = t.tm_mday;
  d.Hour = t.tm_hour;
  d.Minute = t.tm_min;
  d.Second = t.tm_sec;
  d.DayOfWeek = t.tm_wday + 1;
  return d;
}

std::tm ToTm(const Date& d) {
  std::tm t{};
  t.tm_year = d.Year - 1900;
  t.tm_mon = d.Month - 1;
  t.tm_mday = d.Day;
  t.tm_hour = d.Hour;
  t.tm_min = d.Minute;
  t.tm_sec = d.Second;
  t.tm_isdst = -1;  // let the zone decide, so dates across a change keep their wall time
  return t;
}

ScreenRect ToScreenRect(const QRect& g) { return {g.left(), g.top(), g.width(), g.height()}; }

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}
}  // namespace

int32_t Ticks() {
  using namespace std::chrono;
  const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - processStart).count();
  // Milliseconds scaled to sixtieths and truncated: 1500 ms gives 90000 / 1000 = 90 ticks.
  return static_cast<int32_t>(elapsed * 60 / 1000);
}

Date Date::Now() { return FromSeconds(static_cast<int64_t>(std::time(nullptr))); }

Date Date::FromSeconds(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return FromTm(local);
}

Date Date::Make(int year, int month, int day, int hour, int minute, int second) {
  Date parts;
  parts.Year = year;
  parts.Month = month;
  parts.Day = day;
  parts.Hour = hour;
  parts.Minute = minute;
  parts.Second = second;
  std::tm t = ToTm(parts);
  // mktime normalises the fields of t in place and fills in the weekday, so reading t back gives
  // the carried-over date; its return value is not needed here.
  std::mktime(&t);
  return FromTm(t);
}

int64_t Date::ToSeconds() const {
  std::tm t = ToTm(*this);
  return static_cast<int64_t>(std::mktime(&t));
}

int DoubleClickTicks() {
  const int ms = QApplication::doubleClickInterval();
  // Rounds up, so no interval shrinks: 510 ms gives (30600 + 999) / 1000 = 31 ticks.
  return (ms * 60 + 999) / 1000;
}

int ScreenCount() { return static_cast<int>(QGuiApplication::screens().size()); }

ScreenRect DesktopAvailable() {
  QScreen* screen = QGuiApplication::primaryScreen();
  // The virtual geometry spans every screen sharing the primary's desktop; an empty rectangle when
  // there is no screen.
  return screen ? ToScreenRect(screen->availableVirtualGeometry()) : ScreenRect();
}

std::vector<ScreenRect> ScreensAvailable() {
  std::vector<ScreenRect> out;
  QScreen* primary = QGuiApplication::primaryScreen();
  // Primary first, then every other screen, skipping the primary so it is not listed twice.
  if (primary) out.push_back(ToScreenRect(primary->availableGeometry()));
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) out.push_back(ToScreenRect(screen->availableGeometry()));
  return out;
}

ScreenRect MainScreenAvailable() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? ToScreenRect(screen->availableGeometry()) : ScreenRect();
}

int MainScreenDepth() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->depth() : 32;
}

int32_t HighlightColor() {
  const QColor c = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
  return c.red() * 65536 + c.green() * 256 + c.blue();
}

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

bool OpenURL(const std::string& url) {
  // A set opener always wins; otherwise, while a test answers dialogs, success is reported without
  // launching anything.
  if (Opener()) return Opener()(url);
  if (Modal::HasAnswerer()) return true;
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool OpenPath(const std::string& absolutePath) {
  return OpenURL(QUrl::fromLocalFile(QString::fromStdString(absolutePath)).toString().toStdString());
}

void AdviseHugePages(void* start, size_t bytes) {
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  // Start rounds up and end rounds down to 2 MiB, so only whole huge pages are advised: start
  // 0x1F0000 with 0x500000 bytes gives 0x200000 to 0x600000.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + kHuge - 1) & ~(kHuge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask reflects a restricted start; the online count is the fallback, and 1 the
  // last resort.
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace fw
