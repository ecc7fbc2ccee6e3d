#include "platform/Runs.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

// The start of a process, field 22 of its stat record; 0 when there is no such process
// or it has ended and only waits for its parent to take its exit status.
std::uint64_t StartOf(std::int64_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string record;
  if (!std::getline(in, record)) return 0;
  // The command name (field 2) may hold spaces and parentheses: count after its end.
  const size_t close = record.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(record.substr(close + 1));
  std::string state, field;
  if (!(fields >> state) || state == "Z" || state == "X") return 0;
  for (int i = 4; i <= 22; ++i)
    if (!(fields >> field)) return 0;
  std::uint64_t start = 0;
  std::from_chars(field.data(), field.data() + field.size(), start);
  return start;
}

bool ParseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::uint64_t ThisSpace() {
  struct stat st;
  return stat("/proc/self/ns/pid", &st) == 0 ? static_cast<std::uint64_t>(st.st_ino) : 0;
}

}  // namespace

Run ThisRun() {
  static const Run run = RunOf(getpid());
  return run;
}

Run RunOf(std::int64_t pid) {
  static const std::uint64_t space = ThisSpace();
  return {space, pid, StartOf(pid)};
}

bool RunHasEnded(const Run& run) {
  if (run.pid <= 0 || run.space == 0 || run.space != ThisRun().space) return false;
  return StartOf(run.pid) != run.start;
}

std::string RunName(const Run& run) {
  return std::to_string(run.space) + "." + std::to_string(run.pid) + "." + std::to_string(run.start);
}

bool ParseRunName(const std::string& text, Run& run) {
  const size_t first = text.find('.');
  const size_t second = first == std::string::npos ? first : text.find('.', first + 1);
  if (second == std::string::npos) return false;
  const std::string_view view(text);
  std::uint64_t space = 0, pid = 0, start = 0;
  if (!ParseNumber(view.substr(0, first), space) ||
      !ParseNumber(view.substr(first + 1, second - first - 1), pid) ||
      !ParseNumber(view.substr(second + 1), start) || pid == 0 || pid > INT64_MAX)
    return false;
  run = {space, static_cast<std::int64_t>(pid), start};
  return true;
}

}  // namespace fw
