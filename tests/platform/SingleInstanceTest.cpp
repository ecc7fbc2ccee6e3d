// One running program per user: a later launch hands its documents over and ends.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <linux/sockios.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "platform/FolderItem.h"
#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"
#include "support/UnixSockets.h"

namespace {

std::string SocketPath(const char* name) { return std::string(std::getenv("TMPDIR")) + "/" + name; }

using fw::HandOffResult;

// A later launch hands its documents over from a process of its own; here a thread
// stands for it while this one's event loop serves the running program.
HandOffResult Launch(const std::string& path, std::vector<std::string> documents, std::string startupId = "",
                     uint32_t began = 0) {
  auto launch = std::async(std::launch::async, [path, documents, startupId, began] {
    return fw::SingleInstance(path).HandOff(documents, startupId, began);
  });
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
  return launch.get();
}

TEST(SingleInstanceTest, ALaterLaunchHandsItsDocumentsToTheRunningOne) {
  const std::string path = SocketPath("hand-off.socket");
  fw::SingleInstance running(path);
  EXPECT_EQ(running.HandOff({"/nobody/listens"}), HandOffResult::NoneRunning);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));

  const std::vector<std::string> documents = {"/home/u/売上.zlv", "/tmp/a b\nc.zlv"};
  ASSERT_EQ(Launch(path, documents), HandOffResult::Taken);
  ASSERT_EQ(Launch(path, {}), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
  EXPECT_EQ(received[0], documents);
  EXPECT_TRUE(received[1].empty());
}

// The launcher's start-up id and the launch's time go with the documents, however many
// messages they take: the running program ends the launcher's start-up sequence and
// places the documents by when the user launched them.
TEST(SingleInstanceTest, TheLaunchsStartupIdReachesTheRunningOne) {
  const std::string path = SocketPath("startup-id.socket");
  fw::SingleInstance running(path);
  std::vector<fw::SingleInstance::HandedOver> received;
  ASSERT_TRUE(running.Listen([&](const fw::SingleInstance::HandedOver& launch) { received.push_back(launch); }));
  const std::vector<std::string> many(2500, "/tmp/a.zlv");
  const std::string id = "launcher-42-host-zelvo-0_TIME123456";
  for (const auto& documents : {std::vector<std::string>{"/a.zlv"}, many, std::vector<std::string>{}})
    ASSERT_EQ(Launch(path, documents, id, 4000000000u), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
  for (const auto& launch : received) {
    EXPECT_EQ(launch.startupId, id);
    EXPECT_EQ(launch.launchTime, 4000000000u);
  }
  EXPECT_EQ(received[1].documents, many);
}

TEST(SingleInstanceTest, ALaunchWaitsForTheOneStillStartingAndNeverTakesItsPlace) {
  const std::string path = SocketPath("starting.socket");
  // The first launch found nobody and is still starting: it does not listen yet.
  fw::SingleInstance first(path);
  ASSERT_EQ(first.HandOff({"/a.zlv"}), HandOffResult::NoneRunning);
  auto second = std::async(std::launch::async, [path] { return fw::SingleInstance(path).HandOff({"/b.zlv"}); });
  // Nor does a later one take the socket over while the first starts.
  fw::SingleInstance third(path);
  EXPECT_FALSE(third.Listen([](const std::vector<std::string>&) { ADD_FAILURE() << "a second program heard"; }));
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(first.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return second.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
  EXPECT_EQ(second.get(), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}}));
}

