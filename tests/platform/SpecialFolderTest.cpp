/*
 * Checks that the special folders follow HOME and the XDG and TMPDIR variables, fall back when a
 * value is unset, empty or relative, and are created when missing, and that temporary folders and
 * files are new, private and placed where asked. EnvOverride wraps each change, so every case
 * leaves the environment as it found it.
 */
#include "platform/SpecialFolder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <set>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvOverride {
 public:
  // The old value is copied before setenv or unsetenv, since the pointer getenv returned may not
  // stay valid after the change. name_ keeps the caller's pointer, so the name must outlive the
  // object; string literals do here.
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvOverride() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SpecialFolderTest, FollowsTheBaseDirectoryVariables) {
  std::string root = fw::MakeTemporaryFolder("special-").AbsolutePath();
  EnvOverride home("HOME", (root + "/home").c_str());
  struct Case {
    const char* variable;
    const char* value;
    fw::FolderItem (*folder)();
    std::string expected;
  } cases[] = {
      {"XDG_CONFIG_HOME", "/x/conf", fw::SpecialFolder::Preferences, ""},
      {"XDG_CONFIG_HOME", nullptr, fw::SpecialFolder::Preferences, root + "/home/.config"},
      {"XDG_CONFIG_HOME", "relative", fw::SpecialFolder::Preferences, root + "/home/.config"},
      {"XDG_DATA_HOME", nullptr, fw::SpecialFolder::ApplicationSupport, root + "/home/.local/share"},
      {"TMPDIR", "/x/tmp", fw::SpecialFolder::Temporary, "/x/tmp"},
      {"TMPDIR", "", fw::SpecialFolder::Temporary, "/tmp"},
  };
  for (const auto& c : cases) {
    EnvOverride env(c.variable, c.value);
    // An empty expected means the variable's own value is the answer: XDG_CONFIG_HOME=/x/conf
    // gives /x/conf. A relative value is ignored like an unset one.
    std::string expected = c.expected.empty() ? c.value : c.expected;
    fw::FolderItem folder = c.folder();
    EXPECT_EQ(folder.AbsolutePath(), expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
    // Only paths under the temporary root are checked for creation; the /x/... paths are neither
    // made nor asserted.
    if (expected.rfind(root, 0) == 0) {
      EXPECT_TRUE(folder.Directory()) << expected << " is made when missing";
    }
  }
  EXPECT_EQ(fw::SpecialFolder::Home().AbsolutePath(), root + "/home");
  fw::DeleteTree(fw::FolderItem(root));
}

TEST(SpecialFolderTest, TemporaryItemsArePrivateAndNew) {
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    // The slash in "a/b" must not lead to a subfolder: each folder's parent is the temporary
    // folder itself.
    fw::FolderItem folder = fw::MakeTemporaryFolder("a/b");
    ASSERT_TRUE(folder.Directory());
    EXPECT_EQ(folder.Parent(), fw::SpecialFolder::Temporary()) << "a slash in the prefix leads nowhere else";
    struct stat st;
    stat(folder.AbsolutePath().c_str(), &st);
    // Folders are 0700 and files 0600. The set below proves that no path repeats over the three
    // rounds.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    fw::FolderItem file = fw::MakeTemporaryFile("t-", folder);
    ASSERT_TRUE(file.Exists());
    EXPECT_EQ(file.Parent(), folder);
    EXPECT_EQ(file.Length(), 0);
    stat(file.AbsolutePath().c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(seen.insert(folder.AbsolutePath()).second);
    EXPECT_TRUE(seen.insert(file.AbsolutePath()).second);
    fw::DeleteTree(folder);
  }
  // A parent that does not exist gives an invalid item, not a file elsewhere.
  EXPECT_FALSE(fw::MakeTemporaryFile("t-", fw::FolderItem("/nonexistent/folder")).IsValid());
}

}  // namespace
