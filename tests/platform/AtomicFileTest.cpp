#include "platform/AtomicFile.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"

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
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  fw::AtomicFile file(target);
  fw::FileResult opened = file.Open();
  fw::FileResult wrote = file.Write(std::string(100, 'x'));
  fw::FileResult committed = file.Commit();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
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

}  // namespace
