// One running program per user: a later launch hands its documents over and ends; one
// still starting, quitting or ending is waited for, and one that drops a launch refuses it.
#include <gtest/gtest.h>

#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "platform/FolderItem.h"
#include "platform/HandOffMessage.h"
#include "platform/Launch.h"
#include "platform/SingleInstance.h"
#include "platform/SingleInstanceFixture.h"
#include "support/UnixSockets.h"

namespace {

using namespace zelvotest::singleinstance;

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

// The longest start-up id a launch keeps goes to the running program whole, which ends
// the sequence once the launch's window is on screen. One byte more no launch keeps; one
// handed over anyway goes without it, and the launch knows it must end it itself.
TEST(SingleInstanceTest, TheLongestStartupIdALaunchKeepsGoesOverWhole) {
  const std::string path = SocketPath("longest-id.socket");
  fw::SingleInstance running(path);
  std::vector<fw::SingleInstance::HandedOver> received;
  ASSERT_TRUE(running.Listen([&](const fw::SingleInstance::HandedOver& launch) { received.push_back(launch); }));
  // Characters of several bytes and spaces, as a launcher may write them.
  std::string longest;
  while (longest.size() + 7 <= 4090) longest += "資料 ";
  longest += std::string(4090 - longest.size(), 'x') + "_TIME5";
  ASSERT_EQ(longest.size(), 4096u);
  const std::string tooLong = longest.substr(0, 4090) + "y_TIME5";
  const struct {
    const char* what;
    std::string id;
    bool kept;
  } cases[] = {{"the longest kept", longest, true}, {"one byte longer", tooLong, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(fw::Launch(c.id).StartupId(), c.kept ? c.id : "") << c.what;
    bool carried = !c.kept;
    ASSERT_EQ(Launch(path, {"/a.zlv"}, c.id, 7, &carried), HandOffResult::Taken) << c.what;
    EXPECT_EQ(carried, c.kept) << c.what;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 5000)) << c.what;
    EXPECT_EQ(received.back().startupId, c.kept ? c.id : "") << c.what;
    EXPECT_EQ(received.back().launchTime, 7u) << c.what;
    received.clear();
  }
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

// A program that answers "later" for longer than a quit takes is stuck in it: the launch
// asks again until the bound has passed, then gives up and names what did not go over;
// a long launch whose first hand-off was taken names only the rest.
TEST(SingleInstanceTest, ALaunchPutOffForLongerThanAQuitTakesIsRefused) {
  const std::string path = SocketPath("put-off.socket");
  fw::SingleInstance running(path);
  std::vector<std::string> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) {
    received.insert(received.end(), d.begin(), d.end());
  }));
  int whole = 0, takenFirst = 0;
  bool stuck = true;
  running.AnswerLaterWhile([&] { return ++whole > takenFirst && stuck; });
  constexpr auto kBound = std::chrono::milliseconds(1500);
  const struct {
    const char* what;
    std::vector<std::string> documents;
    int takenFirst;  // the hand-offs taken before the quit began
  } cases[] = {{"a launch of one hand-off", {"/a.zlv", "/b.zlv"}, 0},
               {"the rest of a launch too long for one", LongNames(fw::kMaxHandOffTotalBytes / 2000 + 300), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    whole = 0;
    takenFirst = c.takenFirst;
    received.clear();
    fw::SingleInstance launch(path);
    launch.WaitOnAQuitAtMost(kBound);
    const auto since = std::chrono::steady_clock::now();
    auto handed = std::async(std::launch::async, [&] { return launch.HandOff(c.documents); });
    const bool ended = QTest::qWaitFor([&] { return Ready(handed); }, 30000);
    const auto waited = std::chrono::steady_clock::now() - since;
    // A launch that would ask for ever is taken, so that the test ends.
    stuck = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(handed); }, 20000));
    stuck = true;
    ASSERT_TRUE(ended) << "the launch was still asking after 30 seconds";
    EXPECT_EQ(handed.get(), HandOffResult::Refused);
    EXPECT_GE(waited, kBound) << "the launch gave up before the bound";
    EXPECT_LT(waited, kBound + std::chrono::seconds(10)) << "the launch asked again past the bound";
    EXPECT_GT(whole, c.takenFirst + 1) << "the launch never asked again";
    // What went over and what the launch names make the launch, each document once.
    std::vector<std::string> all = received;
    all.insert(all.end(), launch.NotHandedOver().begin(), launch.NotHandedOver().end());
    EXPECT_EQ(all, c.documents);
    EXPECT_EQ(received.empty(), c.takenFirst == 0);
  }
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

}  // namespace
