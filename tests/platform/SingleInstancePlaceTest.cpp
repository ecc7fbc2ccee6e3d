// Where launches meet, and whose it is: whatever another user or a slip left at the
// names of the lock, the socket or their folder, a launch never hands its documents to
// it, never takes it over, and still starts.
#include <gtest/gtest.h>

#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>

#include "platform/SingleInstance.h"
#include "platform/SingleInstanceFixture.h"
#include "support/UnixSockets.h"

namespace {

using namespace zelvotest::singleinstance;

using Environment = zelvotest::ScopedEnvironment;

std::string FreshFolder() {
  std::string pattern = std::string(std::getenv("TMPDIR")) + "/launch-XXXXXX";
  return mkdtemp(pattern.data());
}

std::string OurFolderName(const std::string& temporary) { return temporary + "/zelvo-" + std::to_string(getuid()); }

// What another user, or the user's own slip, left at a name. A file another user keeps
// open holds its lock; a FIFO is written to at last, so that a launch stuck on it ends.
struct Planted {
  std::vector<int> held;
  std::vector<std::string> fifos;
  ~Planted() {
    for (int fd : held) close(fd);
  }
  void Release() {
    for (const std::string& fifo : fifos) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) held.push_back(fd);
    }
  }
};

constexpr uid_t kAnotherUser = 65534;

// A launch in a thread of its own, given far longer than any launch takes, however slow
// the machine: one that hangs fails the test instead of holding it. The event loop runs
// meanwhile, for a program this test runs.
std::optional<HandOffResult> HandOffWithin(fw::SingleInstance& launch, const std::vector<std::string>& documents,
                                           Planted* planted = nullptr) {
  auto done = std::async(std::launch::async, [&] { return launch.HandOff(documents); });
  if (QTest::qWaitFor([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 60000))
    return done.get();
  if (planted) planted->Release();
  done.wait();
  return std::nullopt;
}

// A regular file of the user's only, some other program's, that must stay as it is.
std::string KeptFile(const std::string& folder) {
  const std::string kept = folder + "/kept";
  std::ofstream(kept) << "keep";
  chmod(kept.c_str(), 0600);
  return kept;
}

bool KeptAsItWas(const std::string& kept) {
  struct stat st {};
  std::string text;
  std::getline(std::ifstream(kept), text);
  return lstat(kept.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) == 0600 && text == "keep";
}

enum class Runtime { Set, Unset };

// Something put at a name the launches use, before they look.
struct Planting {
  const char* what;
  // Plants at the name; false when this user may not.
  std::function<bool(const std::string& name, const std::string& aside, Planted& planted)> plant;
};

// A planting's words as a test's name.
std::string TestName(const Planting& planting) {
  std::string name;
  for (const char* c = planting.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

const Planting kLockPlantings[] = {
    {"fifo",
     [](const std::string& name, const std::string&, Planted& planted) {
       planted.fifos.push_back(name);
       return mkfifo(name.c_str(), 0600) == 0;
     }},
    {"file open to all, held locked",
     [](const std::string& name, const std::string&, Planted& planted) {
       const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
       planted.held.push_back(fd);
       return fd >= 0 && fchmod(fd, 0666) == 0 && flock(fd, LOCK_EX) == 0;
     }},
    {"another user's file, held locked",
     [](const std::string& name, const std::string&, Planted& planted) {
       const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
       planted.held.push_back(fd);
       return fd >= 0 && fchown(fd, kAnotherUser, kAnotherUser) == 0 && flock(fd, LOCK_EX) == 0;
     }},
    {"symbolic link to a file of the user's",
     [](const std::string& name, const std::string& aside, Planted&) {
       return symlink(KeptFile(aside).c_str(), name.c_str()) == 0;
     }},
};

void PrintTo(const Planting& planting, std::ostream* out) { *out << planting.what; }
void PrintTo(Runtime runtime, std::ostream* out) { *out << (runtime == Runtime::Set ? "XDG_RUNTIME_DIR" : "TMPDIR"); }

class LockNameTest : public testing::TestWithParam<std::tuple<Runtime, Planting>> {};

TEST_P(LockNameTest, ALaunchStartsOrHandsOffWhateverSitsAtTheLocksName) {
  const auto& [runtime, planting] = GetParam();
  Environment environment;
  const std::string root = FreshFolder();
  std::vector<std::string> names;  // where it is planted
  std::string lock;
  if (runtime == Runtime::Set) {
    const std::string folder = root + "/runtime";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    environment.Set("XDG_RUNTIME_DIR", folder.c_str());
    lock = folder + "/zelvo.socket.lock";
    names = {lock};
  } else {
    // A temporary folder shared with other users, holding the user's own folder.
    const std::string temporary = root + "/tmp";
    ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
    ASSERT_EQ(chmod(temporary.c_str(), 01777), 0);
    const std::string folder = OurFolderName(temporary);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    environment.Set("XDG_RUNTIME_DIR", nullptr);
    environment.Set("TMPDIR", temporary.c_str());
    lock = folder + "/zelvo.socket.lock";
    // Where the lock once was, in the shared folder, too.
    names = {lock, temporary + "/zelvo-" + std::to_string(getuid()) + ".socket.lock"};
  }
  Planted planted;
  for (const std::string& name : names)
    if (!planting.plant(name, root, planted)) GTEST_SKIP() << "this user may not plant " << planting.what;

  // The first launch finds nobody and starts, holding the lock: a plain 0600 file of
  // the user's own at the lock's name, not what was planted.
  fw::SingleInstance first;
  ASSERT_EQ(HandOffWithin(first, {"/a.zlv"}, &planted), HandOffResult::NoneRunning) << planting.what;
  EXPECT_EQ(first.Problem(), "");
  struct stat st {};
  ASSERT_EQ(lstat(lock.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 07777) == 0600) << std::oct << st.st_mode;
  const int probe = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  EXPECT_TRUE(probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) << "the lock is not held";
  if (probe >= 0) close(probe);
  if (std::string(planting.what).find("link") != std::string::npos) {
    EXPECT_TRUE(KeptAsItWas(root + "/kept"));
  }

  // A later launch hands its document over.
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(first.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
  fw::SingleInstance second;
  EXPECT_EQ(HandOffWithin(second, {"/b.zlv"}), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}}));
}

INSTANTIATE_TEST_SUITE_P(, LockNameTest,
                         testing::Combine(testing::Values(Runtime::Set, Runtime::Unset),
                                          testing::ValuesIn(kLockPlantings)),
                         [](const auto& info) {
                           return (std::get<0>(info.param) == Runtime::Set ? "Runtime_" : "Temporary_") +
                                  TestName(std::get<1>(info.param));
                         });

// A runtime folder that is not a folder of the user's own, as a session may set it.
const Planting kRuntimeFolderPlantings[] = {
    {"another user's folder",
     [](const std::string& name, const std::string&, Planted&) {
       return mkdir(name.c_str(), 0700) == 0 && chown(name.c_str(), kAnotherUser, kAnotherUser) == 0;
     }},
    {"folder open to all",
     [](const std::string& name, const std::string&, Planted&) {
       return mkdir(name.c_str(), 0700) == 0 && chmod(name.c_str(), 01777) == 0;
     }},
};

struct Identity {
  ino_t inode;
  uid_t owner;
  mode_t mode;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_ino, st.st_uid, st.st_mode};
}

