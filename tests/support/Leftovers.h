#pragma once
// What writes leave behind, and what must stay. Writes that a kill ends half-way, as
// the user's kill of a print or a crash does: the work runs in a child process, which
// is killed where the work calls `die`. Whatever the work left stays, held by nobody.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"

namespace zelvotest {

// `die` carries a word back before the kill; the word comes back, empty when none came.
using Die = std::function<void(const std::string& word)>;
inline std::string KilledWhile(const std::function<void(const Die& die)>& work) {
  int ends[2];
  if (pipe(ends) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    work([&](const std::string& word) {
      (void)!write(ends[1], word.data(), word.size());
      raise(SIGKILL);
    });
    raise(SIGKILL);
  }
  close(ends[1]);
  std::string word(PATH_MAX, '\0');
  const ssize_t n = child < 0 ? -1 : read(ends[0], word.data(), word.size());
  close(ends[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  word.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return word;
}

// A noted write killed after its first bytes. Returns its temporary file's path.
inline std::string KilledWriter(const fw::FolderItem& target, std::string_view bytes) {
  return KilledWhile([&](const Die& die) {
    fw::AtomicFile file(target);
    file.NoteUntilDone();
    die(file.Open() && file.Write(bytes) ? file.TemporaryPath() : "");
  });
}

// The user's own files beside a file `name`, named as the writer's temporary files are
// or nearly: a copy of the file, an empty file, notes, one of another naming. A write
// that takes any of them for its own leftover loses the user's data.
struct UsersFile {
  std::string name, bytes;
};
inline std::vector<UsersFile> LookAlikes(const std::string& name, const std::string& copy) {
  const std::string base = "." + name + ".";
  return {{base + "backup2024", copy}, {base + "emptyfile0", ""}, {base + "notes12345", "notes"}, {base + "short", copy}};
}

// A note is named after its file's device and inode, and holds the file's path, a NUL,
// and "born " with the file's birth time in nanoseconds, or "born none" where its file
// system keeps no birth time. A note of the earlier version held the path, and once a
// start had tried the file, a NUL and a count of starts.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  std::int64_t born = 0;  // nanoseconds since the epoch
};
inline std::string NoteName(const FileIdentity& file) {
  return std::to_string(file.device) + "." + std::to_string(file.inode);
}
inline std::string NoteText(const std::string& path, std::int64_t born) {
  return path + '\0' + "born " + std::to_string(born);
}
inline std::string NoteTextWithoutBirthTime(const std::string& path) {
  return path + '\0' + "born none";
}
// The file at `path` itself, a link not followed.
inline FileIdentity IdentityOfPath(const std::string& path) {
  struct statx file {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &file) != 0) return {};
  return {makedev(file.stx_dev_major, file.stx_dev_minor), file.stx_ino,
          file.stx_btime.tv_sec * 1000000000LL + file.stx_btime.tv_nsec};
}
// Writes a note by hand, as a damaged note, an earlier version or a write since might.
inline void WriteNote(const fw::FolderItem& notes, const FileIdentity& file, const std::string& text) {
  mkdir(notes.AbsolutePath().c_str(), 0700);
  const std::string note = notes.Child(NoteName(file)).AbsolutePath();
  const int fd = open(note.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) (void)!write(fd, text.data(), text.size());
  if (fd >= 0) close(fd);
}

// The path that the note at `note` names, empty when there is none.
inline std::string PathInNote(const std::string& note) {
  std::string text(PATH_MAX, '\0');
  const int fd = open(note.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t n = fd < 0 ? -1 : read(fd, text.data(), text.size());
  if (fd >= 0) close(fd);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text.substr(0, text.find('\0'));
}
// The path that the note of `file` in `notes` names, empty when none does.
inline std::string NotedPath(const fw::FolderItem& notes, const std::string& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return "";
  return PathInNote(notes.Child(std::to_string(st.st_dev) + "." + std::to_string(st.st_ino)).AbsolutePath());
}

// A sweep that stops at its first note until the test lets it go, wherever it runs (the
// program's own process or one of the sweep's own): its hook waits on a FIFO, which the
// test opens to see it waiting and closes to let it go. A test that never lets it go
// holds it a minute at most.
class StalledSweep {
 public:
  explicit StalledSweep(std::string fifo) : fifo_(std::move(fifo)) { mkfifo(fifo_.c_str(), 0600); }
  ~StalledSweep() { Release(); }
  StalledSweep(const StalledSweep&) = delete;
  StalledSweep& operator=(const StalledSweep&) = delete;

  fw::LeftoverNoteHook Hook() const {
    // System calls only: the sweep may run it in a child of this multi-threaded process.
    return [fifo = fifo_, left = fifo_ + ".left", once = std::make_shared<bool>(false)](const std::string&) {
      if (*once) return;
      *once = true;
      const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      // Ended once the test has opened the FIFO and closed it again.
      pollfd released{fd, 0, 0};
      if (fd >= 0) poll(&released, 1, 60000);
      if (fd >= 0) close(fd);
      const int said = open(left.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (said >= 0) close(said);
    };
  }
  // Whether the sweep came to its hook, waiting a minute at most.
  bool WaitUntilStalled() {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while ((writer_ = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 && errno == ENXIO &&
           std::chrono::steady_clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return writer_ >= 0;
  }
  bool Left() const { return access((fifo_ + ".left").c_str(), F_OK) == 0; }
  // Lets it go and waits, a minute at most, until it has gone on.
  bool ReleaseAndWait() {
    Release();
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!Left() && std::chrono::steady_clock::now() < bound)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Left();
  }
  void Release() {
    if (writer_ >= 0) close(writer_);
    writer_ = -1;
  }

 private:
  std::string fifo_;
  int writer_ = -1;
};

// The processes that starts leave behind them, their sweeps: the sweep's parent ends at
// once, so the test takes in its process's orphans (as a child subreaper does) and sees
// each sweep as a child of its own, whatever it ran or names itself yet. What is still
// running at the end is killed.
class AdoptedSweeps {
 public:
  AdoptedSweeps() : before_(Children()) { prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~AdoptedSweeps() {
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    for (pid_t pid : Adopted()) kill(pid, SIGKILL);
    WaitUntilAllEnded();
  }
  AdoptedSweeps(const AdoptedSweeps&) = delete;
  AdoptedSweeps& operator=(const AdoptedSweeps&) = delete;

  // The children taken in since, ended or not, until they are waited for.
  std::vector<pid_t> Adopted() const {
    std::vector<pid_t> adopted;
    for (pid_t pid : Children())
      if (std::find(before_.begin(), before_.end(), pid) == before_.end()) adopted.push_back(pid);
    return adopted;
  }
  // Waits for every one of them, a minute at most; whether all ended.
  bool WaitUntilAllEnded() const {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
      std::vector<pid_t> running = Adopted();
      running.erase(std::remove_if(running.begin(), running.end(),
                                   [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }),
                    running.end());
      if (running.empty()) return true;
      if (std::chrono::steady_clock::now() > bound) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  // From every process's status line: its parent is the fourth field, the first after
  // the name in parentheses, which may hold anything.
  static std::vector<pid_t> Children() {
    std::vector<pid_t> children;
    DIR* processes = opendir("/proc");
    if (!processes) return children;
    while (const dirent* entry = readdir(processes)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0) continue;
      std::string line;
      std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), line);
      const size_t named = line.rfind(')');
      if (named == std::string::npos) continue;
      std::istringstream rest(line.substr(named + 1));
      std::string state;
      pid_t parent = 0;
      if (rest >> state >> parent && parent == getpid()) children.push_back(pid);
    }
    closedir(processes);
    return children;
  }

  std::vector<pid_t> before_;
};

}  // namespace zelvotest