TEST(SingleInstanceTest, ALeftoverSocketIsReplacedAndForeignMessagesReadAsNothing) {
  // A program that died left its socket behind: bound, nobody listening.
  const std::string path = SocketPath("leftover.socket");
  const int fd = zelvotest::BoundSocket(path);
  ASSERT_GE(fd, 0);
  close(fd);
  fw::SingleInstance next(path);
  EXPECT_EQ(next.HandOff({"/a"}), HandOffResult::NoneRunning);
  EXPECT_TRUE(next.Listen([](const std::vector<std::string>&) {}));
  EXPECT_EQ(Launch(path, {"/a"}), HandOffResult::Taken);

  std::vector<std::string> documents;
  EXPECT_TRUE(fw::DecodeHandOff(fw::EncodeHandOff({"/a", "/b c"}), documents));
  EXPECT_EQ(documents, (std::vector<std::string>{"/a", "/b c"}));
  const std::string whole = fw::EncodeHandOff({"/a", "/b"});
  std::vector<std::string> many(1001, "/x.zlv");
  for (const std::string& foreign :
       {std::string("GET / HTTP/1.0\r\n"), std::string("zelvo-open-1"), std::string("other\0/a\0", 9),
        std::string(), std::string("zelvo-open-1\0/a\0", 16), std::string("zelvo-open-2\0001\0/a\0", 18),
        whole.substr(0, whole.size() - 3),                  // the sender died after "/a"
        fw::EncodeHandOff({"/a", "relative.zlv"}),          // read against our folder
        fw::EncodeHandOff({"/a", ""}), fw::EncodeHandOff(many)}) {
    EXPECT_FALSE(fw::DecodeHandOff(foreign, documents)) << foreign.substr(0, 40);
    EXPECT_TRUE(documents.empty());
  }
  many.pop_back();
  EXPECT_TRUE(fw::DecodeHandOff(fw::EncodeHandOff(many), documents));
  EXPECT_EQ(documents.size(), 1000u);
}

TEST(SingleInstanceTest, ALongListArrivesInOneCallOfAbsoluteNames) {
  const std::string path = SocketPath("long.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
  // More names than one message holds.
  std::vector<std::string> documents;
  for (int i = 0; i < 2500; ++i) documents.push_back("/docs/" + std::to_string(i) + ".zlv");
  documents[7] = "relative.zlv";
  ASSERT_EQ(Launch(path, documents), HandOffResult::Taken);
  // Launches arrive in order: once a later one has, the long one has come, only once.
  ASSERT_EQ(Launch(path, {"/later.zlv"}), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 2; }, 5000));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1], (std::vector<std::string>{"/later.zlv"}));
  ASSERT_EQ(received[0].size(), 2500u);
  EXPECT_EQ(received[0][7], fw::FolderItem("relative.zlv").AbsolutePath());
  EXPECT_EQ(received[0].back(), "/docs/2499.zlv");
}

// Names of 2,000 bytes unless told: 600 of them are well within what a command line
// holds, more than the running program reads as one message.
std::vector<std::string> LongNames(size_t count, const std::string& folder = "/docs", size_t length = 2000) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) {
    std::string name = folder + "/" + std::to_string(i);
    while (name.size() < length) name += "/" + std::string(std::min<size_t>(199, length - 1 - name.size()), 'x');
    names.push_back(name);
  }
  return names;
}

TEST(SingleInstanceTest, ALongHandOffIsAnsweredBeforeAnyOfItsDocumentsOpens) {
  const std::string path = SocketPath("long-names.socket");
  fw::SingleInstance running(path);
  const std::vector<std::string> documents = LongNames(600);
  std::vector<std::string> unread;
  ASSERT_FALSE(fw::DecodeHandOff(fw::EncodeHandOff(documents), unread));

  // Opening takes long: the first document waits until the launch has had its answer,
  // holding the event loop as an open does, and every one takes a moment more.
  std::future<HandOffResult> launch;
  std::vector<std::vector<std::string>> received;
  bool answeredFirst = false;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) {
    if (received.empty())
      answeredFirst = launch.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    received.push_back(d);
    std::this_thread::sleep_for(std::chrono::microseconds(500) * d.size());
  }));
  launch = std::async(std::launch::async, [path, documents] { return fw::SingleInstance(path).HandOff(documents); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 60000));
  EXPECT_TRUE(answeredFirst);
  EXPECT_EQ(launch.get(), HandOffResult::Taken);
  // Every document once, in order: a later launch arrives next.
  ASSERT_EQ(Launch(path, {"/later.zlv"}), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 2; }, 5000));
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0], documents);
  EXPECT_EQ(received[1], (std::vector<std::string>{"/later.zlv"}));
}

