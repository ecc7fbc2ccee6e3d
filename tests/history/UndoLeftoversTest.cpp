// Undo folders that killed runs left in the temporary folder go at the next start-up;
// those of runs still going, this one's included, and everything else stay.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/ShellFixture.h"
#include "history/UndoFolder.h"
#include "history/UndoLeftovers.h"
#include "platform/Runs.h"
#include "platform/SpecialFolder.h"
#include "support/ModalAnswerer.h"

namespace {

fw::FolderItem Temporary(const std::string& name) { return fw::SpecialFolder::Temporary().Child(name); }

// A folder as a run leaves it, with a snapshot in it.
fw::FolderItem UndoFolderOf(const fw::Run& run, const std::string& tail) {
  fw::FolderItem folder = Temporary("zelvo-" + fw::RunName(run) + "-20260101000000-" + tail);
  EXPECT_TRUE(folder.CreateAsFolder(0700));
  std::ofstream(folder.Child("20260101000000-abcdef").AbsolutePath()) << "snapshot";
  return folder;
}

int64_t UnusedPid() {
  std::ifstream in("/proc/sys/kernel/pid_max");
  int64_t max = 4194304;
  in >> max;
  return max + 1;
}

class UndoLeftoversTest : public zelvotest::ShellTest {};

TEST_F(UndoLeftoversTest, StartUpRemovesTheUndoFoldersOfEndedRunsOnly) {
  const fw::Run self = fw::ThisRun();
  ASSERT_NE(self.start, 0u);
  ASSERT_NE(self.space, 0u);
  ASSERT_EQ(UndoFolderPrefix(), "zelvo-" + fw::RunName(self) + "-");

  // A window of this run has its folder now.
  UndoFolder own;
  ASSERT_TRUE(own.Create());

  // A run that was killed and has not been waited for yet: its process is a zombie.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[1]);
    char c;
    (void)!read(pipeEnds[0], &c, 1);
    _exit(0);
  }
  const fw::Run killed = fw::RunOf(child);
  close(pipeEnds[1]);
  close(pipeEnds[0]);
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);

  const std::vector<fw::FolderItem> ended = {
      UndoFolderOf({self.space, self.pid, self.start - 1}, "Ended1"),  // an earlier run this id had
      UndoFolderOf({self.space, UnusedPid(), 12345}, "Ended2"),
      UndoFolderOf(killed, "Ended3"),
  };
  const fw::Run init = fw::RunOf(1);
  std::vector<fw::FolderItem> kept = {
      UndoFolderOf(self, "Alive1"),
      Temporary("zelvo-20260101000000-OldOne"),  // a folder that names no run
      Temporary("zelvo-addon-Abcdef"),
      Temporary("zelvo-" + fw::RunName({self.space, UnusedPid(), 1}) + "-notafolder"),
      // A run of another set of process ids (a container's) cannot be looked at.
      UndoFolderOf({self.space + 1, UnusedPid(), 1}, "Elsewhere"),
  };
  if (init.start != 0) kept.push_back(UndoFolderOf(init, "Alive2"));  // another live run
  for (size_t i = 1; i < 3; ++i) ASSERT_TRUE(kept[i].CreateAsFolder(0700));
  std::ofstream(kept[3].AbsolutePath()) << "a file";
  // Another user's folder of an ended run is not the user's to remove.
  if (geteuid() == 0) {
    kept.push_back(UndoFolderOf({self.space, UnusedPid(), 7}, "Others"));
    ASSERT_EQ(chown(kept.back().AbsolutePath().c_str(), 65534, 65534), 0);
  }

  zelvotest::Dialogs().ExpectMsgBox();  // no quit has written the preferences yet
  Restart();
  for (const fw::FolderItem& folder : ended) EXPECT_FALSE(folder.Exists()) << folder.Name();
  for (const fw::FolderItem& item : kept) EXPECT_TRUE(item.Exists()) << item.Name();
  EXPECT_TRUE(own.Exists());
  waitpid(child, nullptr, 0);
  // The temporary folder is shared by every test of the process.
  for (fw::FolderItem& item : kept) item.Directory() ? (void)fw::DeleteTree(item) : (void)item.Delete();
}

}  // namespace