class RuntimeFolderTest : public testing::TestWithParam<Planting> {};

TEST_P(RuntimeFolderTest, InARuntimeFolderNotTheUsersOwnWhatOthersLeftStaysAndTheLaunchRunsAlone) {
  const Planting& planting = GetParam();
  Environment environment;
  const std::string root = FreshFolder();
  const std::string runtime = root + "/runtime";
  Planted planted;
  if (!planting.plant(runtime, root, planted)) GTEST_SKIP() << "this user may not plant " << planting.what;
  environment.Set("XDG_RUNTIME_DIR", runtime.c_str());
  // Another user's program runs there: its lock file, held, and its socket.
  const std::string socket = runtime + "/zelvo.socket", lock = socket + ".lock";
  const int held = open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  planted.held.push_back(held);
  const int listening = zelvotest::BoundSocket(socket, 4);
  if (held < 0 || fchown(held, kAnotherUser, kAnotherUser) != 0 || flock(held, LOCK_EX) != 0 || listening < 0 ||
      chown(socket.c_str(), kAnotherUser, kAnotherUser) != 0)
    GTEST_SKIP() << "this user may not plant another user's lock and socket";
  planted.held.push_back(listening);
  const auto lockBefore = IdentityOf(lock), socketBefore = IdentityOf(socket);

  // The launch neither hands over to it nor takes its place: it runs alone and says why.
  fw::SingleInstance launch;
  ASSERT_EQ(HandOffWithin(launch, {"/a.zlv"}), HandOffResult::NoneRunning) << planting.what;
  EXPECT_FALSE(launch.Listen([](const std::vector<std::string>&) { ADD_FAILURE() << "heard another launch"; }));
  EXPECT_NE(launch.Problem().find(socket), std::string::npos) << launch.Problem();
  EXPECT_EQ(IdentityOf(lock), lockBefore) << planting.what;
  EXPECT_EQ(IdentityOf(socket), socketBefore) << planting.what;
}

INSTANTIATE_TEST_SUITE_P(, RuntimeFolderTest, testing::ValuesIn(kRuntimeFolderPlantings),
                         [](const auto& info) { return TestName(info.param); });

