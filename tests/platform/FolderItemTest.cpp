/*
 * Checks fw::FolderItem against a scratch folder: path normalisation and navigation, creating,
 * listing, deleting, renaming and copying, file dates, Mac type, creator and resources, and
 * launching through a replaceable hook. Failing calls return false, and several leave the reason
 * in LastErrorCode, which the tests compare with errno values.
 */
#include "platform/FolderItem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"

using fw::FolderItem;

namespace {

class FolderItemTest : public zelvotest::ScratchFolder {};

TEST(FolderItemPathTest, NormalisesAndNavigates) {
  struct Case {
    const char* input;
    const char* path;
    const char* name;
    const char* parent;  // "" when there is none
  } cases[] = {
      {"/a/b/", "/a/b", "b", "/a"},
      {"//a//./b", "/a/b", "b", "/a"},
      {"/a", "/a", "a", "/"},
      {"/", "/", "", ""},
      {"/a/../b", "/a/../b", "b", "/a/.."},
  };
  // Repeated and trailing slashes and "." parts are dropped, but ".." is kept as a name and not
  // resolved. The root has an empty name, and its parent has an empty path.
  for (const auto& c : cases) {
    FolderItem item(c.input);
    EXPECT_EQ(item.AbsolutePath(), c.path) << c.input;
    EXPECT_EQ(item.Name(), c.name) << c.input;
    EXPECT_EQ(item.Parent().AbsolutePath(), c.parent) << c.input;
  }
  EXPECT_EQ(FolderItem("/").Child("x").AbsolutePath(), "/x");
  EXPECT_EQ(FolderItem("/a").Child("名前.zlv").Name(), "名前.zlv");
  // Child refuses an empty name, the dot entries and names holding a slash, and gives an item that
  // is not valid.
  for (const char* bad : {"", ".", "..", "a/b"}) EXPECT_FALSE(FolderItem("/a").Child(bad).IsValid()) << bad;
  EXPECT_FALSE(FolderItem().Exists());
  EXPECT_EQ(FolderItem("/").DisplayName(), "/");
  // An invalid UTF-8 byte in the name is shown as the replacement character.
  EXPECT_EQ(FolderItem("/a/b\xff" "c").DisplayName(), "b\xEF\xBF\xBD" "c");
}

TEST_F(FolderItemTest, CreatesListsAndDeletes) {
  FolderItem sub = dir.Child("sub");
  ASSERT_TRUE(sub.CreateAsFolder());
  EXPECT_TRUE(sub.Directory());
  EXPECT_FALSE(sub.CreateAsFolder());
  EXPECT_EQ(sub.LastErrorCode(), EEXIST);
  MakeFile("b.txt", "hello");
  MakeFile("a.txt");
  std::vector<std::string> names;
  for (const auto& item : dir.Items()) names.push_back(item.Name());
  // Items come back sorted by name, although b.txt was made first.
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b.txt", "sub"}));
  EXPECT_EQ(dir.Child("b.txt").Length(), 5);
  EXPECT_FALSE(dir.Child("b.txt").Directory());

  FolderItem inner = sub.Child("inner.txt");
  MakeFile("sub/inner.txt", "x");
  // A folder is removed only when it is empty, so the inner file must go first.
  EXPECT_FALSE(sub.Delete()) << "a folder with something in it stays";
  EXPECT_TRUE(inner.Delete());
  EXPECT_TRUE(sub.Delete());
  EXPECT_FALSE(sub.Exists());
}

TEST_F(FolderItemTest, DeleteTreeDoesNotFollowLinks) {
  FolderItem keep = MakeFile("keep.txt", "precious");
  FolderItem tree = dir.Child("tree");
  ASSERT_TRUE(tree.CreateAsFolder());
  ASSERT_TRUE(tree.Child("deep").CreateAsFolder());
  MakeFile("tree/deep/f", "x");
  // The link inside the tree points back at the scratch folder itself. DeleteTree must remove the
  // link and not descend through it, or keep.txt would be lost.
  ASSERT_EQ(symlink(dir.AbsolutePath().c_str(), tree.Child("up").AbsolutePath().c_str()), 0);
  EXPECT_TRUE(fw::DeleteTree(tree));
  EXPECT_FALSE(tree.Exists());
  EXPECT_EQ(Contents(keep), "precious");
}

TEST_F(FolderItemTest, RenameNeverReplaces) {
  FolderItem a = MakeFile("a", "A");
  MakeFile("b", "B");
  // Renaming onto an existing name fails with EEXIST and touches neither file. A name with a slash
  // is refused too.
  EXPECT_FALSE(a.Rename("b"));
  EXPECT_EQ(a.LastErrorCode(), EEXIST);
  EXPECT_EQ(a.Name(), "a");
  EXPECT_EQ(Contents(dir.Child("a")), "A");
  EXPECT_EQ(Contents(dir.Child("b")), "B");
  EXPECT_FALSE(a.Rename("x/y"));

  EXPECT_TRUE(a.Rename("c"));
  // On success the item itself follows the new name.
  EXPECT_EQ(a.AbsolutePath(), dir.Child("c").AbsolutePath());
  EXPECT_FALSE(dir.Child("a").Exists());
  EXPECT_EQ(Contents(a), "A");
}

TEST_F(FolderItemTest, CopyCarriesDataModeDatesAndAttributes) {
  FolderItem src = MakeFile("src", std::string("bin\0ary", 7));
  chmod(src.AbsolutePath().c_str(), 0640);
  ASSERT_TRUE(src.SetMacType("TEXT"));
  auto when = fw::FileTime(std::chrono::seconds(1000000000));
  ASSERT_TRUE(src.SetModificationDate(when));

  FolderItem dst = dir.Child("dst");
  // The copy keeps the NUL byte inside the data, the permission bits, the Mac type and the
  // modification date. Copying onto an existing file fails and leaves that file as it was.
  ASSERT_TRUE(src.CopyTo(dst));
  EXPECT_EQ(Contents(dst), std::string("bin\0ary", 7));
  struct stat st;
  stat(dst.AbsolutePath().c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dst.MacType(), "TEXT");
  EXPECT_EQ(dst.ModificationDate(), when);

  FolderItem taken = MakeFile("taken", "old");
  EXPECT_FALSE(src.CopyTo(taken));
  EXPECT_EQ(Contents(taken), "old");
}

TEST_F(FolderItemTest, DatesAreReadAndSet) {
  FolderItem f = MakeFile("f", "x");
  auto created = f.CreationDate();
  ASSERT_TRUE(created.has_value());
  auto now = std::chrono::system_clock::now();
  EXPECT_LT(std::chrono::abs(now - *created), std::chrono::minutes(1));

  // Nanosecond parts are included to show that both dates round-trip at full precision.
  auto c = fw::FileTime(std::chrono::seconds(946684800)) + std::chrono::nanoseconds(123456789);
  auto m = fw::FileTime(std::chrono::seconds(1234567890)) + std::chrono::nanoseconds(5);
  ASSERT_TRUE(f.SetCreationDate(c));
  ASSERT_TRUE(f.SetModificationDate(m));
  EXPECT_EQ(f.CreationDate(), c);
  EXPECT_EQ(f.ModificationDate(), m);
  // Metadata changes leave both dates alone.
  ASSERT_TRUE(f.SetMacCreator("vJq5"));
  ASSERT_TRUE(f.SetResource("TEXT", 128, "x"));
  EXPECT_EQ(f.CreationDate(), c);
  EXPECT_EQ(f.ModificationDate(), m);

  EXPECT_FALSE(dir.Child("missing").ModificationDate().has_value());
  EXPECT_FALSE(dir.Child("missing").SetModificationDate(m));
}

TEST_F(FolderItemTest, TypeCreatorAndResources) {
  FolderItem f = MakeFile("doc.zlv");
  EXPECT_EQ(f.MacType(), "");
  EXPECT_EQ(f.MacCreator(), "");
  EXPECT_FALSE(f.Resource("plst", 0).has_value());

  ASSERT_TRUE(f.SetMacType("Zelv"));
  ASSERT_TRUE(f.SetMacCreator("vJq5"));
  std::string blob("a\0b\xff", 4);
  ASSERT_TRUE(f.SetResource("plst", 0, blob));
  // An empty resource is stored and read back as present, while another id of the same type stays
  // absent.
  ASSERT_TRUE(f.SetResource("STR#", 128, ""));
  EXPECT_EQ(f.MacType(), "Zelv");
  EXPECT_EQ(f.MacCreator(), "vJq5");
  EXPECT_EQ(f.Resource("plst", 0), blob);
  EXPECT_EQ(f.Resource("STR#", 128), "");
  EXPECT_FALSE(f.Resource("plst", 1).has_value());

  EXPECT_TRUE(f.RemoveResource("plst", 0));
  EXPECT_FALSE(f.Resource("plst", 0).has_value());
  EXPECT_TRUE(f.RemoveResource("plst", 0)) << "removing what is absent is no failure";
  EXPECT_TRUE(f.SetMacType(""));
  EXPECT_EQ(f.MacType(), "");

  // Setting a type on a missing file fails without creating the file.
  EXPECT_FALSE(dir.Child("missing").SetMacType("TEXT"));
  EXPECT_FALSE(dir.Child("missing").Exists());
}

TEST_F(FolderItemTest, LaunchGoesThroughTheHook) {
  std::vector<std::string> launched;
  fw::SetLaunchHook([&](const std::string& path) {
    launched.push_back(path);
    return true;
  });
  FolderItem f = MakeFile("readme.rtf");
  EXPECT_TRUE(f.Launch());
  // A missing file never reaches the hook, so only one path is recorded. The hook is cleared
  // before the check so that it does not outlive the captured vector.
  EXPECT_FALSE(dir.Child("missing").Launch());
  fw::SetLaunchHook(nullptr);
  EXPECT_EQ(launched, (std::vector<std::string>{f.AbsolutePath()}));
}

}  // namespace
