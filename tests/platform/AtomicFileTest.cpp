#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"
#include "support/FileSizeLimit.h"
#include "support/Leftovers.h"
#include "support/NoPermissionOverride.h"

namespace {

class AtomicFileTest : public zelvotest::ScratchFolder {
 protected:
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& item : dir.Items()) names.push_back(item.Name());
    return names;
  }
};

TEST_F(AtomicFileTest, ReplacesKeepingPermissionsAndLeavesNoTemporary) {
  fw::FolderItem target = MakeFile("doc.zlv", "old contents");
  chmod(target.AbsolutePath().c_str(), 0640);
  fw::AtomicFile file(target);
  ASSERT_TRUE(file.Open());
  EXPECT_EQ(fw::FolderItem(file.TemporaryPath()).Parent(), dir);
  ASSERT_TRUE(file.Write("new "));
  ASSERT_TRUE(file.Write("contents"));
  EXPECT_EQ(Contents(target), "old contents") << "nothing changes before the commit";
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Contents(target), "new contents");
  struct stat st;
  stat(target.AbsolutePath().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Names(), std::vector<std::string>{"doc.zlv"});

  EXPECT_TRUE(fw::AtomicFile::WriteFile(dir.Child("fresh"), "made"));
  EXPECT_EQ(Contents(dir.Child("fresh")), "made");
}

TEST_F(AtomicFileTest, FollowsASymbolicLink) {
  fw::FolderItem real = MakeFile("real", "old");
  fw::FolderItem link = dir.Child("link");
  ASSERT_EQ(symlink("real", link.AbsolutePath().c_str()), 0);
  ASSERT_TRUE(fw::AtomicFile::WriteFile(link, "new"));
  struct stat st;
  lstat(link.AbsolutePath().c_str(), &st);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Contents(real), "new");
}

TEST_F(AtomicFileTest, AFailedOrAbandonedWriteLeavesTheOldFile) {
  fw::FolderItem target = MakeFile("doc", "old");
  {
    fw::AtomicFile abandoned(target);
    ASSERT_TRUE(abandoned.Open());
    ASSERT_TRUE(abandoned.Write("half"));
  }
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"doc"});

  // A file-size limit makes the write itself fail, as a full disk would.
  fw::FileResult opened, wrote, committed;
  {
    zelvotest::FileSizeLimit full(8);
    fw::AtomicFile file(target);
    opened = file.Open();
    wrote = file.Write(std::string(100, 'x'));
    committed = file.Commit();
  }
  EXPECT_TRUE(opened);
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(committed);
  EXPECT_EQ(committed.code, EFBIG);
  EXPECT_FALSE(committed.message.empty());
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"doc"});

  for (const fw::FolderItem& bad : {dir.Child("nofolder").Child("x"), dir}) {
    fw::FileResult r = fw::AtomicFile::WriteFile(bad, "x");
    EXPECT_FALSE(r) << bad.AbsolutePath();
    EXPECT_FALSE(r.message.empty());
  }
  EXPECT_TRUE(dir.Directory());
}

// Notes of temporary files kept in the test's own folder.
class NotedLeftoversTest : public AtomicFileTest {
 protected:
  void SetUp() override {
    AtomicFileTest::SetUp();
    notes = dir.Child("notes");
    fw::KeepLeftoverNotesIn(notes);
  }
  void TearDown() override {
    fw::KeepLeftoverNotesIn(fw::FolderItem());
    fw::SetLeftoverNoteHook(nullptr);
    AtomicFileTest::TearDown();
  }
  fw::FolderItem notes;
};

// The temporary files that outlived their writers go at the next start: a killed
// writer's, and one that a folder turned read-only kept from a write that failed, once
// the folder may be written again. What a live writer holds stays, and so does a file
// that the noted path now reaches only through a symbolic link.
TEST_F(NotedLeftoversTest, TheNextStartRemovesTheTemporariesThatOutlivedTheirWriters) {
  const fw::FolderItem target = MakeFile("out.pdf", "old");
  const std::string killed = zelvotest::KilledWriter(target, "%PDF-1.4\n");
  ASSERT_FALSE(killed.empty());

  fw::FolderItem linked = dir.Child("linked");
  ASSERT_TRUE(linked.CreateAsFolder());
  const std::string killedThere = zelvotest::KilledWriter(linked.Child("out.pdf"), "%PDF-1.4\n");
  ASSERT_FALSE(killedThere.empty());
  ASSERT_TRUE(linked.Rename("real"));
  ASSERT_EQ(symlink("real", dir.Child("linked").AbsolutePath().c_str()), 0);

  fw::FolderItem readOnly = dir.Child("readonly");
  ASSERT_TRUE(readOnly.CreateAsFolder());
  std::string kept;
  {
    fw::AtomicFile failed(readOnly.Child("doc"));
    ASSERT_TRUE(failed.Open());
    kept = failed.TemporaryPath();
    ASSERT_EQ(chmod(readOnly.AbsolutePath().c_str(), 0555), 0);
    zelvotest::NoPermissionOverride bound;
    failed.Abandon();
  }
  ASSERT_TRUE(fw::FolderItem(kept).Exists()) << "the folder let the temporary file go";
  ASSERT_EQ(chmod(readOnly.AbsolutePath().c_str(), 0755), 0);

  fw::AtomicFile going(target);
  going.NoteUntilDone();
  ASSERT_TRUE(going.Open());

  EXPECT_EQ(fw::RemoveNotedLeftovers(), 2);
  EXPECT_FALSE(fw::FolderItem(killed).Exists());
  EXPECT_FALSE(fw::FolderItem(kept).Exists());
  EXPECT_TRUE(dir.Child("real").Child(fw::FolderItem(killedThere).Name()).Exists());
  EXPECT_TRUE(fw::FolderItem(going.TemporaryPath()).Exists());
  EXPECT_EQ(Contents(target), "old");
  ASSERT_TRUE(going.Commit());
  // Each note went with its file, or once its path led there no more.
  EXPECT_TRUE(notes.Items().empty()) << notes.Items().size() << " notes stay";
}