TEST(SingleInstanceTest, ALaunchTooLongForOneHandOffNamesOnlyWhatWasNotTaken) {
  // A running program that takes the first hand-off and ends before the second.
  const std::string path = SocketPath("one-hand-off.socket");
  zelvotest::OneHandOffServer server(path);
  ASSERT_TRUE(server.Listening());
  const std::vector<std::string> documents = LongNames(fw::kMaxHandOffTotalBytes / 2000 + 300);
  fw::SingleInstance launch(path);
  EXPECT_EQ(launch.HandOff(documents), HandOffResult::Refused);
  std::vector<std::string> handed = server.Join();
  ASSERT_FALSE(handed.empty());
  EXPECT_FALSE(launch.NotHandedOver().empty());
  // What went over and what did not make the launch, each document once.
  handed.insert(handed.end(), launch.NotHandedOver().begin(), launch.NotHandedOver().end());
  EXPECT_EQ(handed, documents);
}

TEST(SingleInstanceTest, AHandOffIsWholeOnlyOnceEveryMessageOfItCame) {
  const std::string first = fw::EncodeHandOff({"/a.zlv", "/b c.zlv"}, 2);
  const std::string second = fw::EncodeHandOff({"/d.zlv"}, 1);
  const std::string last = fw::EncodeHandOff({"/e.zlv"}, 0);
  // A peer that keeps sending full messages, each one less to come, past the bytes a
  // hand-off may have.
  const std::vector<std::string> full(900, "/" + std::string(999, 'x'));
  std::string endless;
  for (size_t following = 9999; endless.size() <= fw::kMaxHandOffTotalBytes; --following)
    endless += fw::EncodeHandOff(full, following);
  // One field of a message that never ends.
  const std::string unending = fw::EncodeHandOff({"/x"}, 0).substr(0, 18) + std::string(fw::kMaxHandOffBytes, 'x');
  using State = fw::HandOffReader::State;
  const struct {
    const char* what;
    std::string bytes;
    State state;
    std::vector<std::string> documents;
  } cases[] = {
      {"whole", first + second + last, State::Whole, {"/a.zlv", "/b c.zlv", "/d.zlv", "/e.zlv"}},
      {"what follows the last is not read", last + first, State::Whole, {"/e.zlv"}},
      {"the last has not come", first + second, State::Reading, {"/a.zlv", "/b c.zlv", "/d.zlv"}},
      {"one left out", first + last, State::Foreign, {}},
      {"one twice", first + second + second, State::Foreign, {}},
      {"a relative name", first + fw::EncodeHandOff({"d.zlv"}, 1) + last, State::Foreign, {}},
      {"not ours", "GET / HTTP/1.0\r\n\r\n" + last, State::Foreign, {}},
      {"past the bytes of a hand-off", endless, State::Foreign, {}},
      {"past the bytes of a message", unending, State::Foreign, {}},
  };
  for (const auto& c : cases) {
    // However the bytes arrive.
    for (const size_t piece : {c.bytes.size(), size_t{1}, size_t{4096}}) {
      if (piece == 1 && c.bytes.size() > 100000) continue;
      fw::HandOffReader reader;
      for (size_t at = 0; at < c.bytes.size() && reader.Current() == State::Reading; at += piece)
        reader.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      EXPECT_EQ(reader.Current(), c.state) << c.what << ", " << piece;
      EXPECT_EQ(reader.Documents(), c.documents) << c.what << ", " << piece;
    }
  }
}

int ConnectRaw(const std::string& path) { return zelvotest::ConnectTo(path, SOCK_NONBLOCK); }

// Whether the running program has closed its end of the connection (of a connection
// whose bytes it had not all read, the system says so as a reset).
bool ClosedByServer(int fd) {
  char byte;
  const ssize_t n = recv(fd, &byte, 1, 0);
  return n == 0 || (n < 0 && errno == ECONNRESET);
}

