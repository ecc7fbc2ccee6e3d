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
#include <optional>
#include <ostream>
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

// A running program of another build, as a launch meets it: it holds the lock and takes
// a hand-off of one message in a form it reads, with the start-up id where the form has
// one. Any other form it drops without a word once it has read the first three fields,
// or, a later build that no longer reads the current form, says to send an older one;
// a message of the current form with an id longer than it reads, it drops once the
// message is whole.
class OtherBuild {
 public:
  struct Reads {
    bool previous;                     // "zelvo-open-3": magic, counts, documents
    std::optional<size_t> currentIds;  // "zelvo-open-4", its id at most this long
    bool saysOlder;                    // to a form it does not read
  };
  struct Taken {
    std::vector<std::string> documents;
    std::string startupId;
    bool operator==(const Taken&) const = default;
    friend void PrintTo(const Taken& taken, std::ostream* out) {
      *out << taken.documents.size() << " documents, an id of " << taken.startupId.size() << " bytes";
    }
  };

  OtherBuild(const std::string& path, Reads reads) : reads_(reads), lock_(path) {
    std::string problem;
    running_ = lock_.Take(problem) == fw::LaunchLock::State::Held &&
               server_.listen(QString::fromStdString(path));
    QObject::connect(&server_, &QLocalServer::newConnection, [this] {
      while (QLocalSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
  }
  bool Running() const { return running_; }
  const std::vector<Taken>& TakenSoFar() const { return taken_; }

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
      const bool current = fields[0] == "zelvo-open-4" && reads_.currentIds;
      if (!current && !(fields[0] == "zelvo-open-3" && reads_.previous)) {
        if (reads_.saysOlder) Answer(socket, kOlder);
        else socket->abort();
        return;
      }
      const size_t head = current ? 5 : 3;
      const size_t count = std::stoul(fields[1]);
      if (fields.size() < head + count) return;
      const std::string id = current ? fields[3] : "";
      if (id.size() > reads_.currentIds.value_or(0)) {
        socket->abort();
        return;
      }
      taken_.push_back({{fields.begin() + static_cast<std::ptrdiff_t>(head),
                         fields.begin() + static_cast<std::ptrdiff_t>(head + count)},
                        id});
      Answer(socket, kTaken);
    });
  }

  static void Answer(QLocalSocket* socket, const std::string& answer) {
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    socket->flush();
    socket->disconnectFromServer();
  }

  Reads reads_;
  fw::LaunchLock lock_;
  QLocalServer server_;
  bool running_ = false;
  std::vector<Taken> taken_;
};

// After an upgrade a program of an earlier build still runs: a launch of this build
// hands its documents to it at once, in the form it reads, with the start-up id where
// that build reads it; so it does to a later build that no longer reads this build's
// form and says so. Where the id did not go over, the launch knows it must end its
// start-up sequence itself.
TEST(SingleInstanceTest, ALaunchHandsItsDocumentsToAProgramOfAnotherBuildAtOnce) {
  const std::string longId = std::string(201 - 6, 'y') + "_TIME5";
  const std::string longestId = std::string(4096 - 6, 'z') + "_TIME5";
  const std::string ids[] = {"", "launcher-7_TIME99", longId, longestId};
  const struct {
    const char* what;
    OtherBuild::Reads reads;
  } builds[] = {
      {"the build before, of the previous form alone", {true, std::nullopt, false}},
      {"the first build of the current form, which reads it alone", {false, 200, false}},
      {"a build of either form", {true, 200, false}},
      {"a later build, of the previous form alone", {true, std::nullopt, true}},
  };
  int run = 0;
  for (const auto& build : builds) {
    for (const std::string& id : ids) {
      SCOPED_TRACE(std::string(build.what) + ", an id of " + std::to_string(id.size()) + " bytes");
      const std::string path = SocketPath(("other-build-" + std::to_string(++run) + ".socket").c_str());
      OtherBuild running(path, build.reads);
      ASSERT_TRUE(running.Running());
      const std::vector<std::string> documents = {"/home/u/売上.zlv", "/tmp/a b.zlv"};
      const std::string carried = id.size() <= build.reads.currentIds.value_or(0) ? id : "";
      const auto since = std::chrono::steady_clock::now();
      bool carriedAsSaid = false;
      EXPECT_EQ(Launch(path, documents, id, 99, &carriedAsSaid), HandOffResult::Taken);
      EXPECT_LT(std::chrono::steady_clock::now() - since, kAcrossBuilds) << "the launch waited for the program";
      EXPECT_EQ(running.TakenSoFar(), (std::vector<OtherBuild::Taken>{{documents, carried}}));
      EXPECT_EQ(carriedAsSaid, !carried.empty());
    }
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
