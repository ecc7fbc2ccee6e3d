// One running program per user: a later launch hands its documents over and ends.
#include <gtest/gtest.h>

#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <cstdlib>

#include "platform/FolderItem.h"
#include "platform/SingleInstance.h"
#include "support/UnixSockets.h"

namespace {

std::string SocketPath(const char* name) { return std::string(std::getenv("TMPDIR")) + "/" + name; }

using fw::HandOffResult;

// A later launch hands its documents over from a process of its own; here a thread
// stands for it while this one's event loop serves the running program.
HandOffResult Launch(const std::string& path, std::vector<std::string> documents) {
  auto launch = std::async(std::launch::async, [path, documents] { return fw::SingleInstance(path).HandOff(documents); });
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
        std::string(), std::string("zelvo-open-1\0/a\0", 16),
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

TEST(SingleInstanceTest, ALongListArrivesInPartsOfAThousandAbsoluteNames) {
  const std::string path = SocketPath("long.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));
  std::vector<std::string> documents;
  for (int i = 0; i < 2500; ++i) documents.push_back("/docs/" + std::to_string(i) + ".zlv");
  documents[7] = "relative.zlv";
  ASSERT_EQ(Launch(path, documents), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
  EXPECT_EQ(received[0].size(), 1000u);
  EXPECT_EQ(received[2].size(), 500u);
  EXPECT_EQ(received[0][7], fw::FolderItem("relative.zlv").AbsolutePath());
  EXPECT_EQ(received[2].back(), "/docs/2499.zlv");
}

TEST(SingleInstanceTest, ALongListOfLongNamesArrivesWhole) {
  const std::string path = SocketPath("long-names.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  size_t count = 0;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) {
    received.push_back(d);
    count += d.size();
  }));
  // 600 names of 2,000 bytes: well within what a command line holds, more than the
  // running program reads as one message.
  std::vector<std::string> documents;
  for (int i = 0; i < 600; ++i) {
    std::string name = "/docs/" + std::to_string(i);
    while (name.size() < 2000) name += "/" + std::string(std::min<size_t>(199, 1999 - name.size()), 'x');
    documents.push_back(name);
  }
  std::vector<std::string> unread;
  EXPECT_FALSE(fw::DecodeHandOff(fw::EncodeHandOff(documents), unread));
  ASSERT_EQ(Launch(path, documents), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return count == documents.size(); }, 5000)) << count;
  std::vector<std::string> all;
  for (const auto& part : received) all.insert(all.end(), part.begin(), part.end());
  EXPECT_EQ(all, documents);
}

int ConnectRaw(const std::string& path) { return zelvotest::ConnectTo(path, SOCK_NONBLOCK); }

// Whether the running program has closed its end of the connection.
bool ClosedByServer(int fd) {
  char byte;
  return recv(fd, &byte, 1, 0) == 0;
}

TEST(SingleInstanceTest, SilentPeersAreDroppedAndLaterLaunchesWaitTheirTurn) {
  const std::string path = SocketPath("peers.socket");
  fw::SingleInstance running(path);
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));

  // Eight peers that connect and say nothing, one of them after half a message: only
  // four are heard at once, and each is dropped after a few seconds.
  std::vector<int> silent;
  for (int i = 0; i < 8; ++i) silent.push_back(ConnectRaw(path));
  const std::string message = fw::EncodeHandOff({"/a.zlv"});
  ASSERT_EQ(send(silent[0], message.data(), 5, MSG_NOSIGNAL), 5);
  QTest::qWait(200);
  // A launch meanwhile waits its turn and its documents arrive.
  auto launch = std::async(std::launch::async, [path] { return fw::SingleInstance(path).HandOff({"/b.zlv"}); });
  QTest::qWait(1000);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(std::any_of(silent.begin(), silent.end(), ClosedByServer));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, 14000));
  EXPECT_EQ(launch.get(), HandOffResult::Taken);
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), ClosedByServer));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 1000));
  EXPECT_EQ(received, (std::vector<std::vector<std::string>>{{"/b.zlv"}}));

  // A peer that breaks off after part of a message gives nothing.
  const int broken = ConnectRaw(path);
  ASSERT_EQ(send(broken, message.data(), message.size() - 1, MSG_NOSIGNAL),
            static_cast<ssize_t>(message.size() - 1));
  close(broken);
  // One that leaves without waiting for the answer has told its user nothing opens.
  const int gone = ConnectRaw(path);
  ASSERT_EQ(send(gone, message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
  close(gone);
  QTest::qWait(300);
  EXPECT_EQ(received.size(), 1u);
  for (int fd : silent) close(fd);
}

TEST(SingleInstanceTest, ALaunchWhoseMessageIsNotTakenIsRefused) {
  // A program that listens, reads and closes without a word, as one does whose peer
  // slots stay full.
  const std::string path = SocketPath("mute.socket");
  zelvotest::MuteServer mute(path);
  ASSERT_TRUE(mute.Listening());
  EXPECT_EQ(fw::SingleInstance(path).HandOff({"/c.zlv"}), HandOffResult::Refused);
  mute.Join();
}

}  // namespace