TEST(SingleInstanceTest, SilentPeersNeverKeepALaunchWaitingAndAreDropped) {
  const std::string path = SocketPath("peers.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));

  // A hundred peers of the same user that connect and say nothing, the first after half
  // a message, and then a launch: it is taken at once, and those past the connections
  // the program holds went as they came. They connect from a thread of their own, as
  // other processes do, each as soon as the program lets it.
  const std::string message = fw::EncodeHandOff({"/a.zlv"});
  auto connecting = std::async(std::launch::async, [&] {
    std::vector<int> fds;
    for (int i = 0; i < 100; ++i) {
      fds.push_back(zelvotest::ConnectTo(path));
      if (i == 0 && send(fds[0], message.data(), 5, MSG_NOSIGNAL) != 5) ADD_FAILURE() << "half a message";
    }
    return fds;
  });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return connecting.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
  const std::vector<int> silent = connecting.get();
  ASSERT_TRUE(std::all_of(silent.begin(), silent.end(), [](int fd) { return fd >= 0; }));
  for (int fd : silent) fcntl(fd, F_SETFL, O_NONBLOCK);
  EXPECT_EQ(Launch(path, {"/b.zlv"}), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}}));
  EXPECT_GE(std::count_if(silent.begin(), silent.end(), ClosedByServer), 30);
  // The others go once they have been silent too long, the one that began too.
  EXPECT_TRUE(QTest::qWaitFor([&] { return std::all_of(silent.begin(), silent.end(), ClosedByServer); }, 30000));

  // A peer that breaks off after part of a message gives nothing.
  const int broken = ConnectRaw(path);
  ASSERT_EQ(send(broken, message.data(), message.size() - 1, MSG_NOSIGNAL),
            static_cast<ssize_t>(message.size() - 1));
  close(broken);
  // One that leaves without waiting for the answer has told its user nothing opens.
  const int gone = ConnectRaw(path);
  ASSERT_EQ(send(gone, message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
  close(gone);
  // A launch after them is the next to arrive.
  EXPECT_EQ(Launch(path, {"/c.zlv"}), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 2; }, 5000));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}, {"/c.zlv"}}));
  for (int fd : silent) close(fd);
}

// Bytes written to a connection that the other end has not read yet.
int Unread(int fd) {
  int pending = 0;
  return ioctl(fd, SIOCOUTQ, &pending) == 0 ? pending : -1;
}

TEST(SingleInstanceTest, AProgramStalledPastAPeersDeadlineTakesWhatCameMeanwhile) {
  // A launch far longer than the socket holds, so that it takes many reads.
  const std::vector<std::string> documents = LongNames(1500);
  std::vector<std::vector<std::string>> handOffs;
  ASSERT_TRUE(fw::SplitHandOff(documents, handOffs));
  ASSERT_EQ(handOffs.size(), 1u);
  std::string bytes;
  for (const std::string& message : handOffs[0]) bytes += message;

  // Its first bytes are read; then the program stalls (stopped, or busy in one long
  // step) past the three seconds a silent peer is kept. The rest comes while it stalls,
  // or only in the first step it takes when it goes on, before it looks at the peer.
  for (const bool inFirstStep : {false, true}) {
    SCOPED_TRACE(inFirstStep ? "the rest comes in the first step after" : "the rest comes during the stall");
    const std::string path = SocketPath(inFirstStep ? "stalled-step.socket" : "stalled.socket");
    fw::SingleInstance running(path);
    std::vector<std::vector<std::string>> received;
    ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
    const int peer = zelvotest::ConnectTo(path);
    ASSERT_GE(peer, 0);
    constexpr size_t kFirst = 1000;
    ASSERT_EQ(send(peer, bytes.data(), kFirst, MSG_NOSIGNAL), static_cast<ssize_t>(kFirst));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Unread(peer) == 0; }, 20000));

    std::promise<void> go;
    std::string answer;
    std::atomic<bool> done = false;
    std::thread sender([&, started = go.get_future()] {
      started.wait();
      if (send(peer, bytes.data() + kFirst, bytes.size() - kFirst, MSG_NOSIGNAL) ==
          static_cast<ssize_t>(bytes.size() - kFirst)) {
        char buffer[64];
        for (ssize_t n; (n = recv(peer, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<size_t>(n));
      }
      done = true;
    });
    const auto since = std::chrono::steady_clock::now();
    auto before = [&since](int ms) { return std::chrono::steady_clock::now() - since < std::chrono::milliseconds(ms); };
    auto restWaits = [&] {
      go.set_value();
      while (Unread(peer) == 0 && before(60000)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    if (inFirstStep) QTimer::singleShot(1, restWaits);
    else restWaits();
    while (before(4000)) std::this_thread::sleep_for(std::chrono::milliseconds(10));

    // Back on the event loop it reads on and takes the launch whole.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done && (answer.empty() || !received.empty()); }, 30000));
    shutdown(peer, SHUT_RDWR);
    sender.join();
    close(peer);
    EXPECT_EQ(answer, std::string(fw::kHandOffTaken, sizeof fw::kHandOffTaken));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], documents);
  }
}

