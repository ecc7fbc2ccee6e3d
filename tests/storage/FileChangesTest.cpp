// The document's file when something else touches it while the window is open: another
// program's version is asked about before a save and left alone by a close, a close
// keeps the file's dates, saves refuse links planted in shared folders, the leftovers
// of killed saves go with the next save, and a read-only file system is named as such.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "storage/ListDocumentReader.h"
#include "support/Leftovers.h"
#include "transfer/ListWinExport.h"

namespace {

using zelvotest::Dialogs;

std::string Contents(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return "(missing)";
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  close(fd);
  return bytes;
}

// The rows of the list document in a file; -1 when it holds none.
int Rows(const std::string& path) {
  const ListDocumentRead read = ReadListDocument(Contents(path));
  return read ? static_cast<int>(read.document.RowCount()) : -1;
}

std::vector<std::string> OurAttributes(const std::string& path) {
  std::vector<std::string> names;
  char list[4096];
  const ssize_t size = listxattr(path.c_str(), list, sizeof list);
  for (ssize_t i = 0; i < size; i += static_cast<ssize_t>(std::strlen(list + i)) + 1)
    if (std::string(list + i).rfind("user.zelvo.", 0) == 0) names.emplace_back(list + i);
  return names;
}

struct timespec Modified(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mtim;
}
bool operator==(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

void SetModified(const std::string& path, time_t seconds, long nanoseconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Another program's ways of changing a file: a new file renamed over it, as editors
// save, the same file rewritten where it is, or rewritten where it is with as many bytes
// and its modification time put back (touch -r).
enum class Change { Replaced, RewrittenInPlace, RewrittenTimeKept };

// Changes the file as `how` says; gives what the other program left there.
std::string ChangeBehind(const std::string& path, Change how) {
  std::string bytes = "another program's version";
  struct stat before {};
  EXPECT_EQ(stat(path.c_str(), &before), 0);
  if (how == Change::RewrittenTimeKept) {
    bytes = Contents(path);
    bytes.back() ^= 1;
  }
  if (how == Change::Replaced) {
    const std::string fresh = path + ".other";
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    EXPECT_EQ(rename(fresh.c_str(), path.c_str()), 0);
    return bytes;
  }
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fd);
  if (how != Change::RewrittenTimeKept) return bytes;
  // Putting the time back is itself a change of the file's status. Where timestamps are
  // coarse, one that falls within the tick of the window's last look at the file is
  // taken again until the clock has moved on, as it has for any rewrite a moment later.
  const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  struct stat after {};
  do {
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    stat(path.c_str(), &after);
  } while (after.st_ctim == before.st_ctim && std::chrono::steady_clock::now() < giveUp);
  EXPECT_FALSE(after.st_ctim == before.st_ctim) << "the file's status change time never moved";
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_TRUE(after.st_mtim == before.st_mtim);
  return bytes;
}

class FileChangesTest : public rowcol::DocTest {
 protected:
  std::string Path(const std::string& name) const { return Folder() + "/" + name; }

  // A document of two rows saved as `name` in the test's folder: the window's file.
  ListWin& SavedDoc(const std::string& name) {
    ListWin& w = NewDoc({"A", "B"}, 2);
    Dialogs().ExpectFile("SaveDialog", Path(name));
    app->ChooseMenuItem("FileSaveAs");
    EXPECT_EQ(w.pIdxPath, Path(name));
    EXPECT_FALSE(w.Modified());
    return w;
  }
  // A change the user makes: one more row.
  void AddRow(ListWin& w) {
    rowcol::AnswerCount("1");
    Choose("TableGenRow");
    ASSERT_TRUE(w.Modified());
  }
  // Closes the window; `answer` is the role pressed in the close question of a changed
  // document (0 保存しない), -1 when none is to come.
  void Close(ListWin& w, int answer = -1) {
    if (answer >= 0) Dialogs().ExpectMessage(answer);
    app->ChooseMenuItem("FileClose");
    ASSERT_TRUE(w.IsClosed());
  }
};

TEST_F(FileChangesTest, AFileChangedByAnotherProgramIsAskedAboutBeforeASaveWritesOverIt) {
  const struct {
    const char* name;
    Change how;
    int answer;  // 2 別名で保存, 1 キャンセル, 0 上書き保存
  } cases[] = {
      {"replaced, cancelled", Change::Replaced, 1},
      {"replaced, written over", Change::Replaced, 0},
      {"replaced, saved elsewhere", Change::Replaced, 2},
      {"rewritten in place, cancelled", Change::RewrittenInPlace, 1},
      {"rewritten in place with its time put back, cancelled", Change::RewrittenTimeKept, 1},
      {"rewritten in place with its time put back, written over", Change::RewrittenTimeKept, 0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "doc" + std::to_string(n) + ".zlv";
    const std::string elsewhere = Path("elsewhere" + std::to_string(n++) + ".zlv");
    ListWin& w = SavedDoc(name);
    const std::string theirs = ChangeBehind(Path(name), c.how);
    AddRow(w);

    std::string message;
    Dialogs().ExpectMessage(c.answer, &message);
    if (c.answer == 2) Dialogs().ExpectFile("SaveDialog", elsewhere);
    Choose("FileSave");
    EXPECT_EQ(message, "「" + name + "」は他のアプリケーションで変更されています。別名で保存しますか？");
    if (c.answer == 0) {
      EXPECT_EQ(Rows(Path(name)), 3);
      EXPECT_FALSE(w.Modified());
      Choose("FileSave");  // the file is the window's own again: no question
      EXPECT_EQ(Rows(Path(name)), 3);
    } else {
      EXPECT_EQ(Contents(Path(name)), theirs);
    }
    if (c.answer == 1) {
      EXPECT_TRUE(w.Modified());
      EXPECT_EQ(w.pIdxPath, Path(name));
      Close(w, 0);
    } else if (c.answer == 2) {
      EXPECT_EQ(Rows(elsewhere), 3);
      EXPECT_EQ(w.pIdxPath, elsewhere);
      EXPECT_EQ(w.Title(), fw::FolderItem(elsewhere).Name());
      EXPECT_FALSE(w.Modified());
      Close(w);
    } else {
      Close(w);
    }
  }
}

// A close writes where the window was shown onto its own file only, and changes none of
// the file's dates; another program's version keeps exactly what it was given.
TEST_F(FileChangesTest, ClosingTouchesOnlyTheWindowsOwnFileAndNeverItsDates) {
  gPref[22] = 0;  // the window's place is written at every close
  const struct {
    const char* name;
    bool changedBehind;
    Change how;
    bool unsaved;  // closed with 保存しない rather than unchanged
  } cases[] = {
      {"own file, unchanged", false, Change::Replaced, false},
      {"own file, not saved", false, Change::Replaced, true},
      {"replaced, unchanged", true, Change::Replaced, false},
      {"replaced, not saved", true, Change::Replaced, true},
      {"rewritten in place, unchanged", true, Change::RewrittenInPlace, false},
      {"rewritten in place with its time put back, unchanged", true, Change::RewrittenTimeKept, false},
      {"rewritten in place with its time put back, not saved", true, Change::RewrittenTimeKept, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("doc" + std::to_string(n++) + ".zlv");
    ListWin& w = SavedDoc(fw::FolderItem(path).Name());
    if (c.changedBehind) {
      // Their version comes without our records, so any that a close adds show.
      for (const std::string& attribute : OurAttributes(path)) removexattr(path.c_str(), attribute.c_str());
      ChangeBehind(path, c.how);
      if (c.how != Change::RewrittenTimeKept) SetModified(path, 1600000000, 123456789);
    }
    // Dates to the nanosecond, as file systems keep them and the window does not.
    const timespec modified = Modified(path);
    const std::string bytes = Contents(path);
    if (c.unsaved) AddRow(w);
    Close(w, c.unsaved ? 0 : -1);

    EXPECT_EQ(Contents(path), bytes);
    EXPECT_TRUE(Modified(path) == modified);
    if (c.changedBehind)
      EXPECT_EQ(OurAttributes(path), std::vector<std::string>{});
    else
      EXPECT_TRUE(fw::FolderItem(path).Resource("WPos", 128).has_value());
  }
}

// A save through a link follows the kernel's rule for links in shared folders (mode
// 1777, as /tmp): a link there is followed only when it is the user's own or belongs to
// the folder's owner. Others are played by the owners seam.
class SharedFolderTest : public FileChangesTest {
 protected:
  void SetUp() override {
    FileChangesTest::SetUp();
    shared = Path("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    precious = Path("precious.txt");
    ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(precious), "precious"));
  }
  void TearDown() override {
    fw::SetLinkPlaceHook(nullptr);
    FileChangesTest::TearDown();
  }
  // The links in the shared folder whose names begin with `start` belong to `owner`,
  // and the folder to `folderOwner`.
  static void Owners(const std::string& start, uint32_t owner, uint32_t folderOwner) {
    fw::SetLinkPlaceHook([=](const std::string& link, fw::LinkPlace& place) {
      if (fw::FolderItem(link).Name().rfind(start, 0) != 0) return;
      place.linkOwner = owner;
      place.folderOwner = folderOwner;
    });
  }
  std::string Plant(const std::string& name, const std::string& to) {
    const std::string link = shared + "/" + name;
    EXPECT_EQ(symlink(to.c_str(), link.c_str()), 0);
    return link;
  }
  std::string shared, precious;
};

TEST_F(SharedFolderTest, ASaveOrExportThroughAnotherUsersLinkIsRefused) {
  const uint32_t me = geteuid(), other = me + 1000, third = me + 2000;
  Owners("planted", other, me);
  ListWin& w = NewDoc({"A"}, 1);

  std::string message, explanation;
  Dialogs().ExpectFile("SaveDialog", Plant("planted.zlv", precious));
  Dialogs().ExpectMessage(2, &message, &explanation);
  Choose("FileSaveAs");
  EXPECT_EQ(message, "「planted.zlv」は保存されませんでした。");
  EXPECT_NE(explanation.find("他のユーザー"), std::string::npos) << explanation;
  EXPECT_EQ(Contents(precious), "precious");
  EXPECT_TRUE(w.pIdxPath.empty());

  Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    static_cast<class ListWinExport&>(static_cast<fw::WindowModal&>(d).window).Save.Push();
    d.answered = true;
  });
  Dialogs().ExpectFile("SaveDialog", Plant("planted.txt", precious));
  Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    message = m.Message;
    m.Press(m.ActionButton);
  });
  Choose("FileExport");
  EXPECT_EQ(message, "テキストを書き出せませんでした。");
  EXPECT_EQ(Contents(precious), "precious");

  // A link that belongs to the folder's owner is followed, as the kernel follows it.
  Owners("owners", third, third);
  const std::string owners = Plant("owners.zlv", Path("target.zlv"));
  Dialogs().ExpectFile("SaveDialog", owners);
  Choose("FileSaveAs");
  EXPECT_EQ(Rows(Path("target.zlv")), 1);
  EXPECT_EQ(Rows(owners), 1);
  Close(w);
}

