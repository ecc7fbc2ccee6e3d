// Launches while the program runs: their documents open however busy the running
// program is, and a launch whose documents were not taken says so. Launches at the same
// moment make one program.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <thread>

#include "app/ShellFixture.h"
#include "app/Startup.h"
#include "platform/BinaryStream.h"
#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"
#include "support/UnixSockets.h"
#include "util/Globals.h"

namespace {

using fw::HandOffResult;
using zelvotest::Dialogs;

class HandOffTest : public zelvotest::ShellTest {
 protected:
  // Copies of a document made and saved as a user does, under the names given.
  std::vector<std::string> MadeDocuments(const std::vector<std::string>& names) {
    const std::string made = Folder() + "/made.zlv";
    app->ChooseMenuItem("FileNew");
    Doc(0).wChanged(true);
    Dialogs().ExpectMessage(2);  // 保存する
    Dialogs().ExpectFile("SaveDialog", made);
    app->ChooseMenuItem("FileClose");
    auto stream = fw::BinaryStream::Open(fw::FolderItem(made));
    EXPECT_TRUE(stream);
    const std::string bytes = stream ? stream->Read(fw::FolderItem(made).Length()) : "";
    std::vector<std::string> copies;
    for (const std::string& name : names) copies.push_back(WriteFile(name, bytes));
    return copies;
  }
};

// Another launch of the program, in a thread standing for its process.
std::future<HandOffResult> Launch(const std::string& socket, const std::vector<std::string>& documents) {
  return std::async(std::launch::async, [socket, documents] { return fw::SingleInstance(socket).HandOff(documents); });
}

bool Ready(const std::future<HandOffResult>& launch) {
  return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Whether a document window shows the document.
bool IsOpen(const std::string& path) {
  return std::any_of(gIwinS.begin(), gIwinS.end(),
                     [&](const auto& w) { return w && !w->IsClosed() && w->pIdxPath == path; });
}

// The documents with a window, in the order their windows opened.
std::vector<std::string> OpenDocuments() {
  std::vector<std::string> open;
  for (const auto& w : gIwinS)
    if (w && !w->IsClosed()) open.push_back(w->pIdxPath);
  return open;
}

TEST_F(HandOffTest, ALaunchMadeWhileAnOpenWaitsOnItsDialogIsAnsweredAndOpensAfterIt) {
  const std::vector<std::string> good = MadeDocuments({"first.zlv", "later.zlv"});
  const std::string &first = good[0], &later = good[1];
  const std::string damaged = WriteHead("damaged.zlv");

  const std::string socket = Folder() + "/z.socket";
  fw::SingleInstance running(socket);
  const DocumentOpener openOwn = ListenForLaunches(running, *app);
  ASSERT_TRUE(openOwn);
  openOwn({});

  // A launch of a damaged document and a good one: the damaged one's message waits for
  // its answer while more connections than are held at once come in, idle, and then a
  // launch of another good document. That launch is answered while the message waits,
  // yet nothing opens under the message.
  std::vector<int> idle;
  std::future<HandOffResult> launch;
  bool openedUnder = true;
  Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
    for (int c = 0; c < 12; ++c) idle.push_back(zelvotest::ConnectTo(socket));
    launch = Launch(socket, {later});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ready(launch); }, 20000));
    openedUnder = IsOpen(first) || IsOpen(later);
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    m.Press(m.ActionButton);
  });
  auto earlier = Launch(socket, {damaged, first});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(earlier) && IsOpen(later); }, 30000));
  EXPECT_EQ(earlier.get(), HandOffResult::Taken);
  EXPECT_EQ(launch.get(), HandOffResult::Taken);
  EXPECT_FALSE(openedUnder);
  // In the order the launches came, each once.
  EXPECT_EQ(OpenDocuments(), (std::vector<std::string>{first, later}));
  for (int fd : idle) close(fd);
}