bool Ready(const std::future<HandOffResult>& launch) {
  return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool AnyReady(const std::vector<std::future<HandOffResult>>& launches) {
  return std::any_of(launches.begin(), launches.end(), [](const auto& l) { return Ready(l); });
}

bool AllReady(const std::vector<std::future<HandOffResult>>& launches) {
  return std::all_of(launches.begin(), launches.end(), [](const auto& l) { return Ready(l); });
}

TEST(SingleInstanceTest, LongLaunchesAtOnceAreAllTakenEachDocumentOnce) {
  // More launches than the program reads at once, every one of them sending a long
  // list: on a program idle, and on one that stalls (stopped, or busy in one long step)
  // while they start. Each list spans more than one message and more than the socket
  // holds, yet all of them together are a few megabytes: a launch waits a bounded time
  // for its answer, and a loaded machine under the sanitizers reads tens of megabytes
  // more slowly than that.
  const struct {
    const char* what;
    int launches;
    size_t names;
    bool stalls;
  } cases[] = {{"idle", 12, 1200, false}, {"stalled", 20, 1100, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = SocketPath(c.stalls ? "at-once-stalled.socket" : "at-once.socket");
    fw::SingleInstance running(path);
    std::vector<std::vector<std::string>> received;
    ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
    std::vector<std::vector<std::string>> lists;
    for (int i = 0; i < c.launches; ++i) lists.push_back(LongNames(c.names, "/docs" + std::to_string(i), 400));
    std::vector<std::future<HandOffResult>> launches;
    for (const auto& list : lists)
      launches.push_back(
          std::async(std::launch::async, [&path, &list] { return fw::SingleInstance(path).HandOff(list); }));
    if (c.stalls) std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return AllReady(launches); }, 60000));
    for (auto& launch : launches) EXPECT_EQ(launch.get(), HandOffResult::Taken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= lists.size(); }, 5000));
    std::sort(received.begin(), received.end());
    std::sort(lists.begin(), lists.end());
    EXPECT_TRUE(received == lists) << received.size() << " lists received";
  }
}