// The user removed what a killed write left and another file came back at its name,
// made while the leftover still stood: neither a start nor the next write to the target
// takes the new file for the one noted, and the note of the file gone goes.
TEST_F(NotedLeftoversTest, ANoteWhoseFileIsNowAnotherFileRemovesNothing) {
  const fw::FolderItem target = MakeFile("out.pdf", "old");
  const std::string killed = zelvotest::KilledWriter(target, "%PDF-1.4\n");
  ASSERT_FALSE(killed.empty());
  const fw::FolderItem mine = MakeFile("mine", "%PDF-1.4\nthe user's");
  ASSERT_EQ(rename(mine.AbsolutePath().c_str(), killed.c_str()), 0);

  fw::AtomicFile next(target);
  EXPECT_EQ(next.RemoveNotedTemporaries(), 0);
  EXPECT_EQ(fw::RemoveNotedLeftovers(), 0);
  EXPECT_EQ(Contents(fw::FolderItem(killed)), "%PDF-1.4\nthe user's");
  EXPECT_TRUE(notes.Items().empty());
}

// A noted file whose folder keeps refusing is tried at three starts; the fourth gives up
// its note without reaching the folder, and the file stays where it does no harm.
TEST_F(NotedLeftoversTest, ANoteWhoseFolderKeepsFailingIsGivenUpAfterThreeStarts) {
  fw::FolderItem readOnly = dir.Child("readonly");
  ASSERT_TRUE(readOnly.CreateAsFolder());
  const std::string kept = zelvotest::KilledWriter(readOnly.Child("out.pdf"), "%PDF-1.4\n");
  ASSERT_FALSE(kept.empty());
  int tries = 0;
  fw::SetLeftoverNoteHook([&](const std::string&) { ++tries; });
  ASSERT_EQ(chmod(readOnly.AbsolutePath().c_str(), 0555), 0);
  {
    zelvotest::NoPermissionOverride bound;
    for (int start = 1; start <= 4; ++start) {
      EXPECT_EQ(fw::RemoveNotedLeftovers(), 0);
      EXPECT_EQ(notes.Items().size(), start < 4 ? 1u : 0u) << "after start " << start;
    }
  }
  ASSERT_EQ(chmod(readOnly.AbsolutePath().c_str(), 0755), 0);
  EXPECT_EQ(tries, 3);
  EXPECT_TRUE(fw::FolderItem(kept).Exists());
}

TEST(LinkRuleTest, ALinkInASharedFolderIsFollowedOnlyForItsOwnerOrTheFoldersOwner) {
  const uint32_t user = 1000, folderOwner = 0, other = 1001;
  const struct {
    const char* name;
    unsigned folderMode;
    uint32_t linkOwner;
    bool followed;
  } cases[] = {
      {"shared, the user's link", 01777, user, true},
      {"shared, the folder owner's link", 01777, folderOwner, true},
      {"shared, another user's link", 01777, other, false},
      {"sticky but not everyone's", 01775, other, true},
      {"everyone's but not sticky", 00777, other, true},
      {"a private folder", 00700, other, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fw::MayFollowLink({c.folderMode, folderOwner, c.linkOwner}, user), c.followed) << c.name;
}

// The real case needs a second user: the superuser gives the link to "nobody".
TEST_F(AtomicFileTest, AsTheSuperuserAnotherUsersLinkInASharedFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
  const uid_t nobody = 65534;
  fw::FolderItem precious = MakeFile("precious", "old");
  fw::FolderItem shared = dir.Child("shared");
  ASSERT_TRUE(shared.CreateAsFolder());
  ASSERT_EQ(chmod(shared.AbsolutePath().c_str(), 01777), 0);
  fw::FolderItem link = shared.Child("link");
  ASSERT_EQ(symlink(precious.AbsolutePath().c_str(), link.AbsolutePath().c_str()), 0);
  ASSERT_EQ(lchown(link.AbsolutePath().c_str(), nobody, nobody), 0);

  fw::FileResult refused = fw::AtomicFile::WriteFile(link, "new");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.code, EACCES);
  EXPECT_EQ(Contents(precious), "old");
  EXPECT_EQ(shared.Items().size(), 1u);

  // The folder is nobody's own: its owner's links are followed.
  ASSERT_EQ(chown(shared.AbsolutePath().c_str(), nobody, nobody), 0);
  EXPECT_TRUE(fw::AtomicFile::WriteFile(link, "new"));
  EXPECT_EQ(Contents(precious), "new");
}

}  // namespace