// A launch made while the quit's question about a changed document is up: it is not
// told "taken" while the program may end. A cancelled quit takes it and opens its
// document; a quit that ends leaves it to become the next program.
TEST_F(HandOffTest, ALaunchUnderTheQuitsQuestionOpensHereIfTheQuitIsCancelledAndInTheNextProgramIfNot) {
  const std::string later = MadeDocuments({"later.zlv"})[0];
  const std::string socket = Folder() + "/z.socket";
  for (const int answer : {1, 0}) {  // キャンセル, 保存しない
    SCOPED_TRACE(answer);
    std::optional<fw::SingleInstance> running(std::in_place, socket);
    const DocumentOpener openOwn = ListenForLaunches(*running, *app);
    ASSERT_TRUE(openOwn);
    openOwn({});
    app->ChooseMenuItem("FileNew");
    Doc(app->pWcnt - 1).wChanged(true);

    std::future<HandOffResult> launch;
    bool answeredUnder = true;
    Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
      launch = Launch(socket, {later});
      // Long enough for the running program to have read the launch many times over.
      QTest::qWait(1500);
      answeredUnder = Ready(launch);
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      m.Press(answer == 1 ? m.CancelButton : m.AlternateButton);
    });
    EXPECT_EQ(app->ChooseMenuItem("FileQuit"), answer == 0);
    EXPECT_FALSE(answeredUnder);
    if (answer == 1) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(launch) && IsOpen(later); }, 20000));
      EXPECT_EQ(launch.get(), HandOffResult::Taken);
      running.reset();
      Restart();
      continue;
    }
    // The program ends as RunApplication ends it; the launch then runs on its own.
    zelvotest::ProcessEvents(300);
    EXPECT_FALSE(IsOpen(later));
    running->StopListening();
    running.reset();
    ASSERT_EQ(launch.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(launch.get(), HandOffResult::NoneRunning);
  }
}

// A launch taken before a quit: a document of it that shows a message holds the rest
// back, and the user quits meanwhile. If the quit ends, nothing more opens; if it is
// cancelled, the rest opens once its question is answered.
TEST_F(HandOffTest, DocumentsHandedOverBeforeAQuitOpenOnlyIfItIsCancelled) {
  const std::vector<std::string> good = MadeDocuments({"c.zlv", "d.zlv"});
  const std::string damaged = WriteHead("damaged.zlv");
  const std::string socket = Folder() + "/z.socket";
  app->SavePref();  // each new program below starts as for a user who ran it before
  for (const bool cancelled : {true, false}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "ended");
    Restart();
    fw::SingleInstance running(socket);
    const DocumentOpener openOwn = ListenForLaunches(running, *app);
    ASSERT_TRUE(openOwn);
    openOwn({});
    if (cancelled) {
      app->ChooseMenuItem("FileNew");
      Doc(app->pWcnt - 1).wChanged(true);
    }
    Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
      if (cancelled) Dialogs().ExpectMessage(1);  // the changed document's question: キャンセル
      EXPECT_FALSE(app->ChooseMenuItem("FileQuit"));  // it waits for this message
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      m.Press(m.ActionButton);
    });
    auto launch = Launch(socket, {damaged, good[0], good[1]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(launch) && Dialogs().Pending() == 0; }, 20000));
    EXPECT_EQ(launch.get(), HandOffResult::Taken);
    if (cancelled) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return IsOpen(good[0]) && IsOpen(good[1]); }, 20000));
      Doc(0).wChanged(false);
    } else {
      EXPECT_TRUE(QTest::qWaitFor([&] { return app->QuitDone(); }, 20000));
      zelvotest::ProcessEvents(500);
      EXPECT_FALSE(IsOpen(good[0]) || IsOpen(good[1]));
    }
  }
}