TEST(SingleInstanceTest, ASenderThatTricklesIsHeardToItsEndYetHoldsNoOtherLaunchsDocumentsBack) {
  const std::string path = SocketPath("trickle.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  bool stepRan = false, endlessHeldWhenStepRan = false;
  int endlessFd = -1;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) {
    received.push_back(d);
    // As the program opens a document it was handed: once no launch is midway.
    if (d == std::vector<std::string>{"/b.zlv"})
      running.AfterLaunchesRead([&] {
        stepRan = true;
        char byte;
        endlessHeldWhenStepRan = recv(endlessFd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
      });
  }));

  // Two processes of the user trickle their bytes: one a whole hand-off, a byte every
  // quarter of a second, never silent for long; the other a message that never ends, a
  // byte a second.
  const std::string slow = fw::EncodeHandOff({"/" + std::string(40, 't') + ".zlv"});
  const std::string head = fw::EncodeHandOff({"/x"}).substr(0, 18);  // up to the path's "/"
  const int slowFd = zelvotest::ConnectTo(path);
  endlessFd = zelvotest::ConnectTo(path);
  ASSERT_GE(slowFd, 0);
  ASSERT_GE(endlessFd, 0);
  std::atomic<bool> stop = false, slowDone = false, endlessDropped = false;
  std::string slowAnswer;
  std::thread slowSender([&] {
    bool sent = true;
    for (size_t i = 0; i < slow.size() && sent && !stop; ++i) {
      sent = send(slowFd, slow.data() + i, 1, MSG_NOSIGNAL) == 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    char buffer[64];
    for (ssize_t n; sent && (n = recv(slowFd, buffer, sizeof buffer, 0)) > 0;)
      slowAnswer.append(buffer, static_cast<size_t>(n));
    slowDone = true;
  });
  std::thread endlessSender([&] {
    using std::chrono::steady_clock;
    bool sent = send(endlessFd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size());
    for (auto next = steady_clock::now(); sent && !stop; sent = send(endlessFd, "x", 1, MSG_NOSIGNAL) == 1) {
      next += std::chrono::seconds(1);
      while (!stop && steady_clock::now() < next) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    endlessDropped = !stop;
  });
  struct Senders {
    std::function<void()> end;
    ~Senders() { end(); }
  } senders{[&] {
    stop = true;
    shutdown(slowFd, SHUT_RDWR);
    slowSender.join();
    endlessSender.join();
    close(slowFd);
    close(endlessFd);
  }};

  // A launch meanwhile is taken, and what it handed over opens while both still trickle.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Unread(slowFd) == 0 && Unread(endlessFd) == 0; }, 20000));
  EXPECT_EQ(Launch(path, {"/b.zlv"}), HandOffResult::Taken);
  EXPECT_TRUE(QTest::qWaitFor([&] { return stepRan; }, 60000));
  EXPECT_TRUE(endlessHeldWhenStepRan) << "the step waited until the endless sender was dropped";

  // The slow one is taken whole at its end; the endless one is dropped once no sender
  // would still wait for its answer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return slowDone.load(); }, 60000));
  EXPECT_EQ(slowAnswer, std::string(fw::kHandOffTaken, sizeof fw::kHandOffTaken));
  (void)QTest::qWaitFor([&] { return received.size() == 2; }, 5000);
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}, {"/" + std::string(40, 't') + ".zlv"}}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return endlessDropped.load(); }, 90000));
}

