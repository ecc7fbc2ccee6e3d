// Launches while the program runs: their documents open however busy the running
// program is, and a launch whose documents were not taken says so.
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>

#include "app/ShellFixture.h"
#include "app/Startup.h"
#include "platform/Dialogs.h"
#include "platform/SingleInstance.h"
#include "support/ModalAnswerer.h"
#include "support/UnixSockets.h"
#include "util/Globals.h"

namespace {

using fw::HandOffResult;
using zelvotest::Dialogs;
using HandOffTest = zelvotest::ShellTest;

// Another launch of the program, in a thread standing for its process.
std::future<HandOffResult> Launch(const std::string& socket, const std::string& document) {
  return std::async(std::launch::async, [socket, document] { return fw::SingleInstance(socket).HandOff({document}); });
}

bool Ready(const std::future<HandOffResult>& launch) {
  return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TEST_F(HandOffTest, ADocumentOpensWhileEarlierLaunchesWaitOnDialogsAndIdlePeersHoldOn) {
  // The good document, made and saved as a user does.
  const std::string good = Folder() + "/good.zlv";
  app->ChooseMenuItem("FileNew");
  ListWin& made = Doc(0);
  made.wChanged(true);
  Dialogs().ExpectMessage(2);  // 保存する
  Dialogs().ExpectFile("SaveDialog", good);
  app->ChooseMenuItem("FileClose");
  ASSERT_TRUE(made.IsClosed());

  const std::string socket = Folder() + "/z.socket";
  fw::SingleInstance running(socket);
  ASSERT_TRUE(ListenForLaunches(running, *app));

  // Four damaged documents launched: each open-error dialog waits for its answer until
  // the good document has opened.
  auto goodOpen = [&] {
    for (size_t i = 1; i < gIwinS.size(); ++i)
      if (gIwinS[i] && !gIwinS[i]->IsClosed() && gIwinS[i]->pIdxPath == good) return true;
    return false;
  };
  int waiting = 0;
  std::vector<std::future<HandOffResult>> damaged;
  std::vector<int> idle;
  std::future<HandOffResult> launch;
  for (int i = 0; i < 4; ++i)
    Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
      if (++waiting == 4) {
        // Every earlier launch was answered before its dialog came up.
        EXPECT_TRUE(QTest::qWaitFor([&] { return std::all_of(damaged.begin(), damaged.end(), Ready); }, 5000));
        // Four idle connections take every peer slot, and the good document is launched.
        for (int c = 0; c < 4; ++c) idle.push_back(zelvotest::ConnectTo(socket));
        launch = Launch(socket, good);
      }
      EXPECT_TRUE(QTest::qWaitFor(goodOpen, 20000));
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      m.Press(m.ActionButton);
    });
  for (int i = 0; i < 4; ++i) damaged.push_back(Launch(socket, WriteHead("damaged" + std::to_string(i) + ".zlv")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return launch.valid() && Ready(launch); }, 20000));
  EXPECT_EQ(launch.get(), HandOffResult::Taken);
  EXPECT_TRUE(goodOpen());
  for (auto& d : damaged) EXPECT_EQ(d.get(), HandOffResult::Taken);
  for (int fd : idle) close(fd);
}

TEST_F(HandOffTest, ALaunchWhoseDocumentsWereNotTakenExitsWithAFailure) {
  // A running program that reads the launch's message and never answers.
  const std::string runtime = Folder();
  const std::string path = runtime + "/zelvo.socket";
  zelvotest::MuteServer mute(path);
  ASSERT_TRUE(mute.Listening());

  // The real program, launched with a document.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string program = std::string(self).substr(0, std::string(self).rfind('/')) + "/zelvo";
  int errPipe[2];
  ASSERT_EQ(pipe(errPipe), 0);
  const std::string document = WriteHead("handed.zlv");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(errPipe[1], 2);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    execl(program.c_str(), program.c_str(), document.c_str(), static_cast<char*>(nullptr));
    _exit(126);
  }
  close(errPipe[1]);
  int status = 0;
  for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i) QTest::qWait(100);
  if (waitpid(pid, &status, WNOHANG) == 0) {  // it went on as a program of its own
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ADD_FAILURE() << "the launch did not end";
  }
  std::string said;
  char buffer[1024];
  for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(errPipe[0]);
  mute.Join();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(said.find("書類を渡せませんでした"), std::string::npos) << said;
}

}  // namespace
