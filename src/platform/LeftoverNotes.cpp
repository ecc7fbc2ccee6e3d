#include "platform/LeftoverNotes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/MountTable.h"

namespace fw {

namespace {

FolderItem& NotesFolder() {
  static FolderItem folder;
  return folder;
}

LeftoverNoteHook& TheLeftoverNoteHook() {
  static LeftoverNoteHook hook;
  return hook;
}

// The most notes one sweep tries; the rest wait for the next.
constexpr size_t kNotesASweep = 1000;
// A path, a NUL and a birth time.
constexpr size_t kLargestNote = PATH_MAX + 32;
constexpr std::string_view kBorn = "born ";
// In place of the birth time where the file system keeps none.
constexpr std::string_view kNoBirthTime = "none";
// In the notes folder beside the notes: the start's sweep holds it locked for as long as
// it runs.
constexpr char kSweepLock[] = "sweeping";

// Each note is read or written whole while its folder is locked: a start's sweep runs in
// a process of its own beside the program's writes. The lock is never held while a noted
// file's folder is reached, which may not answer.
//
// From here on to the end of Sweep nothing allocates memory or takes a lock but with a
// system call: the start's sweep runs it in a child of the program, which has threads.
class NotesHeld {
 public:
  explicit NotesHeld(const char* notes) : fd_(open(notes, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    while (fd_ >= 0 && flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~NotesHeld() {
    if (fd_ >= 0) close(fd_);
  }
  NotesHeld(const NotesHeld&) = delete;
  NotesHeld& operator=(const NotesHeld&) = delete;

 private:
  int fd_;
};

bool IsGone(int code) { return code == ENOENT || code == ENOTDIR || code == ELOOP || code == ENXIO; }

// In nanoseconds since the epoch. A birth time far beyond any clock's (one a damaged
// file system gives, say) is none.
std::optional<std::int64_t> BirthTime(const struct statx& file) {
  std::int64_t nanoseconds = 0;
  if (!(file.stx_mask & STATX_BTIME) ||
      __builtin_mul_overflow(file.stx_btime.tv_sec, std::int64_t{1000000000}, &nanoseconds) ||
      __builtin_add_overflow(nanoseconds, std::int64_t{file.stx_btime.tv_nsec}, &nanoseconds))
    return std::nullopt;
  return nanoseconds;
}

bool DeviceOf(int fd, std::uint64_t& device) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  device = st.st_dev;
  return true;
}

// Opens the folder at an absolute path one name at a time, following no link. Where the
// path leads nowhere, `last` is the device of the last folder it reached.
int OpenFolderFollowingNoLink(const char* path, size_t length, std::uint64_t& last) {
  char name[NAME_MAX + 1];
  int fd = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t at = 1;
  while (fd >= 0 && at < length) {
    const char* slash = static_cast<const char*>(std::memchr(path + at, '/', length - at));
    const size_t end = slash ? static_cast<size_t>(slash - path) : length;
    const size_t size = end - at;
    int next = -1;
    if (size > NAME_MAX) {
      errno = ENAMETOOLONG;
    } else {
      std::memcpy(name, path + at, size);
      name[size] = '\0';
      next = openat(fd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    const int code = errno;
    if (next < 0) DeviceOf(fd, last);
    close(fd);
    fd = next;
    errno = code;
    at = end + 1;
  }
  return fd;
}

enum class Outcome { Gone, Removed, Kept };

// The noted file, open at `name` in the folder, goes when it is still a leftover: the
// very file noted, a regular file of the user's that no live writer holds, and still at
// that name once locked. Born when it was; where its file system keeps no birth time,
// still without one, at the name the writer made it with (the caller's `name`).
Outcome RemoveIfUnheld(int folder, const char* name, const NotedIdentity& noted) {
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return IsGone(errno) ? Outcome::Gone : Outcome::Kept;
  struct statx opened;
  const bool looked = statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_UID | STATX_INO | STATX_BTIME, &opened) == 0;
  Outcome outcome = looked ? Outcome::Gone : Outcome::Kept;
  const bool same = looked && S_ISREG(opened.stx_mode) && opened.stx_uid == geteuid() &&
                    makedev(opened.stx_dev_major, opened.stx_dev_minor) == noted.device &&
                    opened.stx_ino == noted.inode && BirthTime(opened) == noted.born;
  struct stat now;
  if (same && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    outcome = Outcome::Kept;
  } else if (same && fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == noted.device &&
             now.st_ino == noted.inode) {
    if (unlinkat(folder, name, 0) == 0) outcome = Outcome::Removed;
    else if (!IsGone(errno)) outcome = Outcome::Kept;
  }
  close(fd);
  return outcome;
}

// The note's file goes when it is still a leftover. It is gone for good when its path
// leads elsewhere now on its own file system: its folder went, or a link or another file
// stands in its place. A path that ends on another file system (the file's one is not
// mounted now) may lead to it again.
Outcome RemoveNoted(const char* path, const NotedIdentity& noted) {
  const char* slash = std::strrchr(path, '/');
  if (path[0] != '/' || !slash || !IsTemporaryFileName(slash + 1)) return Outcome::Gone;
  std::uint64_t device = 0;
  const int folder = OpenFolderFollowingNoLink(path, static_cast<size_t>(slash - path), device);
  if (folder < 0) return IsGone(errno) && device == noted.device ? Outcome::Gone : Outcome::Kept;
  Outcome outcome = Outcome::Gone;
  struct stat st;
  if (fstatat(folder, slash + 1, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (!IsGone(errno) || !DeviceOf(folder, device) || device != noted.device) outcome = Outcome::Kept;
  } else if (st.st_dev == noted.device && st.st_ino == noted.inode) {
    outcome = RemoveIfUnheld(folder, slash + 1, noted);
  }
  close(folder);
  return outcome;
}

// Drops the note of a file gone for good, unless a write has noted another file under
// its name meanwhile, one that got the gone file's inode back.
void DropNoteNaming(const char* notes, const char* notePath, const char* path, size_t length) {
  const NotesHeld held(notes);
  const int fd = open(notePath, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  char bytes[kLargestNote + 1];
  const ssize_t n = read(fd, bytes, sizeof bytes);
  close(fd);
  if (n > static_cast<ssize_t>(length) && std::memcmp(bytes, path, length) == 0 && bytes[length] == '\0')
    unlink(notePath);
}

// A note to try: the note, the path it names and which file it is.
struct Planned {
  std::string note, path;
  NotedIdentity noted;
};

int Sweep(const std::vector<Planned>& plan, const std::string& notes, const LeftoverNoteHook& hook) {
  int removed = 0;
  for (const Planned& planned : plan) {
    if (hook) hook(planned.note);
    const Outcome outcome = RemoveNoted(planned.path.c_str(), planned.noted);
    if (outcome == Outcome::Removed) ++removed;
    if (outcome != Outcome::Kept)
      DropNoteNaming(notes.c_str(), planned.note.c_str(), planned.path.c_str(), planned.path.size());
  }
  return removed;
}

// The end of what the start's sweep runs.

std::string NoteName(std::uint64_t device, std::uint64_t inode) {
  return std::to_string(device) + "." + std::to_string(inode);
}

// A path as a note holds it: absolute, every folder's link resolved.
bool IsPlainPath(std::string_view path) {
  if (path.empty() || path.front() != '/') return false;
  for (size_t at = 1; at <= path.size();) {
    const size_t end = std::min(path.find('/', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    if (name.empty() || name == "." || name == "..") return false;
    at = end + 1;
  }
  return true;
}

struct Note {
  std::string path;
  bool tells = false;  // false in a note of an earlier version, which cannot tell its file
  std::optional<std::int64_t> born;
};

// The note's path, a NUL and the birth time, or that there is none. An earlier version
// wrote no birth time: the path alone, and once a start had tried the file, a NUL and a
// count of starts. Nothing when the note is gone, or is none (cut short by a crash, say).
std::optional<Note> ReadNote(const std::string& notePath) {
  const int fd = open(notePath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes(kLargestNote + 1, '\0');
  const ssize_t n = read(fd, bytes.data(), bytes.size());
  close(fd);
  if (n <= 0 || static_cast<size_t>(n) > kLargestNote) return std::nullopt;
  bytes.resize(static_cast<size_t>(n));
  const size_t end = bytes.find('\0');
  Note note{bytes.substr(0, end), false, std::nullopt};
  if (!IsPlainPath(note.path)) return std::nullopt;
  if (end == std::string::npos) return note;
  const std::string_view rest = std::string_view(bytes).substr(end + 1);
  if (rest.substr(0, kBorn.size()) == kBorn) {
    note.tells = true;
    if (rest.substr(kBorn.size()) == kNoBirthTime) return note;
    std::int64_t born = 0;
    const char* last = rest.data() + rest.size();
    const auto [at, error] = std::from_chars(rest.data() + kBorn.size(), last, born);
    if (error != std::errc() || at != last) return std::nullopt;
    note.born = born;
    return note;
  }
  const bool count = !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
  return count ? std::optional<Note>(note) : std::nullopt;
}

// The notes a sweep tries, read before it begins: the notes of this run's own writes,
// made later, are theirs to see to. A note that names no file of the writer's goes now.
std::vector<Planned> NotesToTry(const std::string& notes) {
  std::vector<Planned> plan;
  DIR* entries = opendir(notes.c_str());
  if (!entries) return plan;
  const std::optional<std::string> mounts = ReadMountTable();
  const NotesHeld held(notes.c_str());
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || name == kSweepLock) continue;
    if (plan.size() >= kNotesASweep) break;
    const std::string notePath = notes + "/" + name;
    NotedIdentity noted;
    char end = 0;
    const bool named = std::sscanf(name.c_str(), "%" SCNu64 ".%" SCNu64 "%c", &noted.device, &noted.inode, &end) == 2;
    const std::optional<Note> note = named ? ReadNote(notePath) : std::nullopt;
    // A note that names no file goes; so does one of an earlier version, which cannot
    // tell its file from one made later at its name and inode: the file stays, as no
    // later sweep could tell it either.
    if (!note || !note->tells) {
      unlink(notePath.c_str());
      continue;
    }
    // Without the table of mounts no folder is known to answer.
    if (!mounts || ReachesFileSystemThatMayNotAnswer(*mounts, note->path)) continue;
    noted.born = note->born;
    plan.push_back({notePath, note->path, noted});
  }
  closedir(entries);
  return plan;
}

// The highest descriptor the sweep's process may have to close when close_range is
// missing; asked before the fork, as sysconf is no call for the child.
int DescriptorLimit() {
  const long limit = sysconf(_SC_OPEN_MAX);
  return limit > 0 && limit < (1 << 20) ? static_cast<int>(limit) : (1 << 20);
}

// The lock of the start's sweep, locked; -1 while an earlier start's sweep still holds it
// (or it cannot be made), and then no sweep starts, for sure.
int TakeSweepLock(const std::string& notes) {
  const std::string path = notes + "/" + kSweepLock;
  const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  int locked;
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked == 0) return fd;
  close(fd);
  return -1;
}

// In the sweep's process: none of the program's descriptors stays open there but the
// sweep's lock, so that nothing the program holds (its display connection, the socket
// later launches meet it at, the lock that makes it the one program, a pipe a launcher
// reads to its end) outlives the program. Nor does it keep the program's current folder
// busy. Whether the lock stays held.
bool LeaveTheProgramsDescriptors(int limit, int lock) {
  // Above the standard three, which are made anew.
  const int held = lock > 2 ? lock : fcntl(lock, F_DUPFD, 3);
  if (held < 0) return false;
  const unsigned kept = static_cast<unsigned>(held);
  if (close_range(0, kept - 1, 0) != 0 || close_range(kept + 1, ~0U, 0) != 0)
    for (int fd = 0; fd < limit; ++fd)
      if (fd != held) close(fd);
  // The standard three lead nowhere, so that no file the sweep opens takes their place.
  if (open("/dev/null", O_RDWR) == 0) {
    dup2(0, 1);
    dup2(0, 2);
  }
  (void)!chdir("/");
  return true;
}

}  // namespace

void KeepLeftoverNotesIn(const FolderItem& folder) { NotesFolder() = folder; }

void SetLeftoverNoteHook(LeftoverNoteHook hook) { TheLeftoverNoteHook() = std::move(hook); }

std::optional<NotedIdentity> IdentityOf(int fd) {
  struct statx file;
  if (fd < 0 || statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &file) != 0) return std::nullopt;
  return NotedIdentity{makedev(file.stx_dev_major, file.stx_dev_minor), file.stx_ino, BirthTime(file)};
}

// Written whole with one write into a file of its own: a note that a crash cut short
// names no file, and is dropped at the next start.
std::string WriteLeftoverNote(const std::string& path, const NotedIdentity& file) {
  const FolderItem& notes = NotesFolder();
  if (!notes.IsValid()) return "";
  if (mkdir(notes.AbsolutePath().c_str(), 0700) != 0 && errno == ENOENT) {
    mkdir(notes.Parent().AbsolutePath().c_str(), 0700);
    mkdir(notes.AbsolutePath().c_str(), 0700);
  }
  const size_t slash = path.rfind('/');
  char* folder = realpath(path.substr(0, slash).c_str(), nullptr);
  const std::string resolved = folder ? std::string(folder) + path.substr(slash) : path;
  std::free(folder);
  const std::string text = resolved + '\0' + std::string(kBorn) +
                           (file.born ? std::to_string(*file.born) : std::string(kNoBirthTime));
  const std::string notePath = notes.AbsolutePath() + "/" + NoteName(file.device, file.inode);
  const NotesHeld held(notes.AbsolutePath().c_str());
  const int fd = open(notePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "";
  const bool whole = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  close(fd);
  if (whole) return notePath;
  unlink(notePath.c_str());
  return "";
}

bool RemoveNotedFile(std::uint64_t device, std::uint64_t inode) {
  if (!NotesFolder().IsValid()) return false;
  const std::string notes = NotesFolder().AbsolutePath();
  const std::string notePath = notes + "/" + NoteName(device, inode);
  std::optional<Note> note;
  {
    const NotesHeld held(notes.c_str());
    note = ReadNote(notePath);
  }
  if (!note || !note->tells) return false;
  const Outcome outcome = RemoveNoted(note->path.c_str(), {device, inode, note->born});
  if (outcome != Outcome::Kept) DropNoteNaming(notes.c_str(), notePath.c_str(), note->path.c_str(), note->path.size());
  return outcome == Outcome::Removed;
}

int RemoveNotedLeftovers() {
  if (!NotesFolder().IsValid()) return 0;
  const std::string notes = NotesFolder().AbsolutePath();
  return Sweep(NotesToTry(notes), notes, TheLeftoverNoteHook());
}

void StartRemovingNotedLeftovers() {
  if (!NotesFolder().IsValid()) return;
  const std::string notes = NotesFolder().AbsolutePath();
  const int lock = TakeSweepLock(notes);
  if (lock < 0) return;
  const std::vector<Planned> plan = NotesToTry(notes);
  if (plan.empty()) {
    close(lock);
    return;
  }
  const LeftoverNoteHook hook = TheLeftoverNoteHook();
  const int limit = DescriptorLimit();
  // Two forks: the sweep runs in the child of a process that ends at once, so the
  // program has nothing to wait for, now or as it ends, and a sweep that never returns
  // is nobody's zombie. The lock goes with the sweep's process: the program lets go of
  // its own hold once the sweep has it.
  const pid_t middle = fork();
  if (middle == 0) {
    if (fork() == 0 && LeaveTheProgramsDescriptors(limit, lock)) {
      prctl(PR_SET_NAME, "zelvo-leftovers");
      Sweep(plan, notes, hook);
    }
    _exit(0);
  }
  if (middle > 0)
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
  close(lock);
}

}  // namespace fw