TEST(SingleInstanceTest, ALaunchIsReadWithinSecondsHoweverManySendersTrickle) {
  const std::string path = SocketPath("tricklers.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));

  // As many processes of the user as the program holds connections each trickle a
  // whole hand-off, a byte at a time over some eight seconds, never silent for long.
  // They connect from a thread of their own, as other processes do, each as soon as the
  // program lets it.
  constexpr int kTricklers = 64;
  std::vector<std::vector<std::string>> trickled;
  std::vector<std::string> messages;
  for (int i = 0; i < kTricklers; ++i) {
    trickled.push_back({"/trickled/" + std::to_string(100 + i) + ".zlv"});
    messages.push_back(fw::EncodeHandOff(trickled.back()));
  }
  auto connecting = std::async(std::launch::async, [&] {
    std::vector<int> fds;
    for (int i = 0; i < kTricklers; ++i) fds.push_back(zelvotest::ConnectTo(path));
    return fds;
  });
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return connecting.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 20000));
  const std::vector<int> fds = connecting.get();
  ASSERT_TRUE(std::all_of(fds.begin(), fds.end(), [](int fd) { return fd >= 0; }));
  const size_t length = messages[0].size();
  const auto interval = std::chrono::milliseconds(8000) / length;
  std::atomic<size_t> sent = 0;  // bytes each has sent
  std::atomic<bool> stop = false, answered = false;
  std::vector<std::string> answers(kTricklers);
  std::thread tricklers([&] {
    for (size_t at = 0; at < length && !stop; ++at) {
      for (int i = 0; i < kTricklers; ++i) (void)!send(fds[i], messages[i].data() + at, 1, MSG_NOSIGNAL);
      sent = at + 1;
      std::this_thread::sleep_for(interval);
    }
    const timeval wait{60, 0};
    for (int i = 0; i < kTricklers && !stop; ++i) {
      setsockopt(fds[i], SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      char buffer[64];
      for (ssize_t n; (n = recv(fds[i], buffer, sizeof buffer, 0)) > 0;) answers[i].append(buffer, static_cast<size_t>(n));
    }
    answered = true;
  });
  struct Senders {
    std::function<void()> end;
    ~Senders() { end(); }
  } senders{[&] {
    stop = true;
    for (int fd : fds) shutdown(fd, SHUT_RDWR);
    tricklers.join();
    for (int fd : fds) close(fd);
  }};

  // Once they are well under way a launch is made: it is taken, and its document handed
  // over, while they all still trickle. It comes in over the bound of connections, in
  // place of one of them.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sent >= length / 4; }, 20000));
  auto launch = std::async(std::launch::async, [path] { return fw::SingleInstance(path).HandOff({"/b.zlv"}); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(launch) && !received.empty(); }, 20000));
  EXPECT_LT(sent, length) << "the launch was read only once the others had sent everything";
  EXPECT_EQ(launch.get(), HandOffResult::Taken);
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}}));

  // Each of the others is taken whole at its end, once; the one let go was told nothing
  // and gave nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= trickled.size(); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, 60000));
  std::vector<std::vector<std::string>> taken;
  for (int i = 0; i < kTricklers; ++i)
    if (answers[i] == std::string(fw::kHandOffTaken, sizeof fw::kHandOffTaken)) taken.push_back(trickled[i]);
    else EXPECT_EQ(answers[i], "") << i;
  EXPECT_EQ(taken.size(), trickled.size() - 1);
  std::erase(received, std::vector<std::string>{"/b.zlv"});
  std::sort(received.begin(), received.end());
  EXPECT_EQ(received, taken);
}

TEST(SingleInstanceTest, AStepWaitsWhileAHandOffIsMidwayAndRunsOnceItIsWhole) {
  const std::string path = SocketPath("midway.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
  const int peer = zelvotest::ConnectTo(path);
  ASSERT_GE(peer, 0);
  const std::string message = fw::EncodeHandOff({"/a.zlv"});
  const size_t half = message.size() / 2;
  ASSERT_EQ(send(peer, message.data(), half, MSG_NOSIGNAL), static_cast<ssize_t>(half));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Unread(peer) == 0; }, 20000));

  // A step (an open) queued while half the hand-off has come runs only once the sender
  // has had its answer.
  bool ran = false, answeredFirst = false;
  running.AfterLaunchesRead([&] {
    ran = true;
    char answer[sizeof fw::kHandOffTaken];
    answeredFirst = recv(peer, answer, sizeof answer, MSG_PEEK | MSG_DONTWAIT) == sizeof answer;
  });
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  EXPECT_FALSE(ran) << "the step ran while the hand-off was midway";
  ASSERT_EQ(send(peer, message.data() + half, message.size() - half, MSG_NOSIGNAL),
            static_cast<ssize_t>(message.size() - half));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran && !received.empty(); }, 20000));
  EXPECT_TRUE(answeredFirst);
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/a.zlv"}}));
  close(peer);
}

