#include "platform/Launch.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

#include <unistd.h>

#include "platform/HandOffMessage.h"
#include "platform/TextEncoding.h"
#include "platform/qt/StartupNotification.h"
#include "platform/qt/UserInput.h"

namespace fw {

namespace {

// The start-up message and the window's property carry any UTF-8 value, the message
// quoting it where it must; bytes that are not UTF-8 are no launcher's id, and are
// taken for none rather than sent on.
std::string Sound(std::string_view id) {
  return id.size() <= kMaxStartupIdBytes && IsValidUtf8(id) ? std::string(id) : "";
}

struct OwnLaunch {
  std::string id;
  bool ended = false;  // a launch of this process ended its sequence
  bool handedOver = false;  // the running program took it, and ends the sequence
};

OwnLaunch& Own() {
  static OwnLaunch own;
  return own;
}

std::shared_ptr<Launch>& Shown() {
  static std::shared_ptr<Launch> launch;
  return launch;
}

}  // namespace

Launch::Launch(std::string startupId, uint32_t began) : startupId_(Sound(startupId)) {
  time_ = qt::TimeOfStartupId(startupId_);
  const uint32_t now = qt::ServerTime();
  // A launcher that timed its id by another clock than the display server's, or so long
  // ago that the server's clock no longer tells, gave no time of the user's launch.
  if (time_ && now && qt::After(time_, now)) time_ = 0;
  if (!time_) time_ = began;
  if (!time_) time_ = now;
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

Launch::~Launch() { End(); }

void Launch::End() {
  if (std::exchange(ended_, true)) return;
  if (!startupId_.empty() && startupId_ == Own().id) Own().ended = true;
  qt::EndStartup(startupId_);
}

void Launch::TakeStartupId() {
  // Only DESKTOP_STARTUP_ID is an X11 launch. The activation token is Wayland's, which
  // X11 toolkits leave where it is: a terminal started from a menu keeps the token of
  // its own launch in every shell it opens, and a document launched there now would be
  // placed by that old time.
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  Own().id = Sound(id ? id : "");
  unsetenv("DESKTOP_STARTUP_ID");
  unsetenv("XDG_ACTIVATION_TOKEN");
}

const std::string& Launch::OwnStartupId() { return Own().id; }

void Launch::OwnStartupIdToFirstWindow() { qt::SetStartupIdOfNextWindow(Own().id); }

void Launch::OwnStartupIdHandedOver() { Own().handedOver = true; }

void Launch::EndStartupsLeft() {
  // The running program took the documents without the id (a build before this one),
  // or took none: only this process can end the sequence. A first start ended its own
  // as it showed its documents.
  if (!Own().handedOver && !Own().ended) {
    Own().ended = true;
    qt::EndStartup(Own().id);
  }
  qt::EndWaitingStartups();
}

ShownForALaunch::ShownForALaunch(std::shared_ptr<Launch> launch) : previous_(std::move(Shown())) {
  Shown() = std::move(launch);
}

ShownForALaunch::~ShownForALaunch() { Shown() = std::move(previous_); }

const std::shared_ptr<Launch>& ShownForALaunch::Current() { return Shown(); }

}  // namespace fw
