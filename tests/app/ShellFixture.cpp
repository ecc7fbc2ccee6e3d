/*
 * Builds the running shell each test gets and takes it down again. Before the application starts
 * and receives its Open event, the globals are reset, the preferences folder is emptied and a
 * temporary document folder is made. Restart reuses the same teardown but touches neither folder,
 * so whatever a quit wrote to preferences is read by the next start. Doc maps a Window-menu slot
 * through its gMenuStat row to the window stored in gIwinS.
 */
#include "app/ShellFixture.h"

#include <cstdlib>

#include "app/MenuBar1.h"
#include "app/Startup.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "support/Input.h"
#include "util/Globals.h"

namespace zelvotest {

namespace {
// gIwinS starts with a single null entry, so the first registered window gets index 1, and
// gMenuStat starts with 101 rows of {0, 0}.
void ResetRegistry() {
  gIwinS.assign(1, nullptr);
  gMenuStat.assign(101, {0, 0});
  gIcntS = 0;
}
}  // namespace

void ShellTest::SetUp() {
  ResetRegistry();
  // This runs before the start, which reads the preferences folder; otherwise a recent list
  // written by an earlier test's quit would show up.
  fw::DeleteTree(fw::FolderItem(PrefFolder()));
  folder_ = fw::MakeTemporaryFolder("shell").AbsolutePath();
  app = StartApplication();
  app->Event_Open();
}

void ShellTest::Stop() {
  // Entry 0 and any entries a test filled with nullptr are skipped.
  for (auto& window : gIwinS)
    if (window) window->Close();
  ResetRegistry();
  // The registry is reset before the application is dropped, so the next start begins from the
  // same tables SetUp gives.
  app.reset();
  // Closed windows' widgets go now, not at some later test's event processing.
  zelvotest::FlushDeletedWidgets();
}

void ShellTest::TearDown() {
  Stop();
  fw::DeleteTree(fw::FolderItem(folder_));
}

void ShellTest::Restart() {
  Stop();
  app = StartApplication();
  app->Event_Open();
}

std::vector<std::string> ShellTest::WindowMenu() const {
  std::vector<std::string> captions;
  for (fw::MenuItem* item : MenuBar1().Array("WinDoc"))
    if (item->Visible) captions.push_back(item->Text);
  return captions;
}

// at() throws for a slot or window index outside the tables instead of reading past them.
ListWin& ShellTest::Doc(int slot) const { return *gIwinS.at(gMenuStat.at(slot)[0]); }

std::string ShellTest::WriteHead(const std::string& name, const std::string& header,
                                 const std::string& linesPerCell) {
  fw::BinaryStream head;
  head.WritePString(header);
  head.WriteInt32(51);
  for (const char* setting : {"0", "0", "0"}) head.WritePString(setting);
  head.WritePString(linesPerCell);
  // What follows the head is no document data; reading the document fails there.
  head.Write("\xff\xff\xff\xff");
  return WriteFile(name, head.Data());
}

std::string ShellTest::WriteFile(const std::string& name, const std::string& bytes) {
  fw::FolderItem file = fw::FolderItem(folder_).Child(name);
  // A failed write marks the test as failed but still returns the path.
  EXPECT_TRUE(fw::AtomicFile::WriteFile(file, bytes).ok);
  return file.AbsolutePath();
}

std::string ShellTest::PrefFolder() const {
  return fw::SpecialFolder::Preferences().Child("Zelvo初期設定").AbsolutePath();
}

}  // namespace zelvotest
