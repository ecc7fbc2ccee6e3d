#include "platform/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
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

// Follows a chain of symbolic links to the file they end at, which need not exist yet.
FolderItem ResolveLinks(const FolderItem& item) {
  FolderItem current = item;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(current.AbsolutePath().c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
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
  for (int i = 0; i < 10; ++i) out += kChars[engine() % (sizeof kChars - 1)];
  return out;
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

AtomicFile::AtomicFile(const FolderItem& target) : target_(ResolveLinks(target)) {}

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
  // The rename would replace a file the user may not write (only the folder is asked);
  // a file without any write permission counts as read-only for the superuser too.
  if (replacing && (access(target_.AbsolutePath().c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0))
    return Remember(FileResult::Failure(EACCES, "ファイルは書き込みが禁止されています"));
  // Beside the target, so the rename stays within one file system; created with the
  // usual mode so the umask applies to a new file.
  std::string base = target_.Parent().AbsolutePath() + "/." + target_.Name().substr(0, 200) + ".";
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    tempPath_ = base + RandomSuffix();
    fd_ = open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    int code = errno;
    tempPath_.clear();
    return Remember(FileResult::Failure(code, "一時ファイルを作成できません"));
  }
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
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0 && result) result = FileResult::Failure(errno, "ファイルに書き込めません");
  if (result && rename(tempPath_.c_str(), target_.AbsolutePath().c_str()) != 0)
    result = FileResult::Failure(errno, "ファイルを置き換えられません");
  if (!result) {
    Remember(result);
    Abandon();
    return result;
  }
  committed_ = true;
  tempPath_.clear();
  if (sync_) SyncFolder(target_.Parent());
  return result;
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) unlink(tempPath_.c_str());
  tempPath_.clear();
}

FileResult AtomicFile::WriteFile(const FolderItem& target, std::string_view bytes) {
  AtomicFile file(target);
  if (auto r = file.Open(); !r) return r;
  if (auto r = file.Write(bytes); !r) return r;
  return file.Commit();
}

}  // namespace fw
