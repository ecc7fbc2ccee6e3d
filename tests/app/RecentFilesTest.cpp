// The recent-files list: its submenu, its limits, clearing, and its file "recent"
// across a restart; and quitting, which writes it.
#include "app/MenuBar1.h"
#include "app/ShellFixture.h"
#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/TextStream.h"
#include "support/ModalAnswerer.h"

namespace {

using zelvotest::Dialogs;
using zelvotest::ShellTest;
using RecentFilesTest = ShellTest;

std::vector<std::string> RecentMenu() {
  std::vector<std::string> captions;
  for (fw::MenuItem* item : MenuBar1().Array("FileRecentItem")) captions.push_back(item->Text);
  return captions;
}

std::string ReadAll(const std::string& path) {
  auto stream = fw::TextInputStream::Open(fw::FolderItem(path));
  return stream ? stream->ReadAll() : "<none>";
}

TEST_F(RecentFilesTest, AdditionsComeFirstMoveUpAndStopAtTen) {
  std::vector<std::string> paths;
  for (int i = 0; i < 11; ++i) paths.push_back(WriteFile("doc" + std::to_string(i) + ".zlv", ""));
  for (int i = 0; i < 3; ++i) app->MenuAddRecent(paths[i], "doc" + std::to_string(i) + ".zlv");
  EXPECT_EQ(RecentMenu(), (std::vector<std::string>{"doc2", "doc1", "doc0"}));
  app->RefreshMenus();
  EXPECT_TRUE(FileRecentItem(2)->Enabled);
  EXPECT_TRUE(FileRecentSeparator()->Visible);
  EXPECT_TRUE(FileRecentClear()->Enabled);

  app->MenuAddRecent(paths[0], "doc0.zlv");  // reopened: moves up, no duplicate
  EXPECT_EQ(RecentMenu(), (std::vector<std::string>{"doc0", "doc2", "doc1"}));

  for (int i = 3; i < 11; ++i) app->MenuAddRecent(paths[i], "doc" + std::to_string(i) + ".zlv");
  ASSERT_EQ(RecentMenu().size(), 10u);
  EXPECT_EQ(RecentMenu().front(), "doc10");
  EXPECT_EQ(RecentMenu().back(), "doc2");  // doc1, the oldest, dropped
  EXPECT_EQ(FileRecentItem(9)->Index, 9);

  // The newest of two same names carries its folder's name; the older keeps its bare name.
  const std::string other = Folder() + "/sub";
  ASSERT_TRUE(fw::FolderItem(other).CreateAsFolder());
  fw::AtomicFile::WriteFile(fw::FolderItem(other + "/doc10.zlv"), "");
  app->MenuAddRecent(other + "/doc10.zlv", "doc10.zlv");
  EXPECT_EQ(RecentMenu()[0], "doc10 -- sub");
  EXPECT_EQ(RecentMenu()[1], "doc10");

  EXPECT_TRUE(app->ChooseMenuItem("FileRecentClear"));
  EXPECT_EQ(RecentMenu(), (std::vector<std::string>{"＜なし＞"}));
  app->RefreshMenus();
  EXPECT_FALSE(FileRecentItem(0)->Visible);
  EXPECT_FALSE(FileRecentSeparator()->Visible);
  EXPECT_FALSE(FileRecentClear()->Enabled);
  app->MenuAddRecent(paths[5], "doc5.zlv");
  EXPECT_EQ(RecentMenu(), (std::vector<std::string>{"doc5"}));
}

TEST_F(RecentFilesTest, QuitWritesTheListAndARestartReadsItBack) {
  const std::string a = WriteFile("a.zlv", "");
  ASSERT_TRUE(fw::FolderItem(Folder() + "/x").CreateAsFolder());
  const std::string b = Folder() + "/x/a.zlv";
  fw::AtomicFile::WriteFile(fw::FolderItem(b), "");
  const std::string c = WriteFile("c.zlv", "");
  app->MenuAddRecent(a, "a.zlv");
  app->MenuAddRecent(b, "a.zlv");
  app->MenuAddRecent(c, "c.zlv");
  EXPECT_TRUE(app->ChooseMenuItem("FileQuit"));
  EXPECT_EQ(ReadAll(PrefFolder() + "/recent"), c + "\n" + b + "\n" + a + "\n");

  // After a restart both entries of the repeated name carry their folders.
  fw::FolderItem(c).Delete();
  Restart();
  const std::string folder = fw::FolderItem(Folder()).Name();
  EXPECT_EQ(RecentMenu(), (std::vector<std::string>{"a -- x", "a -- " + folder}));

  // Choosing an entry opens it (here the reading fails and says so; the list stays).
  Dialogs().ExpectMessage(2);
  EXPECT_TRUE(app->ChooseMenuItem("FileRecentItem", 1));
  EXPECT_EQ(app->pRecentDict.size(), 2u);

  // An empty list removes the file at quit.
  app->MenuClearRecent();
  EXPECT_TRUE(app->ChooseMenuItem("FileQuit"));
  EXPECT_FALSE(fw::FolderItem(PrefFolder() + "/recent").Exists());
}

TEST_F(RecentFilesTest, ReadingSkipsBlankAndMissingLinesAndShrugsOffDamage) {
  std::vector<std::string> paths;
  std::string text = "\n";
  for (int i = 0; i < 12; ++i) {
    paths.push_back(WriteFile("r" + std::to_string(i) + ".zlv", ""));
    text += paths.back() + "\r\n" + Folder() + "/gone" + std::to_string(i) + "\n\n";
  }
  text += Folder() + "\n" + std::string("\xff\xfe", 2) + "\n";
  fw::AtomicFile::WriteFile(fw::FolderItem(PrefFolder() + "/recent"), text);
  Dialogs().ExpectMsgBox();  // no quit has written "pref" yet
  Restart();
  // Every existing document is listed, however many; the limit applies at the next addition.
  ASSERT_EQ(RecentMenu().size(), 12u);
  EXPECT_EQ(app->pRecentDict[11].Path, paths[11]);
  EXPECT_TRUE(app->ChooseMenuItem("FileQuit"));
  std::string expected;
  for (const auto& p : paths) expected += p + "\n";
  EXPECT_EQ(ReadAll(PrefFolder() + "/recent"), expected);

  // A file far larger than any list the program writes is not read at all.
  fw::AtomicFile::WriteFile(fw::FolderItem(PrefFolder() + "/recent"), std::string(1 << 20, 'x'));
  Restart();
  EXPECT_EQ(RecentMenu(), (std::vector<std::string>{"＜なし＞"}));
}

TEST_F(RecentFilesTest, QuitWritesStateBeforeAskingAndACancelKeepsTheProgramRunning) {
  app->MenuAddRecent(WriteFile("kept.zlv", ""), "kept.zlv");
  app->ChooseMenuItem("FileNew");
  ListWin& doc = Doc(0);
  doc.SetModified(true);
  Dialogs().ExpectMessage(1);  // キャンセル
  EXPECT_FALSE(app->ChooseMenuItem("FileQuit"));
  EXPECT_TRUE(fw::FolderItem(PrefFolder() + "/recent").Exists());
  EXPECT_FALSE(app->Quitting());
  EXPECT_FALSE(doc.IsClosed());
  EXPECT_EQ(app->pWEcnt, 1);

  Dialogs().ExpectMessage(0);  // 保存しない
  EXPECT_TRUE(app->ChooseMenuItem("FileQuit"));
  EXPECT_TRUE(doc.IsClosed());
  EXPECT_EQ(app->pWEcnt, 0);
}

}  // namespace
