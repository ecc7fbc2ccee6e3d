#include "platform/AtomicFile.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"
#include "support/FileSizeLimit.h"
#include "support/Leftovers.h"
#include "support/NoPermissionOverride.h"
#include "support/StalledFolder.h"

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
  // A killed writer's temporary file, its note written anew from its path as `text` has it.
  std::string KilledAndNotedAs(const fw::FolderItem& target,
                               const std::function<std::string(const std::string&)>& text) {
    const std::string killed = zelvotest::KilledWriter(target, "%PDF-1.4\n");
    zelvotest::WriteNote(notes, zelvotest::IdentityOfPath(killed), text(killed));
    return killed;
  }
  // Neither a start nor the next write to the target removes the file at `path`, nor
  // changes it. Whether it stays.
  bool NeitherRemoves(const fw::FolderItem& target, const std::string& path) {
    struct stat before, after;
    if (lstat(path.c_str(), &before) != 0) {
      ADD_FAILURE() << "no file at " << path;
      return false;
    }
    EXPECT_EQ(fw::AtomicFile(target).RemoveNotedTemporaries(), 0);
    EXPECT_EQ(fw::RemoveNotedLeftovers(), 0);
    if (lstat(path.c_str(), &after) != 0) {
      ADD_FAILURE() << "the file went";
      return false;
    }
    EXPECT_TRUE(after.st_ino == before.st_ino && after.st_mode == before.st_mode && after.st_size == before.st_size &&
                after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
    return true;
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

// Notes that name what is no leftover of the writer's: as a damaged or another's note
// might, as one of a file gone now names the user's file that took its name and inode
// (the user removed the leftover, then saved a file of theirs there), as a note of the
// earlier version, which cannot tell its file from such a one, does, and as a note that
// tells its file by name alone does where the file system keeps birth times. Neither a
// start nor the next write to the target removes the file, nor changes it.
TEST_F(NotedLeftoversTest, AFileThatIsNoLeftoverOfTheWritersStays) {
  const fw::FolderItem target = MakeFile("out.pdf", "old");
  const std::string temporaryName = dir.AbsolutePath() + "/.out.pdf.AbCdEfGhIj";
  // Notes the file at `path` as born `earlier` nanoseconds before it was.
  const auto noted = [&](const std::string& path, std::int64_t earlier) {
    const zelvotest::FileIdentity file = zelvotest::IdentityOfPath(path);
    zelvotest::WriteNote(notes, file, zelvotest::NoteText(path, file.born - earlier));
    return path;
  };
  const struct {
    const char* name;
    std::function<std::string()> make;  // the file and its note; the file's path
  } cases[] = {
      {"the user's document, named as no temporary file is",
       [&] { return noted(MakeFile("doc.zlv", "%PDF-1.4\n").AbsolutePath(), 0); }},
      {"a FIFO named as a temporary file",
       [&] { return mkfifo(temporaryName.c_str(), 0600) == 0 ? noted(temporaryName, 0) : ""; }},
      {"the user's file at a leftover's name and inode, born after it",
       [&] { return noted(MakeFile(".out.pdf.AbCdEfGhIj", "%PDF-1.4\nthe user's").AbsolutePath(), 1); }},
      {"a leftover noted by the earlier version, tried at one start",
       [&] {
         return KilledAndNotedAs(target, [](const std::string& path) { return path + std::string("\0" "1", 2); });
       }},
      {"a leftover noted as if its file system kept no birth time, where it keeps one",
       [&] { return KilledAndNotedAs(target, zelvotest::NoteTextWithoutBirthTime); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    if (!NeitherRemoves(target, path)) continue;
    EXPECT_TRUE(notes.Items().empty()) << "a note that names no leftover stays";
    ASSERT_EQ(unlink(path.c_str()), 0);
  }
}

// A write that noted a new temporary file at the inode of a file being removed, once it
// is free again, keeps its note: a note goes after its file only while it still names
// that file's path.
TEST_F(NotedLeftoversTest, ANoteThatAWriteTookMeanwhileStays) {
  const fw::FolderItem target = MakeFile("out.pdf", "old");
  const std::string killed = zelvotest::KilledWriter(target, "%PDF-1.4\n");
  ASSERT_FALSE(killed.empty());
  const std::string newer = dir.AbsolutePath() + "/.out.pdf.NewerWrite";
  std::string note;
  fw::SetLeftoverNoteHook([&](const std::string& tried) {
    note = tried;
    zelvotest::WriteNote(notes, zelvotest::IdentityOfPath(killed), zelvotest::NoteText(newer, 1));
  });
  EXPECT_EQ(fw::RemoveNotedLeftovers(), 1);
  EXPECT_FALSE(fw::FolderItem(killed).Exists());
  EXPECT_EQ(zelvotest::PathInNote(note), newer) << "the newer write's note went";
}

// A noted file that a start cannot remove stays noted for as long as it may still be a
// leftover, however many starts try it: here its folder turned read-only. The start
// after the folder may be written again removes it.
TEST_F(NotedLeftoversTest, ANoteWhoseFolderRefusesStaysUntilItsFileCanGo) {
  fw::FolderItem readOnly = dir.Child("readonly");
  ASSERT_TRUE(readOnly.CreateAsFolder());
  const std::string kept = zelvotest::KilledWriter(readOnly.Child("out.pdf"), "%PDF-1.4\n");
  ASSERT_FALSE(kept.empty());
  int tries = 0;
  fw::SetLeftoverNoteHook([&](const std::string&) { ++tries; });
  ASSERT_EQ(chmod(readOnly.AbsolutePath().c_str(), 0555), 0);
  {
    zelvotest::NoPermissionOverride bound;
    for (int start = 1; start <= 5; ++start) {
      EXPECT_EQ(fw::RemoveNotedLeftovers(), 0);
      EXPECT_EQ(notes.Items().size(), 1u) << "after start " << start;
    }
  }
  ASSERT_EQ(chmod(readOnly.AbsolutePath().c_str(), 0755), 0);
  EXPECT_EQ(tries, 5);
  EXPECT_TRUE(fw::FolderItem(kept).Exists());
  EXPECT_EQ(fw::RemoveNotedLeftovers(), 1);
  EXPECT_FALSE(fw::FolderItem(kept).Exists());
  EXPECT_TRUE(notes.Items().empty());
}

// A killed print to a disk that the user then took out: where the PDF was to go, a start
// finds an empty folder of another file system, or none at all. The note stays, and the
// start after the disk is back removes the file.
TEST_F(NotedLeftoversTest, ANoteWhoseFileSystemIsNotMountedWaitsForIt) {
  const std::string disk = dir.AbsolutePath() + "/disk", media = dir.AbsolutePath() + "/media";
  ASSERT_EQ(mkdir(disk.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(media.c_str(), 0700), 0);
  if (geteuid() != 0 || mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
    GTEST_SKIP() << "no file system of its own to take out";
  struct Unmount {
    std::string disk, media;
    ~Unmount() {
      umount2(media.c_str(), MNT_DETACH);
      umount2(disk.c_str(), MNT_DETACH);
    }
  } unmount{disk, media};
  ASSERT_EQ(mkdir((disk + "/folder").c_str(), 0700), 0);
  for (const char* folder : {"", "/folder"}) {
    SCOPED_TRACE(std::string("in ") + (*folder ? folder : "the disk's top"));
    ASSERT_EQ(mount(disk.c_str(), media.c_str(), nullptr, MS_BIND, nullptr), 0);
    const std::string kept = zelvotest::KilledWriter(fw::FolderItem(media + folder + "/out.pdf"), "%PDF-1.4\n");
    ASSERT_FALSE(kept.empty());

    ASSERT_EQ(umount(media.c_str()), 0);
    EXPECT_EQ(fw::RemoveNotedLeftovers(), 0);
    EXPECT_EQ(notes.Items().size(), 1u) << "the note went while its disk was out";
    ASSERT_EQ(mount(disk.c_str(), media.c_str(), nullptr, MS_BIND, nullptr), 0);
    EXPECT_EQ(fw::RemoveNotedLeftovers(), 1);
    EXPECT_FALSE(fw::FolderItem(kept).Exists());
    EXPECT_TRUE(notes.Items().empty());
    ASSERT_EQ(umount(media.c_str()), 0);
  }
}

// A noted file on a file system that may not answer (sshfs whose network went away, say)
// is not reached by a start: its folder is never asked, where the sweep would wait for
// good, and the note stays for the next write there. The other notes are tried.
TEST_F(NotedLeftoversTest, AStartDoesNotReachAFolderThatMayNotAnswer) {
  const std::string folder = dir.AbsolutePath() + "/remote";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  zelvotest::StalledFolder stalled(folder);
  if (!stalled.Unavailable().empty()) GTEST_SKIP() << stalled.Unavailable();
  const zelvotest::FileIdentity remote{1, 2, 3};
  zelvotest::WriteNote(notes, remote, zelvotest::NoteText(folder + "/.out.pdf.AbCdEfGhIj", remote.born));
  const std::string killed = zelvotest::KilledWriter(dir.Child("out.pdf"), "%PDF-1.4\n");
  ASSERT_FALSE(killed.empty());

  // The start, where the folder stands.
  const pid_t start = fork();
  if (start == 0) _exit(stalled.JoinInChild() ? fw::RemoveNotedLeftovers() : 100);
  ASSERT_GT(start, 0);
  int status = 0;
  const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  pid_t waited;
  while ((waited = waitpid(start, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < bound)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const bool ended = waited == start;
  const std::string asked = stalled.Lookups();
  stalled.End();  // lets a sweep that asked go on
  if (!ended) waitpid(start, &status, 0);
  EXPECT_TRUE(ended) << "the sweep waited on the folder";
  EXPECT_EQ(asked, "") << "the folder was asked for these names";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_FALSE(fw::FolderItem(killed).Exists());
  EXPECT_EQ(notes.Items().size(), 1u);
  EXPECT_TRUE(notes.Child(zelvotest::NoteName(remote)).Exists());
}

// Only one start's sweep runs at a time: one that waits for good (on an overlay over a
// FUSE folder that never answers, say) keeps every later start from adding another
// beside it. Once it ends, a start sweeps again.
TEST_F(NotedLeftoversTest, AStartSweepsOnlyWhenNoEarlierSweepStillRuns) {
  // A print still going on keeps its note through every sweep.
  fw::AtomicFile going(dir.Child("out.pdf"));
  going.NoteUntilDone();
  ASSERT_TRUE(going.Open());
  zelvotest::AdoptedSweeps sweeps;
  zelvotest::StalledSweep first(dir.AbsolutePath() + "/first");
  fw::SetLeftoverNoteHook(first.Hook());
  fw::StartRemovingNotedLeftovers();
  ASSERT_TRUE(first.WaitUntilStalled()) << "no sweep started";
  for (int start = 2; start <= 4; ++start) fw::StartRemovingNotedLeftovers();
  ASSERT_EQ(sweeps.Adopted().size(), 1u) << "sweeps run side by side";
  ASSERT_TRUE(first.ReleaseAndWait());
  ASSERT_TRUE(sweeps.WaitUntilAllEnded());

  zelvotest::StalledSweep next(dir.AbsolutePath() + "/next");
  fw::SetLeftoverNoteHook(next.Hook());
  fw::StartRemovingNotedLeftovers();
  EXPECT_TRUE(next.WaitUntilStalled()) << "the sweep that ended still kept the next from starting";
  EXPECT_TRUE(next.ReleaseAndWait());
  EXPECT_TRUE(sweeps.WaitUntilAllEnded());
  EXPECT_TRUE(fw::FolderItem(going.TemporaryPath()).Exists());
  EXPECT_TRUE(going.Commit());
}

// Notes of temporary files on a file system that keeps no birth time, as ext4 made with
// small inodes or a network share: here ramfs, mounted in the test's folder.
class LeftoversWithoutBirthTimeTest : public NotedLeftoversTest {
 protected:
  void SetUp() override {
    NotedLeftoversTest::SetUp();
    const std::string folder = dir.AbsolutePath() + "/ramfs";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser mounts a file system that keeps no birth time (ramfs)";
    if (mount("ramfs", folder.c_str(), "ramfs", 0, "mode=0700") != 0)
      GTEST_SKIP() << "ramfs cannot be mounted here: " << std::strerror(errno);
    mounted = fw::FolderItem(folder);
    struct statx file {};
    const fw::FolderItem probe = MakeFile("ramfs/probe", "");
    ASSERT_EQ(statx(AT_FDCWD, probe.AbsolutePath().c_str(), 0, STATX_BTIME, &file), 0);
    ASSERT_EQ(unlink(probe.AbsolutePath().c_str()), 0);
    if (file.stx_mask & STATX_BTIME) GTEST_SKIP() << "ramfs keeps birth times on this kernel";
  }
  void TearDown() override {
    if (mounted.IsValid()) umount2(mounted.AbsolutePath().c_str(), MNT_DETACH);
    NotedLeftoversTest::TearDown();
  }
  fw::FolderItem mounted;
};

// A save killed there leaves its temporary file, noted by its own random name: the next
// save of the file removes it, and so does the next start.
TEST_F(LeftoversWithoutBirthTimeTest, AKilledSavesTemporaryGoesWithTheNextSaveOrStart) {
  const fw::FolderItem target = MakeFile("ramfs/doc.zlv", "old");
  const struct {
    const char* name;
    std::function<int()> next;  // how many files it removed
  } cases[] = {
      {"the next save",
       [&] {
         fw::AtomicFile save(target);
         const int removed = save.RemoveNotedTemporaries();
         EXPECT_TRUE(save.Open() && save.Write("new") && save.Commit());
         return removed;
       }},
      {"the next start", [] { return fw::RemoveNotedLeftovers(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string killed = zelvotest::KilledWriter(target, std::string(1 << 20, 'x'));
    ASSERT_FALSE(killed.empty());
    EXPECT_EQ(zelvotest::NotedPath(notes, killed), std::filesystem::canonical(killed).string());
    EXPECT_EQ(c.next(), 1);
    EXPECT_FALSE(fw::FolderItem(killed).Exists());
    EXPECT_EQ(mounted.Items().size(), 1u) << "a temporary file stays";
    EXPECT_TRUE(notes.Items().empty());
  }
}

// What is no leftover of the writer's stays there, as anywhere: a write still going on,
// the user's file put at a leftover's name, a file that a note names with a birth time
// it has none of. Neither a start nor the next write to the target removes it.
TEST_F(LeftoversWithoutBirthTimeTest, AFileThatIsNoLeftoverOfTheWritersStays) {
  const fw::FolderItem target = MakeFile("ramfs/out.pdf", "old");
  std::optional<fw::AtomicFile> going;
  const struct {
    const char* name;
    std::function<std::string()> make;  // the file and its note; the file's path
    bool noteStays;
  } cases[] = {
      {"a write still going on",
       [&] {
         going.emplace(target);
         going->NoteUntilDone();
         return going->Open() && going->Write("%PDF-1.4\n") ? going->TemporaryPath() : "";
       },
       true},
      {"the user's file put at a leftover's name",
       [&] {
         const std::string killed = zelvotest::KilledWriter(target, "%PDF-1.4\n");
         const fw::FolderItem mine = MakeFile("ramfs/mine", "%PDF-1.4\nthe user's");
         return rename(mine.AbsolutePath().c_str(), killed.c_str()) == 0 ? killed : "";
       },
       false},
      {"a leftover noted with a birth time",
       [&] { return KilledAndNotedAs(target, [](const std::string& path) { return zelvotest::NoteText(path, 0); }); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.make();
    if (!NeitherRemoves(target, path)) continue;
    EXPECT_EQ(notes.Items().size(), c.noteStays ? 1u : 0u);
    if (going) {
      EXPECT_TRUE(going->Commit());
      going.reset();
    }
    unlink(path.c_str());
  }
  EXPECT_EQ(Contents(target), "%PDF-1.4\n") << "the write going on was lost";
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
