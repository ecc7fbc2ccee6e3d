#include "platform/Launch.h"

#include <algorithm>
#include <cstdlib>

#include "platform/qt/XLaunch.h"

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

uint32_t Launch::Now() { return qt::ServerTime(); }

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