// Another process of the user sends a whole hand-off a byte at a time, over some eight
// seconds, never silent for long.
class Trickler {
 public:
  Trickler(const std::string& socket, const std::vector<std::string>& documents)
      : fd_(zelvotest::ConnectTo(socket)), message_(fw::EncodeHandOff(documents)) {
    thread_ = std::thread([this] {
      const auto interval = std::chrono::milliseconds(8000) / message_.size();
      for (size_t at = 0; at < message_.size() && send(fd_, message_.data() + at, 1, MSG_NOSIGNAL) == 1; ++at) {
        sent_ = at + 1;
        std::this_thread::sleep_for(interval);
      }
      char buffer[64];
      for (ssize_t n; sent_ == message_.size() && (n = recv(fd_, buffer, sizeof buffer, 0)) > 0;)
        answer_.append(buffer, static_cast<size_t>(n));
      ended_ = true;
    });
  }
  ~Trickler() {
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  bool Begun() const { return sent_ > 0; }
  bool SentAll() const { return sent_ == message_.size(); }
  // Once it has sent all and the program has answered or let it go.
  bool Ended() const { return ended_; }
  const std::string& Answer() const { return answer_; }

 private:
  int fd_;
  std::string message_;
  std::atomic<size_t> sent_ = 0;
  std::atomic<bool> ended_ = false;
  std::string answer_;
  std::thread thread_;
};

TEST_F(HandOffTest, ASenderThatTricklesHoldsAnotherLaunchsDocumentBackOnlyForMoments) {
  const std::vector<std::string> good = MadeDocuments({"trickled.zlv", "later.zlv"});
  const std::string &trickled = good[0], &later = good[1];
  const std::string socket = Folder() + "/z.socket";
  fw::SingleInstance running(socket);
  const DocumentOpener openOwn = ListenForLaunches(running, *app);
  ASSERT_TRUE(openOwn);
  openOwn({});

  // A launch made once the trickling sender has begun: its document opens long before
  // the sender has sent all, and the sender's once it has.
  Trickler trickler(socket, {trickled});
  ASSERT_TRUE(QTest::qWaitFor([&] { return trickler.Begun(); }, 20000));
  auto launch = Launch(socket, {later});
  ASSERT_TRUE(QTest::qWaitFor([&] { return IsOpen(later) || trickler.SentAll(); }, 30000));
  EXPECT_TRUE(IsOpen(later) && !trickler.SentAll()) << "the document opened only once the sender had sent all";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(launch) && trickler.Ended() && IsOpen(trickled); }, 30000));
  EXPECT_EQ(launch.get(), HandOffResult::Taken);
  EXPECT_EQ(trickler.Answer(), std::string(fw::kHandOffTaken, sizeof fw::kHandOffTaken));
  EXPECT_EQ(OpenDocuments(), (std::vector<std::string>{later, trickled}));
}

// The documents slow to open come from an earlier launch, or from the launch that
// started the program.
class HandOffWhileOpening : public HandOffTest, public testing::WithParamInterface<bool> {};

