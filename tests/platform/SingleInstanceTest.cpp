// One running program per user: a later launch hands its documents over and ends.
#include <gtest/gtest.h>

#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/SingleInstance.h"

namespace {

std::string SocketPath(const char* name) { return std::string(std::getenv("TMPDIR")) + "/" + name; }

TEST(SingleInstanceTest, ALaterLaunchHandsItsDocumentsToTheRunningOne) {
  const std::string path = SocketPath("hand-off.socket");
  fw::SingleInstance running(path);
  EXPECT_FALSE(running.HandOff({"/nobody/listens"}));
  std::vector<std::vector<std::string>> received;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& d) { received.push_back(d); }));

  const std::vector<std::string> documents = {"/home/u/売上.zlv", "/tmp/a b\nc.zlv"};
  fw::SingleInstance second(path);
  ASSERT_TRUE(second.HandOff(documents));
  ASSERT_TRUE(fw::SingleInstance(path).HandOff({}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 5000));
  EXPECT_EQ(received[0], documents);
  EXPECT_TRUE(received[1].empty());
}

TEST(SingleInstanceTest, ALeftoverSocketIsReplacedAndForeignMessagesReadAsNothing) {
  // A program that died left its socket behind: bound, nobody listening.
  const std::string path = SocketPath("leftover.socket");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
  fw::SingleInstance next(path);
  EXPECT_FALSE(next.HandOff({"/a"}));
  EXPECT_TRUE(next.Listen([](const std::vector<std::string>&) {}));
  EXPECT_TRUE(fw::SingleInstance(path).HandOff({"/a"}));

  std::vector<std::string> documents;
  EXPECT_TRUE(fw::DecodeHandOff(fw::EncodeHandOff({"/a", ""}), documents));
  EXPECT_EQ(documents, (std::vector<std::string>{"/a", ""}));
  for (const std::string& foreign : {std::string("GET / HTTP/1.0\r\n"), std::string("zelvo-open-1"),
                                     std::string("other\0/a\0", 9), std::string()}) {
    EXPECT_FALSE(fw::DecodeHandOff(foreign, documents));
    EXPECT_TRUE(documents.empty());
  }
}

}  // namespace
