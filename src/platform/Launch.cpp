#include "platform/Launch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>

#include "platform/qt/StartupNotification.h"
#include "platform/qt/UserInput.h"

namespace fw {

namespace {

// The start-up message quotes an id with spaces, quotes or backslashes; launchers make
// none such, and one that has them is taken for none rather than sent on garbled.
std::string Sound(const char* id) {
  const std::string text = id ? id : "";
  const bool plain = text.size() <= 200 && std::all_of(text.begin(), text.end(), [](char c) {
                       return c > ' ' && c <= '~' && c != '"' && c != '\\';
                     });
  return plain ? text : "";
}

std::string& Own() {
  static std::string id;
  return id;
}

std::shared_ptr<Launch>& Shown() {
  static std::shared_ptr<Launch> launch;
  return launch;
}

}  // namespace

Launch::Launch(std::string startupId, uint32_t began) : startupId_(Sound(startupId.c_str())) {
  time_ = qt::TimeOfStartupId(startupId_);
  if (!time_) time_ = began;
  if (!time_) time_ = qt::ServerTime();
}

uint32_t Launch::Began() {
  const uint32_t now = qt::ServerTime();
  if (!now) return 0;
  // The kernel counts a process's start in clock ticks since the machine booted: the
  // 20th field after the command's name (which is in parentheses and may hold anything).
  std::FILE* stat = std::fopen("/proc/self/stat", "r");
  if (!stat) return now;
  char line[1024] = {};
  const size_t length = std::fread(line, 1, sizeof line - 1, stat);
  std::fclose(stat);
  const char* field = nullptr;
  for (size_t i = length; i-- > 0;)
    if (line[i] == ')') {
      field = line + i + 1;
      break;
    }
  unsigned long long startTicks = 0;
  if (!field || std::sscanf(field, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                            &startTicks) != 1)
    return now;
  timespec booted{};
  clock_gettime(CLOCK_BOOTTIME, &booted);
  const long ticks = sysconf(_SC_CLK_TCK);
  const long long nowMs = booted.tv_sec * 1000LL + booted.tv_nsec / 1000000;
  const long long startMs = ticks > 0 ? static_cast<long long>(startTicks) * 1000 / ticks : nowMs;
  const long long since = nowMs > startMs ? nowMs - startMs : 0;
  return now - static_cast<uint32_t>(since);
}

void Launch::AfterInputSoFar(std::function<void()> then) { qt::AfterInputSoFar(std::move(then)); }

Launch::~Launch() { qt::EndStartup(startupId_); }

void Launch::TakeStartupId() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  if (!id || !*id) id = std::getenv("XDG_ACTIVATION_TOKEN");
  Own() = Sound(id);
}

const std::string& Launch::OwnStartupId() { return Own(); }

ShownForALaunch::ShownForALaunch(std::shared_ptr<Launch> launch) : previous_(std::move(Shown())) {
  Shown() = std::move(launch);
}

ShownForALaunch::~ShownForALaunch() { Shown() = std::move(previous_); }

const std::shared_ptr<Launch>& ShownForALaunch::Current() { return Shown(); }

}  // namespace fw
