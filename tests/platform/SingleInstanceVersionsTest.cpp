// Launches across an upgrade: the program of one build runs while a launch of another
// hands its documents over. The wire bytes are written out here as each build sends and
// answers them, since the build on the other end cannot change.
#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/LaunchLock.h"
#include "platform/SingleInstance.h"
#include "platform/SingleInstanceFixture.h"
#include "support/UnixSockets.h"

namespace {

using namespace zelvotest::singleinstance;
using namespace std::string_literals;

// What a launch across builds may take: far more than the moment it takes on a loaded
// machine, far less than the twenty seconds a launch waits for a program it takes to be
// starting or ending.
constexpr auto kAcrossBuilds = std::chrono::seconds(10);

const std::string kTaken = "zelvo-taken\0"s;
const std::string kOlder = "zelvo-older\0"s;

// A hand-off message as the build before writes it: its magic, the count of its
// documents and of the messages that follow, then the documents, each field ended by
// NUL; no start-up id, no time.
std::string PreviousForm(const std::vector<std::string>& documents, size_t following = 0) {
  std::string message = "zelvo-open-3\0"s + std::to_string(documents.size()) + '\0' + std::to_string(following) + '\0';
  for (const std::string& d : documents) message += d + '\0';
  return message;
}

// A running program of another build, as a launch meets it: it holds the lock, takes a
// hand-off of one message in the previous form, and answers any other form one of two
// ways. The build before drops it without a word once it has read the first three
// fields; a later build that no longer reads the current form says to send an older one.
class OtherBuild {
 public:
  enum class OnCurrentForm { Drops, SaysOlder };

  OtherBuild(const std::string& path, OnCurrentForm onCurrent) : onCurrent_(onCurrent), lock_(path) {
    std::string problem;
    running_ = lock_.Take(problem) == fw::LaunchLock::State::Held &&
               server_.listen(QString::fromStdString(path));
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
  }
  bool Running() const { return running_; }
  const std::vector<std::vector<std::string>>& Taken() const { return taken_; }

 private:
  void Serve(QLocalSocket* socket) {
    auto bytes = std::make_shared<std::string>();
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, bytes] {
      const QByteArray more = socket->readAll();
      bytes->append(more.constData(), static_cast<size_t>(more.size()));
      std::vector<std::string> fields;
      for (size_t start = 0, end; (end = bytes->find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(bytes->substr(start, end - start));
      if (fields.size() < 3) return;
      if (fields[0] != "zelvo-open-3") {
        if (onCurrent_ == OnCurrentForm::SaysOlder) Answer(socket, kOlder);
        else socket->abort();
        return;
      }
      const size_t count = std::stoul(fields[1]);
      if (fields.size() < 3 + count) return;
      taken_.emplace_back(fields.begin() + 3, fields.begin() + 3 + static_cast<std::ptrdiff_t>(count));
      Answer(socket, kTaken);
    });
  }

  static void Answer(QLocalSocket* socket, const std::string& answer) {
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    socket->flush();
    socket->disconnectFromServer();
  }

  OnCurrentForm onCurrent_;
  fw::LaunchLock lock_;
  QLocalServer server_;
  bool running_ = false;
  std::vector<std::vector<std::string>> taken_;
};

// After an upgrade the program of the build before still runs: a launch of this build
// hands its documents to it at once, in the form it reads. So it does to a later build
// that no longer reads this build's form and says so.
TEST(SingleInstanceTest, ALaunchHandsItsDocumentsToAProgramOfAnotherBuildAtOnce) {
  const struct {
    const char* what;
    OtherBuild::OnCurrentForm onCurrent;
  } cases[] = {{"the build before", OtherBuild::OnCurrentForm::Drops},
               {"a later build", OtherBuild::OnCurrentForm::SaysOlder}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool before = c.onCurrent == OtherBuild::OnCurrentForm::Drops;
    const std::string path = SocketPath(before ? "build-before.socket" : "later-build.socket");
    OtherBuild running(path, c.onCurrent);
    ASSERT_TRUE(running.Running());
    const std::vector<std::string> documents = {"/home/u/売上.zlv", "/tmp/a b.zlv"};
    const auto since = std::chrono::steady_clock::now();
    EXPECT_EQ(Launch(path, documents, "launcher-7_TIME99", 99), HandOffResult::Taken);
    EXPECT_LT(std::chrono::steady_clock::now() - since, kAcrossBuilds) << "the launch waited for the program";
    EXPECT_EQ(running.Taken(), (std::vector<std::vector<std::string>>{documents}));
  }
}

// The bytes a peer sends and what it is answered, read to the answer's end or the
// connection's; a program that never answers fails the test instead of holding it.
std::string Exchange(const std::string& path, const std::string& bytes) {
  const int fd = zelvotest::ConnectTo(path);
  if (fd < 0) return "(no connection)";
  const timeval hang{30, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &hang, sizeof hang);
  std::string answer;
  if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
    char buffer[64];
    for (ssize_t n; answer.size() < kTaken.size() && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;)
      answer.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return answer;
}

// The program of this build is running when a launch of the build before comes: its
// documents are taken as a launch without start-up id or time. A launch of a later
// build is told at once to send an older form, and nothing of it opens.
TEST(SingleInstanceTest, TheProgramTakesALaunchOfTheBuildBeforeAndTellsALaterOneToSendAnOlderForm) {
  const std::string path = SocketPath("across.socket");
  fw::SingleInstance running(path);
  std::vector<fw::SingleInstance::HandedOver> received;
  ASSERT_TRUE(running.Listen([&](const fw::SingleInstance::HandedOver& launch) { received.push_back(launch); }));
  const struct {
    const char* what;
    std::string bytes;
    std::string answer;
    std::vector<std::string> documents;  // delivered, when answered taken
  } cases[] = {
      {"the build before", PreviousForm({"/a.zlv", "/b c.zlv"}), kTaken, {"/a.zlv", "/b c.zlv"}},
      {"the build before, in two messages", PreviousForm({"/d.zlv"}, 1) + PreviousForm({"/e.zlv"}), kTaken,
       {"/d.zlv", "/e.zlv"}},
      {"the build before, naming nothing", PreviousForm({}), kTaken, {}},
      {"a later build", "zelvo-open-5\0"s "1\0" "0\0" "id\0" "7\0" "more\0" "/f.zlv\0"s, kOlder, {}},
      {"a later build, its first field alone", "zelvo-open-12\0"s, kOlder, {}},
  };
  size_t taken = 0;
  for (const auto& c : cases) {
    std::string answer;
    std::atomic<bool> done{false};
    std::thread peer([&] {
      answer = Exchange(path, c.bytes);
      done = true;
    });
    const bool answered = QTest::qWaitFor([&] { return done.load(); }, 60000);
    peer.join();
    ASSERT_TRUE(answered) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
    if (answer != kTaken) continue;
    ++taken;
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == taken; }, 5000)) << c.what;
    EXPECT_EQ(received.back().documents, c.documents) << c.what;
    EXPECT_EQ(received.back().startupId, "") << c.what;
    EXPECT_EQ(received.back().launchTime, 0u) << c.what;
  }
  // A launch of this build comes next, and nothing of the later builds came.
  ASSERT_EQ(Launch(path, {"/g.zlv"}), HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == taken + 1; }, 5000));
  EXPECT_EQ(received.back().documents, std::vector<std::string>{"/g.zlv"});
}

}  // namespace