TEST_P(HandOffWhileOpening, ALaunchIsAnsweredWhileTheDocumentsOfAnEarlierOneAreStillOpening) {
  const bool own = GetParam();
  const std::vector<std::string> good = MadeDocuments({"last.zlv", "later.zlv"});
  const std::string &last = good[0], &later = good[1];

  const std::string socket = Folder() + "/z.socket";
  fw::SingleInstance running(socket);
  const DocumentOpener openOwn = ListenForLaunches(running, *app);
  ASSERT_TRUE(openOwn);

  // A long launch, slow to open: each of its first documents holds the event loop until
  // the user has read why it cannot open. Once the first has begun, another launch sends
  // its document; the running program answers it before the long launch has opened.
  std::vector<std::string> documents;
  for (int i = 0; i < 10; ++i) documents.push_back(WriteHead("damaged" + std::to_string(i) + ".zlv"));
  documents.push_back(last);
  int next = -1;
  std::string answer;
  int answeredBefore = -1;  // the damaged document whose message the answer came before
  for (int i = 0; i < 10; ++i)
    Dialogs().Expect("MessageDialog", [&, i](fw::ModalDialog& d) {
      if (i == 0) {
        next = zelvotest::ConnectTo(socket);
        const std::string message = fw::EncodeHandOff({later});
        EXPECT_EQ(send(next, message.data(), message.size(), MSG_NOSIGNAL), static_cast<ssize_t>(message.size()));
      }
      char buffer[64];
      for (ssize_t n; (n = recv(next, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        answer.append(buffer, static_cast<size_t>(n));
      if (answeredBefore < 0 && !answer.empty()) answeredBefore = i;
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      m.Press(m.ActionButton);
    });
  std::optional<std::future<HandOffResult>> earlier;
  if (own) {
    openOwn(documents);
  } else {
    openOwn({});
    earlier = Launch(socket, documents);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return (!earlier || Ready(*earlier)) && IsOpen(later); }, 30000));
  if (earlier) {
    EXPECT_EQ(earlier->get(), HandOffResult::Taken);
  }
  EXPECT_EQ(answer, std::string(fw::kHandOffTaken, sizeof fw::kHandOffTaken));
  EXPECT_GT(answeredBefore, 0) << "the later launch was answered only once the earlier had opened";
  // In the order the launches came, each once.
  EXPECT_EQ(OpenDocuments(), (std::vector<std::string>{last, later}));
  close(next);
}

INSTANTIATE_TEST_SUITE_P(FromALaunch, HandOffWhileOpening, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "ThatStartedTheProgram" : "MadeLater";
                         });

// The real program beside this test binary.
std::string ProgramPath() {
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "";
  return std::string(self).substr(0, std::string(self).rfind('/')) + "/zelvo";
}

TEST_F(HandOffTest, ALaunchOfManyLongPathsEndsWellOnceTheRunningProgramHasThemAll) {
  const std::string program = ProgramPath();
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << "this test launches the program zelvo, built beside the test binary: "
                                              << program << " is missing";
  // 600 names of 2,000 bytes, more than one message holds.
  std::vector<std::string> documents;
  for (int i = 0; i < 600; ++i) {
    std::string name = Folder() + "/" + std::to_string(i);
    while (name.size() < 1990) name += "/" + std::string(std::min<size_t>(199, 1989 - name.size()), 'd');
    documents.push_back(name + ".zlv");
  }
  // A running program slow to open them: the first open holds the event loop until the
  // launch has ended (or a minute has passed, however slow the machine), and each takes
  // a moment more.
  const std::string runtime = Folder() + "/runtime";
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  fw::SingleInstance running(runtime + "/zelvo.socket");
  pid_t pid = -1;
  int status = -1;
  auto ended = [&] { return status >= 0 || waitpid(pid, &status, WNOHANG) == pid; };
  std::vector<std::string> opened;
  bool endedFirst = false;
  ASSERT_TRUE(running.Listen([&](const std::vector<std::string>& handed) {
    if (opened.empty()) {
      for (int i = 0; i < 600 && !ended(); ++i) usleep(100000);
      endedFirst = ended();
    }
    for (const std::string& d : handed) {
      opened.push_back(d);
      usleep(500);
    }
  }));

  // The real program launched with them all.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (std::string& d : documents) argv.push_back(d.data());
  argv.push_back(nullptr);
  pid = fork();
  if (pid == 0) {
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(126);
  }
  ASSERT_GT(pid, 0);
  (void)QTest::qWaitFor([&] { return ended() && opened.size() >= documents.size(); }, 120000);
  if (!ended()) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the launch did not end";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(endedFirst) << "a document opened before the launch had its answer";
  // Every document once, in order: a later launch's document comes next.
  auto later = Launch(runtime + "/zelvo.socket", {"/later.zlv"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return Ready(later) && opened.size() > documents.size(); }, 20000));
  documents.push_back("/later.zlv");
  EXPECT_EQ(opened, documents);
}

constexpr char kNotHandedOver[] = "起動中の Zelvo に書類を渡せませんでした。もう一度開いてください。";