TEST(SingleInstanceTest, ALaunchMadeWhileTheProgramQuitsOpensWhetherTheQuitIsCancelledOrNot) {
  const std::string path = SocketPath("quitting.socket");
  std::optional<fw::SingleInstance> running(path);
  ASSERT_EQ(running->HandOff({}), HandOffResult::NoneRunning);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running->Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
  bool quitting = false;
  int asked = 0;
  running->AnswerLaterWhile([&] {
    ++asked;
    return quitting;
  });

  // A launch while the quit's question is up is not answered "taken", and asks again
  // until the quit is cancelled: then it is taken, once.
  quitting = true;
  fw::SingleInstance cancelled(path);
  auto launch = std::async(std::launch::async, [&] { return cancelled.HandOff({"/a.zlv"}); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= 2; }, 20000));
  EXPECT_FALSE(Ready(launch));
  EXPECT_TRUE(received.empty());
  quitting = false;
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(launch); }, 20000));
  EXPECT_EQ(launch.get(), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/a.zlv"}}));

  // A quit that goes through: a launch asked again meanwhile and those made once the
  // program stopped listening wait for it to end, and one that was midway is let go
  // without a word; then one of them becomes the program and the others hand their
  // documents to it.
  quitting = true;
  asked = 0;
  const std::vector<std::string> documents = {"/b.zlv", "/c.zlv", "/d.zlv"};
  std::vector<std::unique_ptr<fw::SingleInstance>> next;
  std::vector<std::future<HandOffResult>> launches;
  auto start = [&](const std::string& document) {
    fw::SingleInstance* launch = next.emplace_back(std::make_unique<fw::SingleInstance>(path)).get();
    launches.push_back(std::async(std::launch::async, [launch, document] { return launch->HandOff({document}); }));
  };
  start(documents[0]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return asked >= 1; }, 20000));
  const int midway = zelvotest::ConnectTo(path);
  ASSERT_GE(midway, 0);
  const std::string message = fw::EncodeHandOff({"/midway.zlv"});
  ASSERT_EQ(send(midway, message.data(), 5, MSG_NOSIGNAL), 5);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Unread(midway) == 0; }, 20000));
  running->StopListening();
  char answer[64];
  EXPECT_EQ(recv(midway, answer, sizeof answer, MSG_DONTWAIT), 0) << "answered, or left waiting";
  close(midway);
  start(documents[1]);
  start(documents[2]);
  // The program closes its windows, and ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(AnyReady(launches));
  running.reset();

  ASSERT_TRUE(QTest::qWaitFor([&] { return AnyReady(launches); }, 30000));
  size_t program = 0;
  while (!Ready(launches[program])) ++program;
  ASSERT_EQ(launches[program].get(), HandOffResult::NoneRunning);
  std::vector<std::vector<std::string>> atNext = {{documents[program]}};
  ASSERT_TRUE(next[program]->Listen([&](const std::vector<std::string>& d) { atNext.push_back(d); }));
  for (size_t i = 0; i < launches.size(); ++i) {
    if (i == program) continue;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(launches[i]); }, 30000));
    EXPECT_EQ(launches[i].get(), HandOffResult::Taken) << documents[i];
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return atNext.size() == documents.size(); }, 5000));
  std::sort(atNext.begin(), atNext.end());
  EXPECT_EQ(atNext, (std::vector<std::vector<std::string>>{{"/b.zlv"}, {"/c.zlv"}, {"/d.zlv"}}));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/a.zlv"}}));
}

TEST(SingleInstanceTest, ALaunchLetGoUnansweredByAProgramThatIsEndingRunsOnceItHasEnded) {
  const std::string path = SocketPath("ending.socket");
  zelvotest::EndingServer ending(path);
  ASSERT_TRUE(ending.Listening());
  fw::SingleInstance launch(path);
  auto done = std::async(std::launch::async, [&] { return launch.HandOff({"/a.zlv"}); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ending.Stopped(); }, 20000));
  ending.End();
  EXPECT_EQ(done.get(), HandOffResult::NoneRunning);
}

TEST(SingleInstanceTest, ALaunchWhoseMessageIsNotTakenIsRefused) {
  // A program that listens, reads and closes without a word, as one does that drops
  // the launch.
  const std::string path = SocketPath("mute.socket");
  zelvotest::MuteServer mute(path);
  ASSERT_TRUE(mute.Listening());
  EXPECT_EQ(fw::SingleInstance(path).HandOff({"/c.zlv"}), HandOffResult::Refused);
  mute.Join();
}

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
