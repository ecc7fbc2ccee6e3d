// The undo folder of a window: private, its own even for windows opened in the same
// second, gone with everything in it when the window closes, and its failures told in
// the plain English messages while the window carries on.
#include <string>

#include <cstdlib>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "history/UndoFolder.h"
#include "history/UndoLeftovers.h"
#include "platform/SpecialFolder.h"
#include "support/ModalAnswerer.h"

namespace {

int Mode(const fw::FolderItem& item) {
  struct stat st {};
  if (stat(item.AbsolutePath().c_str(), &st) != 0) return -1;
  return st.st_mode & 0777;
}

TEST(UndoFolderTest, StampIsFourteenDigitsOfLocalTime) {
  struct { fw::Date when; const char* stamp; } cases[] = {
      {fw::Date{2011, 3, 3, 9, 5, 7}, "20110303090507"},
      {fw::Date{1999, 12, 31, 23, 59, 59}, "19991231235959"},
  };
  for (const auto& c : cases) EXPECT_EQ(UndoStamp(c.when), c.stamp);
}

TEST(UndoFolderTest, EachWindowGetsItsOwnPrivateFolderAndRemovesOnlyThat) {
  UndoFolder first, second;
  ASSERT_TRUE(first.Create());
  ASSERT_TRUE(second.Create());  // within the same second
  EXPECT_NE(first.Item().AbsolutePath(), second.Item().AbsolutePath());
  EXPECT_EQ(first.Item().Parent(), fw::SpecialFolder::Temporary());
  EXPECT_EQ(first.Item().Name().rfind(UndoFolderPrefix() + UndoStamp(fw::Date::Now()).substr(0, 8), 0), 0u);
  EXPECT_EQ(Mode(first.Item()), 0700);

  fw::FolderItem a = first.NewSnapshot(), b = first.NewSnapshot(), other = second.NewSnapshot();
  ASSERT_TRUE(a.Exists());
  ASSERT_TRUE(b.Exists());
  EXPECT_NE(a, b);  // two snapshots in one second never share a file
  EXPECT_EQ(a.Parent(), first.Item());
  EXPECT_EQ(Mode(a), 0600);
  EXPECT_EQ(a.Length(), 0);

  fw::FolderItem firstPlace = first.Item();
  first.Remove();
  EXPECT_FALSE(firstPlace.Exists());
  EXPECT_FALSE(a.Exists());
  EXPECT_TRUE(second.Exists());
  EXPECT_TRUE(other.Exists());
  first.Remove();  // a second close finds nothing to do

  fw::FolderItem secondPlace = second.Item();
  {
    UndoFolder dropped;
    ASSERT_TRUE(dropped.Create());
    secondPlace = dropped.Item();
  }
  EXPECT_FALSE(secondPlace.Exists());  // a window dropped without its close leaves nothing
}

TEST(UndoFolderTest, FailuresAreToldAndLeaveNoSnapshot) {
  std::string saved = std::getenv("TMPDIR");
  setenv("TMPDIR", (saved + "/missing/deeper").c_str(), 1);
  UndoFolder folder;
  std::string seen;
  zelvotest::Dialogs().ExpectMsgBox(&seen);
  EXPECT_FALSE(folder.Create());
  setenv("TMPDIR", saved.c_str(), 1);
  EXPECT_EQ(seen, "Can not Create Temp Folder.");

  zelvotest::Dialogs().ExpectMsgBox(&seen);
  EXPECT_FALSE(folder.NewSnapshot().IsValid());
  EXPECT_EQ(seen, "Can not Create Temp File.");

  zelvotest::Dialogs().ExpectMsgBox(&seen);
  EXPECT_FALSE(UndoFolder::SnapshotAt("").IsValid());
  EXPECT_EQ(seen, "Can not Open Temp File.");
  folder.Remove();

  // A folder that vanished under the window: files can no longer be made in it.
  UndoFolder gone;
  ASSERT_TRUE(gone.Create());
  fw::DeleteTree(gone.Item());
  zelvotest::Dialogs().ExpectMsgBox(&seen);
  EXPECT_FALSE(gone.NewSnapshot().IsValid());
  EXPECT_EQ(seen, "Can not Create Temp File.");
}

}  // namespace