TEST_F(HandOffTest, ALaunchWhoseDocumentsWereNotTakenFailsAndSaysSoInAMessageBox) {
  // A running program that reads the launch's message and never answers, and one that
  // takes the first hand-off of a launch too long for one and then ends: the launch
  // fails, on the terminal and in a box, and names only what did not go over.
  std::vector<std::string> many;
  for (size_t i = 0; many.size() * 2000 < fw::kMaxHandOffTotalBytes + 100000; ++i)
    many.push_back("/" + std::string(1990, 'x') + "/" + std::to_string(100000 + i) + ".zlv");
  const struct {
    const char* what;
    std::vector<std::string> documents;
    bool takesFirst;
  } cases[] = {{"one document, not taken", {WriteHead("handed.zlv")}, false},
               {"the rest of a long launch", many, true}};
  for (const auto& c : cases) {
    const std::string runtime = Folder() + "/runtime-" + std::to_string(c.takesFirst);
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    zelvotest::ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", runtime.c_str());
    std::optional<zelvotest::MuteServer> mute;
    std::optional<zelvotest::OneHandOffServer> once;
    if (c.takesFirst) once.emplace(runtime + "/zelvo.socket");
    else mute.emplace(runtime + "/zelvo.socket");

    std::string message, explanation;
    Dialogs().ExpectMessage(2, &message, &explanation);
    std::string self = "zelvo";
    std::vector<std::string> arguments = c.documents;
    std::vector<char*> argv{self.data()};
    for (std::string& a : arguments) argv.push_back(a.data());
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApplication(static_cast<int>(argv.size()), argv.data()), 1) << c.what;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(kNotHandedOver), std::string::npos) << c.what;
    EXPECT_EQ(message, kNotHandedOver) << c.what;
    if (!c.takesFirst) {
      EXPECT_EQ(explanation, "") << c.what;
      continue;
    }
    // The first not handed over is named, the last handed over is not; the terminal
    // has the whole list.
    const size_t handed = once->Join().size();
    ASSERT_GT(handed, 0u);
    ASSERT_LT(handed, many.size());
    EXPECT_NE(said.find(many.back()), std::string::npos);
    EXPECT_EQ(said.find(many[handed - 1]), std::string::npos);
    EXPECT_NE(explanation.find(fw::FolderItem(many[handed]).DisplayName()), std::string::npos) << explanation;
    EXPECT_EQ(explanation.find(fw::FolderItem(many[handed - 1]).DisplayName()), std::string::npos) << explanation;
    EXPECT_NE(explanation.find("ほか " + std::to_string(many.size() - handed - 5) + " 件"), std::string::npos)
        << explanation;
  }
}

// A running program stuck in its quit: it answers each whole hand-off "later", for half
// a minute at most, so that a launch that would ask for ever fails the test rather than
// holding it; then it lets each connection go without a word.
class PutOff {
 public:
  explicit PutOff(const std::string& path) : fd_(zelvotest::BoundSocket(path, 8)) {
    if (fd_ < 0) return;
    thread_ = std::thread([this] {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!stop_) {
        pollfd listening{fd_, POLLIN, 0};
        if (poll(&listening, 1, 50) <= 0) continue;
        const int peer = accept(fd_, nullptr, nullptr);
        if (peer < 0) continue;
        fw::HandOffReader reader;
        char buffer[4096];
        for (ssize_t n; reader.Current() == fw::HandOffReader::State::Reading &&
                        (n = read(peer, buffer, sizeof buffer)) > 0;)
          reader.Add(buffer, static_cast<size_t>(n));
        if (reader.Current() == fw::HandOffReader::State::Whole && std::chrono::steady_clock::now() < until &&
            write(peer, fw::kHandOffLater, sizeof fw::kHandOffLater) == sizeof fw::kHandOffLater)
          ++answered_;
        close(peer);
      }
    });
  }
  ~PutOff() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
  }
  bool Listening() const { return fd_ >= 0; }
  int Answered() const { return answered_; }

 private:
  int fd_;
  std::atomic<bool> stop_ = false;
  std::atomic<int> answered_ = 0;
  std::thread thread_;
};

