#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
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

// Every temporary file of a target begins so; RandomSuffix ends it.
std::string TemporaryBase(const FolderItem& target) {
  return target.Parent().AbsolutePath() + "/." + target.Name().substr(0, 200) + ".";
}
bool IsSuffix(std::string_view text) {
  // Plain comparisons, not std::isalnum, which reads the locale: a start's sweep asks in
  // a child of the program, where only plain code may run.
  const auto letterOrDigit = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  };
  return text.size() == kSuffixLength && std::all_of(text.begin(), text.end(), letterOrDigit);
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
  if (noteWhileWriting_ && tempIdentity_) notePath_ = WriteLeftoverNote(tempPath_, *tempIdentity_);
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
    else if (notePath_.empty() && tempIdentity_) WriteLeftoverNote(tempPath_, *tempIdentity_);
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
    tempIdentity_ = IdentityOf(fd_);
    if (StampOfPath(tempPath_) == temp_) return true;
    close(fd_);
    fd_ = -1;
  }
  errno = EEXIST;
  return false;
}

int AtomicFile::RemoveNotedTemporaries() {
  if (!target_.IsValid() || target_.Name().empty() || fd_ >= 0 || !failure_) return 0;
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
    if (RemoveNotedFile(st.st_dev, st.st_ino)) ++removed;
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

bool IsTemporaryFileName(std::string_view name) {
  return name.size() > kSuffixLength + 2 && name.front() == '.' && name[name.size() - kSuffixLength - 1] == '.' &&
         IsSuffix(name.substr(name.size() - kSuffixLength));
}

bool MayFollowLink(const LinkPlace& place, std::uint32_t user) {
  const bool shared = (place.folderMode & S_ISVTX) && (place.folderMode & S_IWOTH);
  return !shared || place.linkOwner == user || place.linkOwner == place.folderOwner;
}

void SetLinkPlaceHook(LinkPlaceHook hook) { TheLinkPlaceHook() = std::move(hook); }

}  // namespace fw
