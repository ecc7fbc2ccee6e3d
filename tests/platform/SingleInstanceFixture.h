#pragma once
// What the tests of the running program and its launches share: where a test's program
// listens, a later launch made from a thread of its own, long lists of names, what a
// connection still holds unread, whether launches have ended, and the names of outcomes.
#include <gtest/gtest.h>

#include <QTest>

#include <sys/ioctl.h>

#include <linux/sockios.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"

namespace fw {

// A failure names what became of a launch, or of a reading.
inline void PrintTo(HandOffResult result, std::ostream* out) {
  *out << (result == HandOffResult::Taken ? "Taken" : result == HandOffResult::Refused ? "Refused" : "NoneRunning");
}

inline void PrintTo(HandOffReader::State state, std::ostream* out) {
  constexpr const char* kNames[] = {"Reading", "Whole", "Foreign", "OtherForm"};
  *out << kNames[static_cast<int>(state)];
}

}  // namespace fw

namespace zelvotest::singleinstance {

inline std::string SocketPath(const char* name) { return std::string(std::getenv("TMPDIR")) + "/" + name; }

using fw::HandOffResult;

// A later launch hands its documents over from a process of its own; here a thread
// stands for it while this one's event loop serves the running program. `carried` says
// whether its start-up id went with them.
inline HandOffResult Launch(const std::string& path, std::vector<std::string> documents, std::string startupId = "",
                            uint32_t began = 0, bool* carried = nullptr) {
  auto launch = std::async(std::launch::async, [path, documents, startupId, began, carried] {
    fw::SingleInstance instance(path);
    const HandOffResult result = instance.HandOff(documents, startupId, began);
    if (carried) *carried = instance.CarriedStartupId();
    return result;
  });
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
  return launch.get();
}

// Names of 2,000 bytes unless told: 600 of them are well within what a command line
// holds, more than the running program reads as one message.
inline std::vector<std::string> LongNames(size_t count, const std::string& folder = "/docs", size_t length = 2000) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    std::string name = folder + "/" + std::to_string(i);
    while (name.size() < length) name += "/" + std::string(std::min<size_t>(199, length - 1 - name.size()), 'x');
    names.push_back(name);
  }
  return names;
}

// Bytes written to a connection that the other end has not read yet.
inline int Unread(int fd) {
  int pending = 0;
  return ioctl(fd, SIOCOUTQ, &pending) == 0 ? pending : -1;
}

inline bool Ready(const std::future<HandOffResult>& launch) {
  return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

inline bool AnyReady(const std::vector<std::future<HandOffResult>>& launches) {
  return std::any_of(launches.begin(), launches.end(), [](const auto& l) { return Ready(l); });
}

inline bool AllReady(const std::vector<std::future<HandOffResult>>& launches) {
  return std::all_of(launches.begin(), launches.end(), [](const auto& l) { return Ready(l); });
}

}  // namespace zelvotest::singleinstance
