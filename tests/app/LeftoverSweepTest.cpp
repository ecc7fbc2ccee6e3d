// The start's sweep of what killed prints and saves left runs aside: a noted file whose
// folder does not answer, on a network file system say, keeps no window waiting, no
// launch from opening, and the program from ending neither on a quit nor on SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/DefaultWindow.h"
#include "app/ShellFixture.h"
#include "app/Startup.h"
#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/ScratchFolder.h"
#include "platform/SpecialFolder.h"
#include "storage/DocumentBytes.h"
#include "storage/ListDocumentWriter.h"
#include "support/Leftovers.h"
#include "support/ModalAnswerer.h"
#include "support/StalledFolder.h"
#include "util/Globals.h"

namespace {

class LeftoverSweepTest : public zelvotest::ShellTest {
 protected:
  void TearDown() override {
    fw::SetLeftoverNoteHook(nullptr);
    ShellTest::TearDown();
  }
};

TEST_F(LeftoverSweepTest, TheFirstWindowComesUpWhileTheSweepCannotFinish) {
  // A print still going on keeps its note through every sweep.
  fw::AtomicFile going(fw::FolderItem(Folder() + "/out.pdf"));
  going.NoteUntilDone();
  ASSERT_TRUE(going.Open());
  zelvotest::StalledSweep sweep(Folder() + "/stall");
  fw::SetLeftoverNoteHook(sweep.Hook());

  zelvotest::Dialogs().ExpectMsgBox();  // no quit has written the preferences yet
  Restart();
  ASSERT_TRUE(sweep.WaitUntilStalled()) << "no sweep started";
  EXPECT_FALSE(sweep.Left()) << "the start waited for the sweep";
  EXPECT_TRUE(app->DefaultWindow()->Visible());
  EXPECT_TRUE(sweep.ReleaseAndWait());
}

// This test binary, started again by the tests below as one launch of the program, with
// the folder it reports in and the file whose making asks it to quit. It opens the
// document it is given; with a path to stall on, it first leaves what a killed print
// leaves, and its start's sweep looks that path up before it reaches the note. While it
// is the running program it keeps the paths of its open documents, one a line, in the
// report folder under its process id.
constexpr char kDocument[] = "ZELVO_SWEEP_DOCUMENT";
constexpr char kStall[] = "ZELVO_SWEEP_STALL";
constexpr char kReport[] = "ZELVO_SWEEP_REPORT";
constexpr char kQuit[] = "ZELVO_SWEEP_QUIT";

TEST(LeftoverSweepLaunch, RunsAsTheProgram) {
  const char* report = std::getenv(kReport);
  if (!report) GTEST_SKIP() << "one launch of LeftoverSweepProgram";
  const std::string stall = std::getenv(kStall) ? std::getenv(kStall) : "";
  if (!stall.empty()) {
    fw::KeepLeftoverNotesIn(fw::SpecialFolder::State().Child("Zelvo").Child("leftovers"));
    const fw::FolderItem folder = fw::MakeTemporaryFolder("killed");
    ASSERT_FALSE(zelvotest::KilledWriter(folder.Child("out.pdf"), "%PDF-1.4\n").empty());
    fw::SetLeftoverNoteHook([stall](const std::string&) {
      struct stat st;
      stat(stall.c_str(), &st);
    });
  }
  const std::string reportFile = std::string(report) + "/" + std::to_string(getpid());
  const std::string quit = std::getenv(kQuit);
  std::string reported;
  bool quitting = false;
  QTimer reporter;
  reporter.callOnTimeout([&] {
    std::string open;
    for (const auto& w : gIwinS)
      if (w && !w->IsClosed() && !w->pIdxPath.empty()) open += w->pIdxPath + "\n";
    if (open != reported) {
      std::ofstream(reportFile + ".tmp") << open;
      std::filesystem::rename(reportFile + ".tmp", reportFile);
      reported = open;
    }
    fw::Application* program = fw::Application::Current();
    if (program && !quitting && access(quit.c_str(), F_OK) == 0) {
      quitting = true;
      program->ChooseMenuItem("FileQuit");
    }
  });
  reporter.start(20);
  // A fresh home: no quit has written the preferences yet. A launch that hands its
  // document over shows nothing.
  zelvotest::Dialogs().ExpectMsgBox();
  std::string self = "zelvo";
  std::string document = std::getenv(kDocument) ? std::getenv(kDocument) : "";
  char* argv[] = {self.data(), document.empty() ? nullptr : document.data(), nullptr};
  EXPECT_EQ(RunApplication(document.empty() ? 1 : 2, argv), 0);
  zelvotest::Dialogs().Reset();
}

// Launches of the program, each this test binary as RunsAsTheProgram runs it, sharing the
// runtime folder where launches meet; whatever the test's outcome, none is left running.
class Launches {
 public:
  explicit Launches(const std::string& folder) : folder_(folder) {
    for (const char* sub : {"/runtime", "/report", "/tmp"}) mkdir((folder + sub).c_str(), 0700);
  }
  ~Launches() {
    for (pid_t pid : running_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // A launch with its document ("" for none) that stalls its sweep on `stall` ("" for
  // not), in the stalled folder's namespace when one is given.
  pid_t Start(const std::string& name, const std::string& document, const std::string& stall = "",
              const zelvotest::StalledFolder* stalled = nullptr) {
    std::vector<std::string> environment = {std::string(kReport) + "=" + folder_ + "/report",
                                            std::string(kQuit) + "=" + QuitFile(name),
                                            "XDG_RUNTIME_DIR=" + folder_ + "/runtime", "TMPDIR=" + folder_ + "/tmp"};
    if (!document.empty()) environment.push_back(std::string(kDocument) + "=" + document);
    if (!stall.empty()) environment.push_back(std::string(kStall) + "=" + stall);
    // The rest of this run's environment, but what tells a test run where to report or
    // which share of the tests to run: the launch is none of this run's tests.
    for (char** e = environ; *e; ++e) {
      const std::string variable = *e;
      const std::string key = variable.substr(0, variable.find('=') + 1);
      if (key.empty() || key.rfind("GTEST_", 0) == 0) continue;
      if (std::none_of(environment.begin(), environment.end(),
                       [&key](const std::string& set) { return set.rfind(key, 0) == 0; }))
        environment.push_back(variable);
    }
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    std::string filter = "--gtest_filter=LeftoverSweepLaunch.RunsAsTheProgram";
    char* argv[] = {self, filter.data(), nullptr};
    const int log = open(Log(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (log < 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (stalled && !stalled->JoinInChild()) _exit(126);
      dup2(log, 1);
      dup2(log, 2);
      execve(self, argv, envp.data());
      _exit(127);
    }
    close(log);
    if (pid > 0) running_.push_back(pid);
    return pid;
  }

  // Waits for the launch to end, a minute at most; its wait status, -1 while it runs.
  int Ended(pid_t pid) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > bound) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
    return status;
  }
  // Once it ended, waiting for what it left to go.
  void Reap(pid_t pid) {
    waitpid(pid, nullptr, 0);
    running_.erase(std::remove(running_.begin(), running_.end(), pid), running_.end());
  }

  // Waits, a minute at most, until the launch that runs as the program has the document open.
  bool Opened(pid_t pid, const std::string& document) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
      std::ifstream said(folder_ + "/report/" + std::to_string(pid));
      for (std::string line; std::getline(said, line);)
        if (line == document) return true;
      if (std::chrono::steady_clock::now() > bound) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void Quit(const std::string& name) { std::ofstream(QuitFile(name)) << ""; }
  std::string Said(const std::string& name) {
    std::stringstream text;
    text << std::ifstream(Log(name)).rdbuf();
    return text.str();
  }

 private:
  std::string QuitFile(const std::string& name) const { return folder_ + "/quit-" + name; }
  std::string Log(const std::string& name) const { return folder_ + "/" + name + ".log"; }

  std::string folder_;
  std::vector<pid_t> running_;
};

std::string Saved(const fw::FolderItem& folder, const std::string& name) {
  const fw::FolderItem file = folder.Child(name);
  EXPECT_TRUE(SaveListDocument(file, storagetest::SmallDocument()));
  return file.AbsolutePath();
}

// How the user ends the program whose sweep waits on a folder that never answers: 終了
// in its menu, or SIGTERM, as a logout or a task manager sends it.
class LeftoverSweepProgram : public zelvotest::ScratchFolder, public testing::WithParamInterface<bool> {};

TEST_P(LeftoverSweepProgram, EndsWhateverTheSweepWaitsOnAndTheNextLaunchOpensItsDocument) {
  const bool quit = GetParam();
  const std::string folder = dir.AbsolutePath();
  ASSERT_EQ(mkdir((folder + "/stalled").c_str(), 0700), 0);
  zelvotest::StalledFolder stalled(folder + "/stalled");
  if (!stalled.Unavailable().empty()) GTEST_SKIP() << stalled.Unavailable();
  const std::string handed = Saved(dir, "handed.zlv"), later = Saved(dir, "later.zlv");
  Launches launches(folder);

  // The program starts, and its sweep asks the folder that never answers.
  const pid_t program = launches.Start("program", "", folder + "/stalled/asked", &stalled);
  ASSERT_GT(program, 0);
  ASSERT_TRUE(stalled.WaitForLookup("asked")) << "the sweep never asked the folder: " << launches.Said("program");

  // A launch meanwhile hands its document over and ends; the program opens it.
  const pid_t handing = launches.Start("handing", handed);
  const int handingEnd = launches.Ended(handing);
  EXPECT_TRUE(WIFEXITED(handingEnd) && WEXITSTATUS(handingEnd) == 0) << handingEnd << launches.Said("handing");
  EXPECT_TRUE(launches.Opened(program, handed)) << launches.Said("program");

  if (quit) launches.Quit("program");
  else kill(program, SIGTERM);
  const int status = launches.Ended(program);
  if (status < 0) {
    stalled.End();  // lets the sweep go, so that the program can end
    launches.Reap(program);
    FAIL() << "the program did not end while its sweep waited";
  }
  if (quit) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << launches.Said("program");
  else EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

  // The folder still does not answer; the next launch becomes the program and opens its
  // document.
  const pid_t next = launches.Start("next", later);
  EXPECT_TRUE(launches.Opened(next, later)) << launches.Said("next");
  launches.Quit("next");
  const int nextEnd = launches.Ended(next);
  EXPECT_TRUE(WIFEXITED(nextEnd) && WEXITSTATUS(nextEnd) == 0) << nextEnd << launches.Said("next");
}

INSTANTIATE_TEST_SUITE_P(EndedBy, LeftoverSweepProgram, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Quit" : "Sigterm"; });

}  // namespace
