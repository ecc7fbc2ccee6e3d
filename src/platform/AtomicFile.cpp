#include "platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fw {

FileResult FileResult::Failure(int code, const std::string& step) {
  FileResult r;
  r.ok = false;
  r.code = code;
  r.message = step + " (" + std::strerror(code) + ")";
  return r;
}

namespace {

// The random end of a temporary file's name.
constexpr size_t kSuffixLength = 10;

LinkPlaceHook& TheLinkPlaceHook() {
  static LinkPlaceHook hook;
  return hook;
}

bool MayFollow(const FolderItem& link, const struct stat& linkStat) {
  struct stat folder;
  // A folder that cannot be looked at cannot be written in either: the write says so.
  if (stat(link.Parent().AbsolutePath().c_str(), &folder) != 0) return true;
  LinkPlace place{static_cast<unsigned>(folder.st_mode), folder.st_uid, linkStat.st_uid};
  if (TheLinkPlaceHook()) TheLinkPlaceHook()(link.AbsolutePath(), place);
  return MayFollowLink(place, geteuid());
}

// Follows a chain of symbolic links to the file they end at, which need not exist yet.
// A link planted by someone else in a shared folder is not followed: the item itself
// comes back with the refusal in `refused`.
FolderItem ResolveLinks(const FolderItem& item, FileResult& refused) {
  FolderItem current = item;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(current.AbsolutePath().c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (!MayFollow(current, st)) {
      refused = FileResult::Failure(EACCES, "保存先は共有フォルダに他のユーザーが置いたリンクです");
      return item;
    }
    std::string link(PATH_MAX, '\0');
    ssize_t n = readlink(current.AbsolutePath().c_str(), link.data(), link.size());
    if (n <= 0) return current;
    link.resize(static_cast<size_t>(n));
    current = link.front() == '/' ? FolderItem(link)
                                  : FolderItem(current.Parent().AbsolutePath() + "/" + link);
  }
  return current;
}

std::string RandomSuffix() {
  static std::mt19937_64 engine{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string out;
  for (size_t i = 0; i < kSuffixLength; ++i) out += kChars[engine() % (sizeof kChars - 1)];
  return out;
}

// Removes the temporary file `name` in the folder when no writer holds it: a regular
// file of the user's, still the file the name led to when it was locked.
bool RemoveIfUnheld(int folder, const char* name) {
  const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat st, now;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
    removed = fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
              now.st_ino == st.st_ino && unlinkat(folder, name, 0) == 0;
  close(fd);
  return removed;
}

// Every temporary file of a target begins so; RandomSuffix ends it.
std::string TemporaryBase(const FolderItem& target) {
  return target.Parent().AbsolutePath() + "/." + target.Name().substr(0, 200) + ".";
}
bool IsSuffix(std::string_view text) {
  return text.size() == kSuffixLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// A temporary file's name of this writer's making, whatever its target.
bool IsTemporaryName(std::string_view name) {
  return name.size() > kSuffixLength + 2 && name.front() == '.' && name[name.size() - kSuffixLength - 1] == '.' &&
         IsSuffix(name.substr(name.size() - kSuffixLength));
}

FolderItem& NotesFolder() {
  static FolderItem folder;
  return folder;
}

LeftoverNoteHook& TheLeftoverNoteHook() {
  static LeftoverNoteHook hook;
  return hook;
}

// The start's sweep reads and rewrites notes on a thread of its own while a write notes
// its temporary: each note is read or written whole under this lock, which is never
// held while a noted file's folder is reached (that may not answer). Made once and
// kept, so a sweep still running as the program ends finds it; a fork waits for it, so
// that a child that writes does not inherit it held.
std::mutex& NotesLock() {
  static std::mutex* lock = [] {
    auto* made = new std::mutex;
    pthread_atfork([] { NotesLock().lock(); }, [] { NotesLock().unlock(); }, [] { NotesLock().unlock(); });
    return made;
  }();
  return *lock;
}

// A note is named after the file it notes, which no other file shares while it lives,
// and holds the file's path, its folders' links resolved. Once a start has tried to
// remove the file, a NUL and the count of starts that tried follow the path.
std::string NoteName(const FileStamp& file) { return std::to_string(file.device) + "." + std::to_string(file.inode); }

struct Note {
  std::string path;
  int tries = 0;
  std::int64_t modified = 0;  // nanoseconds since the epoch
};

// Nothing when the note is gone; a note that cannot be read names no file.
std::optional<Note> ReadNote(const std::string& notePath) {
  const int fd = open(notePath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  std::string bytes(PATH_MAX + 16, '\0');
  const ssize_t n = fd < 0 ? -1 : read(fd, bytes.data(), bytes.size());
  Note note;
  struct stat st;
  if (fd >= 0 && fstat(fd, &st) == 0) note.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  if (fd >= 0) close(fd);
  bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
  const size_t end = bytes.find('\0');
  note.path = bytes.substr(0, end);
  if (end != std::string::npos) note.tries = std::atoi(bytes.c_str() + end + 1);
  return note;
}

// Written whole with one write into a file of its own: a note that a crash cut short
// names no file of the writer's, and is dropped at the next start.
std::string WriteNote(const std::string& tempPath, const FileStamp& temp) {
  const FolderItem& notes = NotesFolder();
  if (!notes.IsValid() || !temp.IsValid()) return "";
  if (mkdir(notes.AbsolutePath().c_str(), 0700) != 0 && errno == ENOENT) {
    mkdir(notes.Parent().AbsolutePath().c_str(), 0700);
    mkdir(notes.AbsolutePath().c_str(), 0700);
  }
  const size_t slash = tempPath.rfind('/');
  char* folder = realpath(tempPath.substr(0, slash).c_str(), nullptr);
  const std::string path = folder ? std::string(folder) + tempPath.substr(slash) : tempPath;
  std::free(folder);
  const std::string notePath = notes.AbsolutePath() + "/" + NoteName(temp);
  const std::lock_guard<std::mutex> held(NotesLock());
  const int fd = open(notePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "";
  const bool whole = write(fd, path.data(), path.size()) == static_cast<ssize_t>(path.size()) && fsync(fd) == 0;
  close(fd);
  if (whole) return notePath;
  unlink(notePath.c_str());
  return "";
}

// Opens the folder at an absolute path one name at a time, following no link.
int OpenFolderFollowingNoLink(const std::string& path) {
  int fd = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t at = 1;
  while (fd >= 0 && at < path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(at, end - at);
    at = end + 1;
    if (name.empty() || name == ".") continue;
    const int next = name == ".." ? (errno = ENOENT, -1)
                                  : openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int code = errno;
    close(fd);
    fd = next;
    errno = code;
  }
  return fd;
}

enum class NotedFile { Gone, Removed, Kept };

// The note's file goes when it is still a leftover. It is gone for good when its path no
// longer leads to it without a link: its folder went, or a link or another file now
// stands in its place.
NotedFile RemoveNoted(const std::string& path, const FileStamp& noted) {
  const size_t slash = path.rfind('/');
  if (path.empty() || path.front() != '/' || !IsTemporaryName(std::string_view(path).substr(slash + 1)))
    return NotedFile::Gone;
  const std::string name = path.substr(slash + 1);
  const int folder = OpenFolderFollowingNoLink(path.substr(0, slash));
  const auto goneFor = [](int code) { return code == ENOENT || code == ENOTDIR || code == ELOOP; };
  if (folder < 0) return goneFor(errno) ? NotedFile::Gone : NotedFile::Kept;
  NotedFile result = NotedFile::Gone;
  struct stat st;
  if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (!goneFor(errno)) result = NotedFile::Kept;
  } else if (st.st_dev == noted.device && st.st_ino == noted.inode) {
    result = RemoveIfUnheld(folder, name.c_str()) ? NotedFile::Removed : NotedFile::Kept;
  }
  close(folder);
  return result;
}

// A start tries a noted file this many times: a folder that keeps failing, one on a
// file system that no longer answers say, is then given up and its file left.
constexpr int kStartsThatTry = 3;

// A start's sweep: what it calls for each note, and when it began. A note written since
// is of this run's own writes, which see to it themselves.
struct StartSweep {
  LeftoverNoteHook hook;
  std::int64_t began = INT64_MAX;
};

// Tries the note's file and drops the note once the file is gone, or when the note no
// longer names one. A start's try is counted in the note before the file's folder is
// reached, so that a try which never returns counts too; the hook is called there.
NotedFile TryNote(const std::string& notePath, const FileStamp& noted, const StartSweep* start) {
  Note note;
  {
    const std::lock_guard<std::mutex> held(NotesLock());
    const std::optional<Note> read = ReadNote(notePath);
    if (!read || (start && read->modified >= start->began)) return NotedFile::Kept;
    note = *read;
    if (start && note.tries >= kStartsThatTry) {
      unlink(notePath.c_str());
      return NotedFile::Kept;
    }
    if (start && !note.path.empty()) {
      const std::string tries = '\0' + std::to_string(note.tries + 1);
      const int fd = open(notePath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        (void)!pwrite(fd, tries.data(), tries.size(), static_cast<off_t>(note.path.size()));
        close(fd);
      }
    }
  }
  if (start && start->hook) start->hook(notePath);
  const NotedFile file = RemoveNoted(note.path, noted);
  if (file != NotedFile::Kept) {
    // A write may have noted a new file of the same name meanwhile.
    const std::lock_guard<std::mutex> held(NotesLock());
    if (const std::optional<Note> now = ReadNote(notePath); now && now->path == note.path) unlink(notePath.c_str());
  }
  return file;
}

// One start's try at every noted file, on whatever thread: plain paths only.
int SweepNotes(const std::string& notes, const StartSweep& sweep) {
  DIR* entries = opendir(notes.c_str());
  if (!entries) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(entries)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    FileStamp noted;
    char end = 0;
    const bool named = std::sscanf(name.c_str(), "%" SCNu64 ".%" SCNu64 "%c", &noted.device, &noted.inode, &end) == 2;
    if (!named) {
      unlink((notes + "/" + name).c_str());
      continue;
    }
    if (TryNote(notes + "/" + name, noted, &sweep) == NotedFile::Removed) ++removed;
  }
  closedir(entries);
  return removed;
}

FileResult ReadOnlyFileSystem() {
  return FileResult::Failure(EROFS, "保存先は読み出し専用のファイルシステムにあります");
}

// The rename would replace a file the user may not write (only the folder is asked);
// a file without any write permission counts as read-only for the superuser too.
FileResult Replaceable(const FolderItem& target, const struct stat& old) {
  if (access(target.AbsolutePath().c_str(), W_OK) != 0) {
    if (errno == EROFS) return ReadOnlyFileSystem();
    return FileResult::Failure(EACCES, "ファイルは書き込みが禁止されています");
  }
  if ((old.st_mode & 0222) == 0) return FileResult::Failure(EACCES, "ファイルは書き込みが禁止されています");
  return {};
}

void SyncFolder(const FolderItem& folder) {
  int fd = open(folder.AbsolutePath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// What the replaced file carried beside its data stays with the document: every "user."
// extended attribute (other programs' too, such as where it was downloaded from) and
// its creation date, which the new file would otherwise start afresh.
void KeepIdentity(const FolderItem& old, FolderItem fresh) {
  CopyExtendedAttributes(old.AbsolutePath(), fresh.AbsolutePath());
  if (const std::optional<FileTime> created = old.CreationDate()) fresh.SetCreationDate(*created);
}

}  // namespace

AtomicFile::AtomicFile(const FolderItem& target) {
  FileResult refused;
  target_ = ResolveLinks(target, refused);
  if (!refused) failure_ = refused;
}

AtomicFile::~AtomicFile() {
  if (!committed_) Abandon();
}

FileResult AtomicFile::Remember(FileResult result) {
  if (!result && failure_) failure_ = result;
  return result;
}

FileResult AtomicFile::Open() {
  if (fd_ >= 0 || !failure_) return failure_;
  if (!target_.IsValid() || target_.Name().empty())
    return Remember(FileResult::Failure(EINVAL, "保存先が正しくありません"));
  struct stat old;
  bool replacing = stat(target_.AbsolutePath().c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode))
    return Remember(FileResult::Failure(EISDIR, "保存先はファイルではありません"));
  if (replacing) {
    if (FileResult writable = Replaceable(target_, old); !writable) return Remember(writable);
  }
  // Beside the target, so the rename stays within one file system.
  if (!MakeTemporary(TemporaryBase(target_))) {
    int code = errno;
    tempPath_.clear();
    if (code == EROFS) return Remember(ReadOnlyFileSystem());
    return Remember(FileResult::Failure(code, "一時ファイルを作成できません"));
  }
  if (noteWhileWriting_) notePath_ = WriteNote(tempPath_, temp_);
  if (replacing) {
    fchmod(fd_, old.st_mode & 07777);
    // Keeping the owner needs privilege; without it the file becomes the writer's.
    if (fchown(fd_, old.st_uid, old.st_gid) != 0) errno = 0;
    KeepIdentity(target_, FolderItem(tempPath_));
  }
  return {};
}

FileResult AtomicFile::Write(std::string_view bytes) {
  if (!failure_) return failure_;
  if (fd_ < 0) return Remember(FileResult::Failure(EBADF, "ファイルが開かれていません"));
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Remember(FileResult::Failure(errno, "ファイルに書き込めません"));
    bytes.remove_prefix(static_cast<size_t>(n));
    written_ += static_cast<uint64_t>(n);
  }
  // The disk starts on what is written while the rest is still being made, so that the
  // sync at the commit of a large file has little left to wait for.
  if (sync_ && written_ - flushed_ >= kWriteBehind) {
    sync_file_range(fd_, static_cast<off_t>(flushed_), static_cast<off_t>(written_ - flushed_),
                    SYNC_FILE_RANGE_WRITE);
    flushed_ = written_;
  }
  return {};
}

FileResult AtomicFile::Commit() {
  if (!failure_) {
    Abandon();
    return failure_;
  }
  if (fd_ < 0) return Remember(FileResult::Failure(EBADF, "ファイルが開かれていません"));
  FileResult result;
  if (sync_ && fsync(fd_) != 0) result = FileResult::Failure(errno, "ファイルに書き込めません");
  if (result) written_stamp_ = StampOfFile(fd_);
  // Without a sync only the close can still tell of a write that failed, so it comes
  // first. After a sync the file stays open, and locked, until it has the target's
  // name: another save of the target must not take it for a leftover.
  auto closeFile = [this] {
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || close(fd) == 0;
  };
  if (!sync_ && !closeFile() && result) result = FileResult::Failure(errno, "ファイルに書き込めません");
  if (result && rename(tempPath_.c_str(), target_.AbsolutePath().c_str()) != 0)
    result = FileResult::Failure(errno, "ファイルを置き換えられません");
  if (!result) {
    written_stamp_ = {};
    Remember(result);
    Abandon();
    return result;
  }
  // The rename itself moved the file's status change time.
  written_stamp_ = StampAfterOwnChange(written_stamp_, target_.AbsolutePath());
  closeFile();
  committed_ = true;
  tempPath_.clear();
  DropNote();
  if (sync_) SyncFolder(target_.Parent());
  return result;
}

void AtomicFile::Abandon() {
  // Unlinked while still locked, so no cleaner of leftovers meets it half gone. One its
  // folder keeps (turned read-only meanwhile) is noted for the next start.
  if (!tempPath_.empty()) {
    if (unlink(tempPath_.c_str()) == 0 || errno == ENOENT) DropNote();
    else if (notePath_.empty()) WriteNote(tempPath_, temp_);
  }
  notePath_.clear();
  tempPath_.clear();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

void AtomicFile::DropNote() {
  if (!notePath_.empty()) unlink(notePath_.c_str());
  notePath_.clear();
}

// Created with the usual mode so the umask applies to a new file, then locked. A save
// elsewhere that took the new file for a leftover in the moment before the lock has
// removed it: another name is tried.
bool AtomicFile::MakeTemporary(const std::string& base) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath_ = base + RandomSuffix();
    fd_ = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
    temp_ = StampOfFile(fd_);
    if (StampOfPath(tempPath_) == temp_) return true;
    close(fd_);
    fd_ = -1;
  }
  errno = EEXIST;
  return false;
}

int AtomicFile::RemoveNotedTemporaries() {
  if (!target_.IsValid() || target_.Name().empty() || fd_ >= 0 || !failure_ || !NotesFolder().IsValid()) return 0;
  const std::string notes = NotesFolder().AbsolutePath();
  const std::string base = TemporaryBase(target_);
  const std::string prefix = base.substr(base.rfind('/') + 1);
  const int folder = open(target_.Parent().AbsolutePath().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return 0;
  DIR* entries = fdopendir(folder);
  if (!entries) {
    close(folder);
    return 0;
  }
  // Only the notes of the files found here are read, one each, by the file's name.
  int removed = 0;
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    struct stat st;
    if (name.size() != prefix.size() + kSuffixLength || name.substr(0, prefix.size()) != prefix ||
        !IsSuffix(name.substr(prefix.size())) || fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
      continue;
    FileStamp noted;
    noted.device = st.st_dev;
    noted.inode = st.st_ino;
    if (TryNote(notes + "/" + NoteName(noted), noted, nullptr) == NotedFile::Removed) ++removed;
  }
  closedir(entries);
  return removed;
}

FileResult AtomicFile::WriteFile(const FolderItem& target, std::string_view bytes) {
  AtomicFile file(target);
  if (auto r = file.Open(); !r) return r;
  if (auto r = file.Write(bytes); !r) return r;
  return file.Commit();
}

std::string OldFileAfterFailure(const FileStamp& before, const std::string& path) {
  if (!before.IsValid()) return "";
  if (StampOfPath(path) == before) return "元のファイルは変更されていません。";
  if (access(path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR)) return "元のファイルは見つかりません。";
  return "";
}

void KeepLeftoverNotesIn(const FolderItem& folder) { NotesFolder() = folder; }

int RemoveNotedLeftovers() {
  if (!NotesFolder().IsValid()) return 0;
  return SweepNotes(NotesFolder().AbsolutePath(), {TheLeftoverNoteHook()});
}

void StartRemovingNotedLeftovers() {
  if (!NotesFolder().IsValid()) return;
  // Left to run on as the program ends: it holds nothing but its own copies, and a try
  // that never returns must not keep the program from ending.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const StartSweep sweep{TheLeftoverNoteHook(), now.tv_sec * 1000000000LL + now.tv_nsec};
  std::thread(SweepNotes, NotesFolder().AbsolutePath(), sweep).detach();
}

void SetLeftoverNoteHook(LeftoverNoteHook hook) { TheLeftoverNoteHook() = std::move(hook); }

bool MayFollowLink(const LinkPlace& place, std::uint32_t user) {
  const bool shared = (place.folderMode & S_ISVTX) && (place.folderMode & S_IWOTH);
  return !shared || place.linkOwner == user || place.linkOwner == place.folderOwner;
}

void SetLinkPlaceHook(LinkPlaceHook hook) { TheLinkPlaceHook() = std::move(hook); }

}  // namespace fw