// A runtime folder open to all, as any user may be given: what sits at the lock's name
// may be anyone's, so it is neither taken away nor used as the lock.
class OpenRuntimeFolderTest : public testing::TestWithParam<Planting> {};

TEST_P(OpenRuntimeFolderTest, WhatSitsAtTheLocksNameStaysTheLaunchSaysWhyAndLaunchesStillMeet) {
  const Planting& planting = GetParam();
  Environment environment;
  const std::string root = FreshFolder();
  const std::string runtime = root + "/runtime", lock = runtime + "/zelvo.socket.lock";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(chmod(runtime.c_str(), 0777), 0);
  environment.Set("XDG_RUNTIME_DIR", runtime.c_str());
  Planted planted;
  if (!planting.plant(lock, root, planted)) GTEST_SKIP() << "this user may not plant " << planting.what;
  const auto before = IdentityOf(lock);

  fw::SingleInstance first;
  ASSERT_EQ(HandOffWithin(first, {"/a.zlv"}, &planted), HandOffResult::NoneRunning);
  EXPECT_NE(first.Problem().find(lock), std::string::npos) << first.Problem();
  EXPECT_EQ(IdentityOf(lock), before);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(first.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
  fw::SingleInstance second;
  EXPECT_EQ(HandOffWithin(second, {"/b.zlv"}, &planted), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}}));
  EXPECT_EQ(IdentityOf(lock), before);
  if (std::string(planting.what).find("link") != std::string::npos) {
    EXPECT_TRUE(KeptAsItWas(root + "/kept"));
  }
}

INSTANTIATE_TEST_SUITE_P(, OpenRuntimeFolderTest, testing::ValuesIn(kLockPlantings),
                         [](const auto& info) { return TestName(info.param); });

const Planting kFolderPlantings[] = {
    {"fifo",
     [](const std::string& name, const std::string&, Planted& planted) {
       planted.fifos.push_back(name);
       return mkfifo(name.c_str(), 0600) == 0;
     }},
    {"file", [](const std::string& name, const std::string& aside, Planted&) {
       return rename(KeptFile(aside).c_str(), name.c_str()) == 0;
     }},
    {"another user's folder",
     [](const std::string& name, const std::string&, Planted&) {
       return mkdir(name.c_str(), 0700) == 0 && chown(name.c_str(), kAnotherUser, kAnotherUser) == 0;
     }},
    {"folder open to all",
     [](const std::string& name, const std::string&, Planted&) {
       return mkdir(name.c_str(), 0700) == 0 && chmod(name.c_str(), 0777) == 0;
     }},
    {"symbolic link to a folder of the user's",
     [](const std::string& name, const std::string& aside, Planted&) {
       const std::string folder = aside + "/elsewhere";
       return mkdir(folder.c_str(), 0700) == 0 && symlink(folder.c_str(), name.c_str()) == 0;
     }},
};


class FolderNameTest : public testing::TestWithParam<Planting> {};

TEST_P(FolderNameTest, WithoutARuntimeFolderALaunchNeverMeetsOthersInAFolderNotItsOwn) {
  const Planting& planting = GetParam();
  Environment environment;
  const std::string root = FreshFolder();
  const std::string temporary = root + "/tmp";
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  ASSERT_EQ(chmod(temporary.c_str(), 01777), 0);
  environment.Set("XDG_RUNTIME_DIR", nullptr);
  environment.Set("TMPDIR", temporary.c_str());
  const std::string name = OurFolderName(temporary);
  Planted planted;
  if (!planting.plant(name, root, planted)) GTEST_SKIP() << "this user may not plant " << planting.what;
  struct stat before {};
  ASSERT_EQ(lstat(name.c_str(), &before), 0);

  // Each launch starts on its own at once and says why; none puts anything in the
  // folder or follows the link, nor takes the place over.
  for (const char* document : {"/a.zlv", "/b.zlv"}) {
    fw::SingleInstance launch;
    ASSERT_EQ(HandOffWithin(launch, {document}, &planted), HandOffResult::NoneRunning) << planting.what;
    EXPECT_FALSE(launch.Listen([](const std::vector<std::string>&) { ADD_FAILURE() << "heard another launch"; }));
    EXPECT_NE(launch.Problem().find(name), std::string::npos) << launch.Problem();
  }
  struct stat after {};
  ASSERT_EQ(lstat(name.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  for (const std::string& folder : {name, root + "/elsewhere"}) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
      EXPECT_TRUE(std::filesystem::is_empty(folder, error)) << folder;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(, FolderNameTest, testing::ValuesIn(kFolderPlantings),
                         [](const auto& info) { return TestName(info.param); });

}  // namespace