// The running program puts the launch off as long as it quits: past the longest a quit
// may take, the launch fails and says so, as for a program that never answers.
TEST_F(HandOffTest, ALaunchPutOffForLongerThanAQuitTakesFailsAndSaysSo) {
  const std::string socket = Folder() + "/z.socket";
  PutOff running(socket);
  ASSERT_TRUE(running.Listening());
  fw::SingleInstance instance(socket);
  constexpr auto kBound = std::chrono::milliseconds(1500);
  instance.WaitOnAQuitAtMost(kBound);
  std::string message;
  Dialogs().ExpectMessage(2, &message);
  std::string self = "zelvo", document = WriteHead("put-off.zlv");
  char* argv[] = {self.data(), document.data(), nullptr};
  const auto since = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunApplication(2, argv, instance), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_LT(std::chrono::steady_clock::now() - since, kBound + std::chrono::seconds(10))
      << "the launch asked again past the bound";
  EXPECT_GE(running.Answered(), 2) << "the launch never asked again";
  EXPECT_NE(said.find(kNotHandedOver), std::string::npos);
  EXPECT_EQ(message, kNotHandedOver);
}

// The program as main runs it, with the instance through which it meets later launches
// kept, as main keeps it, until the program has ended.
TEST_F(HandOffTest, OnceItsQuitIsDoneTheProgramListensNoMoreAndALaunchThenBecomesTheNextProgram) {
  app->SavePref();  // the program starts as for a user who ran it before
  const std::string socket = Folder() + "/z.socket";
  std::optional<fw::SingleInstance> instance(std::in_place, socket);
  // The user quits the program as soon as it runs.
  fw::Application* shell = app.get();
  QTimer quit;
  quit.callOnTimeout([&] {
    fw::Application* program = fw::Application::Current();
    // Until its menus are in place, the program has no 終了 to choose yet.
    if (program == shell || !(program->ChooseMenuItem("FileQuit") || program->Quitting())) return;
    quit.stop();
  });
  quit.start(10);
  std::string self = "zelvo";
  char* argv[] = {self.data(), nullptr};
  ASSERT_EQ(RunApplication(1, argv, *instance), 0);

  // The program ends after its quit: a launch meanwhile finds nobody listening, waits,
  // and becomes the next program once this one has ended.
  const int probe = zelvotest::ConnectTo(socket);
  EXPECT_LT(probe, 0) << "the program still listens once its quit is done";
  if (probe >= 0) close(probe);
  auto launch = Launch(socket, {"/later.zlv"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(Ready(launch));
  instance.reset();
  ASSERT_EQ(launch.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(launch.get(), HandOffResult::NoneRunning);
}

// This test binary, started again by the test below as one launch of the program: it
// waits on the barrier, then starts as the program does with its one document, and
// while it is the running program keeps the paths of its open documents, one a line, in
// the report folder under its process id.
constexpr char kLaunchDocument[] = "ZELVO_LAUNCH_DOCUMENT";
constexpr char kLaunchBarrier[] = "ZELVO_LAUNCH_BARRIER";
constexpr char kLaunchReport[] = "ZELVO_LAUNCH_REPORT";

TEST(HandOffLaunch, RunsAsTheProgram) {
  const char* document = std::getenv(kLaunchDocument);
  if (!document) GTEST_SKIP() << "one launch of HandOffTest.LaunchesAtTheSameMomentMakeOneProgram";
  char byte;
  while (read(std::atoi(std::getenv(kLaunchBarrier)), &byte, 1) < 0 && errno == EINTR) {}
  const std::string report = std::string(std::getenv(kLaunchReport)) + "/" + std::to_string(getpid());
  std::string reported;
  QTimer reporter;
  reporter.callOnTimeout([&] {
    std::string open;
    for (const auto& w : gIwinS)
      if (w && !w->IsClosed() && !w->pIdxPath.empty()) open += w->pIdxPath + "\n";
    if (open == reported) return;
    std::ofstream(report + ".tmp") << open;
    std::filesystem::rename(report + ".tmp", report);
    reported = open;
  });
  reporter.start(20);
  std::string self = "zelvo";
  std::string named = document;
  char* argv[] = {self.data(), named.data(), nullptr};
  EXPECT_EQ(RunApplication(2, argv), 0);
}

// The launches a test started; whatever the test's outcome, none is left running.
struct Launches {
  ~Launches() {
    for (const auto& [pid, status] : ended) {
      if (status >= 0) continue;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  // The launches still running, after collecting those that ended.
  int Running() {
    int running = 0;
    for (auto& [pid, status] : ended) {
      if (status >= 0) continue;
      int now = 0;
      if (waitpid(pid, &now, WNOHANG) == pid) status = now;
      else ++running;
    }
    return running;
  }
  std::map<pid_t, int> ended;  // wait status, -1 while it runs
};

TEST_F(HandOffTest, LaunchesAtTheSameMomentMakeOneProgram) {
  const std::vector<std::string> documents = MadeDocuments({"a.zlv", "b.zlv", "c.zlv", "d.zlv"});

  // Everything the launches share or leave is in this test's folder: the runtime folder,
  // their homes, their reports and what they print.
  const std::string runtime = Folder() + "/runtime", report = Folder() + "/report", temporary = Folder() + "/tmp";
  for (const std::string& folder : {runtime, report, temporary}) ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  int barrier[2];
  ASSERT_EQ(pipe2(barrier, O_CLOEXEC), 0);
  Launches launches;
  for (const std::string& document : documents) {
    std::vector<std::string> environment = {std::string(kLaunchDocument) + "=" + document,
                                            std::string(kLaunchBarrier) + "=" + std::to_string(barrier[0]),
                                            std::string(kLaunchReport) + "=" + report,
                                            "XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + temporary};
    // The rest of this run's environment, but what tells a test run where to report or
    // which share of the tests to run: the launch is none of this run's tests.
    for (char** e = environ; *e; ++e) {
      const std::string variable = *e;
      const std::string name = variable.substr(0, variable.find('=') + 1);
      if (name.empty() || name.rfind("GTEST_", 0) == 0) continue;
      if (std::none_of(environment.begin(), environment.end(),
                       [&name](const std::string& set) { return set.rfind(name, 0) == 0; }))
        environment.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=HandOffLaunch.RunsAsTheProgram";
    char* argv[] = {self, filter.data(), nullptr};
    const int log = open((Folder() + "/" + fw::FolderItem(document).Name() + ".log").c_str(),
                         O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(log, 0);
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      fcntl(barrier[0], F_SETFD, 0);
      dup2(log, 1);
      dup2(log, 2);
      execve(self, argv, envp.data());
      _exit(127);
    }
    close(log);
    ASSERT_GT(pid, 0);
    launches.ended[pid] = -1;
  }
  // All four released at once.
  close(barrier[0]);
  close(barrier[1]);

  // Each launch either handed its document over and ended, or runs and says what it has
  // open; until every document is open somewhere.
  std::map<pid_t, std::vector<std::string>> open;
  auto settled = [&] {
    const int running = launches.Running();
    open.clear();
    for (const auto& [pid, status] : launches.ended) {
      std::ifstream said(report + "/" + std::to_string(pid));
      for (std::string line; std::getline(said, line);) open[pid].push_back(line);
    }
    size_t opened = 0;
    for (const auto& [pid, paths] : open) opened += paths.size();
    return static_cast<int>(open.size()) == running && opened >= documents.size();
  };
  ASSERT_TRUE(QTest::qWaitFor(settled, 30000)) << launches.Running() << " running, " << open.size() << " reporting";
  ASSERT_EQ(open.size(), 1u) << "more than one program runs";
  std::vector<std::string> inProgram = open.begin()->second;
  std::sort(inProgram.begin(), inProgram.end());
  EXPECT_EQ(inProgram, documents);
  for (const auto& [pid, status] : launches.ended)
    if (status >= 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

}  // namespace