TEST_F(SharedFolderTest, TheUsersOwnLinkToADocumentKeepsWorking) {
  ListWin& w = SavedDoc("real.zlv");
  Close(w);
  const std::string link = Plant("mine.zlv", Path("real.zlv"));
  app->GenWinDoc(link);
  ListWin& again = Doc(app->pWcnt - 1);
  ASSERT_EQ(again.pIdxPath, link);
  AddRow(again);
  Choose("FileSave");
  EXPECT_FALSE(again.Modified());
  EXPECT_EQ(Rows(Path("real.zlv")), 3);
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  Close(again);
}

// Leftovers of saves that were killed: noted temporary files beside the document,
// holding the start of a document or nothing yet. The user's own files of like names
// stay byte for byte, whatever they hold: a copy of the document, nothing at all.
TEST_F(FileChangesTest, TheNextSaveRemovesWhatKilledSavesLeftBesideTheDocumentAndNothingElse) {
  ListWin& w = SavedDoc("doc.zlv");
  const std::string document = Contents(Path("doc.zlv"));
  const std::string killed[] = {zelvotest::KilledWriter(fw::FolderItem(Path("doc.zlv")), document.substr(0, 100)),
                                zelvotest::KilledWriter(fw::FolderItem(Path("doc.zlv")), "")};
  std::vector<zelvotest::UsersFile> users = zelvotest::LookAlikes("doc.zlv", document);
  users.push_back({".other.zlv.Ab3dE6gH9j", document});  // another document's
  for (const auto& user : users) ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(Path(user.name)), user.bytes));
  // A save of the same document still going on elsewhere.
  fw::AtomicFile going(fw::FolderItem(Path("doc.zlv")));
  going.NoteUntilDone();
  ASSERT_TRUE(going.Open());
  ASSERT_TRUE(going.Write(document.substr(0, 50)));
  for (const std::string& path : killed) ASSERT_TRUE(fw::FolderItem(path).Exists()) << path;

  AddRow(w);
  Choose("FileSave");
  EXPECT_EQ(Rows(Path("doc.zlv")), 3);
  for (const std::string& path : killed) EXPECT_FALSE(fw::FolderItem(path).Exists()) << path;
  for (const auto& user : users)
    EXPECT_TRUE(fw::FolderItem(Path(user.name)).Exists() && Contents(Path(user.name)) == user.bytes) << user.name;
  EXPECT_TRUE(fw::FolderItem(going.TemporaryPath()).Exists());
  Close(w);
}

// The superuser may mount a small file system and make it read-only; elsewhere the
// test has nothing to try it on.
TEST_F(FileChangesTest, OnAReadOnlyFileSystemTheSaveMessageSaysSo) {
  const std::string mounted = Path("mounted");
  ASSERT_EQ(mkdir(mounted.c_str(), 0700), 0);
  if (geteuid() != 0 || mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "no file system of its own to make read-only";
  ListWin& w = SavedDoc("mounted/doc.zlv");
  const std::string path = Path("mounted/doc.zlv");
  const std::string bytes = Contents(path);
  const bool readOnly = mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  std::string explanation;
  if (readOnly) {
    AddRow(w);
    Dialogs().ExpectMessage(2, nullptr, &explanation);
    Choose("FileSave");
    Close(w, 0);
  }
  EXPECT_EQ(Contents(path), bytes);
  if (umount(mounted.c_str()) != 0) umount2(mounted.c_str(), MNT_DETACH);
  ASSERT_TRUE(readOnly);
  EXPECT_NE(explanation.find("読み出し専用のファイルシステム"), std::string::npos) << explanation;
  EXPECT_EQ(explanation.find("書き込みが禁止"), std::string::npos) << explanation;
}

}  // namespace
