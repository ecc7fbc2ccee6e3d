#include "platform/LaunchLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace fw {

namespace {

// How long a launch waits for another to finish clearing a lock file away.
constexpr int kClearingTries = 100;
constexpr auto kClearingPoll = std::chrono::milliseconds(10);

std::string ParentFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A folder only this user can look into: what sits in it was put there by the user's
// own processes.
bool IsPrivateFolder(const std::string& folder) {
  struct stat st {};
  return lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         (st.st_mode & 077) == 0;
}

// Without a runtime folder the socket sits in the shared temporary folder, where any
// user may have put something at its name first; so it goes in a folder of the user's
// own, made 0700 and used only while it is exactly that. "" when it is not.
std::string MakeFolderOfOurOwn(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) == 0) {
    // Made just now with what the user's mask left of 0700.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_uid == getuid()) fchmod(fd, 0700);
    if (fd >= 0) close(fd);
  } else if (errno != EEXIST) {
    return "";
  }
  struct stat st {};
  const bool ours = lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
                    (st.st_mode & 07777) == 0700;
  return ours ? folder : "";
}

// The one kind of lock file taken: a plain file of this user that no one else may open,
// so that no one else can hold it locked.
bool IsOurLockFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 07777) == 0600;
}

struct OpenedLockFile {
  enum Outcome { Opened, Gone, Foreign, Failed } outcome = Failed;
  int fd = -1;
};

// Never waits: a FIFO is not even opened, and what opens without blocking is checked
// before it is used.
OpenedLockFile OpenLockFile(const std::string& path) {
  constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0600);
  if (fd >= 0) {
    // Made just now with what the user's mask left of 0600.
    fchmod(fd, 0600);
    return {OpenedLockFile::Opened, fd};
  }
  if (errno != EEXIST) return {};
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return {errno == ENOENT ? OpenedLockFile::Gone : OpenedLockFile::Failed};
  if (!IsOurLockFile(st)) return {OpenedLockFile::Foreign};
  fd = open(path.c_str(), flags);
  if (fd < 0) {
    if (errno == ENOENT) return {OpenedLockFile::Gone};
    return {errno == ELOOP ? OpenedLockFile::Foreign : OpenedLockFile::Failed};
  }
  // Something else may have been put at the name between the look and the open.
  if (fstat(fd, &st) != 0 || !IsOurLockFile(st)) {
    close(fd);
    return {OpenedLockFile::Foreign};
  }
  return {OpenedLockFile::Opened, fd};
}

// Takes away what sits at the lock's name in a folder of the user's own and is no lock
// file of ours (a FIFO, a link, another mode or owner): the user's processes put it
// there, none of them holds it as the lock. Launches do this under a lock on the folder,
// each looking again first, so that none takes away the lock file another just made.
bool ClearForeignLockFile(const std::string& folder, const std::string& path) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return false;
  bool locked = false;
  for (int i = 0; i < kClearingTries && !(locked = flock(dir, LOCK_EX | LOCK_NB) == 0); ++i)
    std::this_thread::sleep_for(kClearingPoll);
  bool cleared = false;
  if (locked) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) cleared = errno == ENOENT;
    else cleared = IsOurLockFile(st) || unlink(path.c_str()) == 0;
  }
  close(dir);
  return cleared;
}

// The name still names the file that was locked: the lock is the one every launch
// finds.
bool StillNamed(int fd, const std::string& path) {
  struct stat held {}, named {};
  return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

}  // namespace

std::string DefaultLaunchSocketPath(std::string& problem) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/zelvo.socket";
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvo-" + std::to_string(getuid());
  if (MakeFolderOfOurOwn(folder).empty()) {
    problem = folder + " がこのユーザーだけのフォルダではないため、この Zelvo はほかの起動と書類をやりとりしません。";
    return "";
  }
  return folder + "/zelvo.socket";
}

bool InPrivateFolder(const std::string& path) { return IsPrivateFolder(ParentFolder(path)); }

LaunchLock::LaunchLock(const std::string& socketPath)
    : path_(socketPath.empty() ? "" : socketPath + ".lock"), privateFolder_(!path_.empty() && InPrivateFolder(path_)) {}

LaunchLock::State LaunchLock::Take(std::string& problem) {
  if (fd_ >= 0) return State::Held;
  if (path_.empty()) return State::Unusable;
  // Made and checked as the socket is: our own plain file, never one planted for us to
  // follow or to be kept waiting on.
  bool foreign = false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const OpenedLockFile file = OpenLockFile(path_);
    foreign = file.outcome == OpenedLockFile::Foreign;
    if (file.outcome == OpenedLockFile::Gone) continue;
    if (file.outcome == OpenedLockFile::Foreign && privateFolder_ && ClearForeignLockFile(ParentFolder(path_), path_))
      continue;
    if (file.outcome != OpenedLockFile::Opened) break;
    if (flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      close(file.fd);
      if (e == EWOULDBLOCK) return State::Busy;
      break;
    }
    if (!StillNamed(file.fd, path_)) {
      close(file.fd);
      continue;
    }
    fd_ = file.fd;
    return State::Held;
  }
  // The launch goes on without it: it still finds a running program, and only two
  // launches at the same moment may both become one.
  problem = path_ + (foreign ? " はこのユーザーだけが読み書きするファイルではないため使えません。"
                             : " を開けません。") +
            "同時に起動した Zelvo が別々に動くことがあります。";
  return State::Unusable;
}

void LaunchLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace fw
