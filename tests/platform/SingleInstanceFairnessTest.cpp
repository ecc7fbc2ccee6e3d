// The running program is fair to every sender: silent, slow, trickling or endless peers
// and a program that stalls keep no launch waiting long, and every launch is read whole.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"
#include "platform/SingleInstanceFixture.h"
#include "support/UnixSockets.h"

namespace {

using namespace zelvotest::singleinstance;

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

}  // namespace
