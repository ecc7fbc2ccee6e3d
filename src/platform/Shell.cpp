#include "platform/Shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Modal.h"

namespace fw {
namespace {

// The argument vectors are made before the fork: the child may only call what is safe
// between fork and exec.
struct Argv {
  explicit Argv(const std::vector<std::string>& args) : strings(args) {
    for (std::string& s : strings) direct.push_back(s.data());
    direct.push_back(nullptr);
    shell.push_back(const_cast<char*>("sh"));
    for (std::string& s : strings) shell.push_back(s.data());
    shell.push_back(nullptr);
  }
  std::vector<std::string> strings;
  std::vector<char*> direct, shell;
};

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(int fd) {
    Close();
    fd_ = fd;
    return *this;
  }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

int ExitCodeFor(int startErrno) { return startErrno == ENOENT || startErrno == ENOTDIR ? 127 : 126; }

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 126;
}

// The highest descriptor a child may have to close when close_range is missing; asked
// before the fork, as sysconf is no call for the child.
int DescriptorLimit() {
  const long limit = sysconf(_SC_OPEN_MAX);
  return limit > 0 && limit < (1 << 20) ? static_cast<int>(limit) : (1 << 20);
}

// In the child: every descriptor above the standard three goes but `keep` (the start
// report, closed on exec). One that this process inherited without close-on-exec, or
// that a library opened without it, is no business of the program started.
void CloseOtherDescriptors(int keep, int limit) {
  const unsigned k = static_cast<unsigned>(keep);
  const bool below = k <= 3 || close_range(3, k - 1, 0) == 0;
  if (below && close_range(std::max(k + 1, 3u), ~0U, 0) == 0) return;
  for (int fd = 3; fd < limit; ++fd)
    if (fd != keep) close(fd);
}

// In the child: the three standard streams, no other descriptor, default signal
// handling, then the program. A failure to start is written to errFd as errno before
// the child ends.
[[noreturn]] void RunChild(const Argv& argv, int in, int out, int err, int errFd, int descriptorLimit) {
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
    int e = errno;
    (void)!write(errFd, &e, sizeof e);
    _exit(126);
  }
  CloseOtherDescriptors(errFd, descriptorLimit);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  execv(argv.direct[0], argv.direct.data());
  int e = errno;
  if (e == ENOEXEC) {
    // A script without "#!": what a shell would have done with it.
    execv("/bin/sh", const_cast<char* const*>(argv.shell.data()));
  }
  (void)!write(errFd, &e, sizeof e);
  _exit(ExitCodeFor(e));
}

// Reads the start report: 0 once the program runs (the pipe closed on exec), else errno.
int ReadStartReport(int fd) {
  int e = 0;
  ssize_t n;
  do n = read(fd, &e, sizeof e);
  while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof e) ? e : 0;
}

bool OpenStreams(const Shell& shell, Fd& in, Fd& nullOut, ShellResult& result) {
  const std::string input = shell.InputPath.empty() ? "/dev/null" : shell.InputPath;
  in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.get() < 0) {
    result.ErrorCode = 126;
    result.Why = input + ": " + std::strerror(errno);
    return false;
  }
  nullOut = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nullOut.get() < 0) {
    result.ErrorCode = 126;
    result.Why = std::string("/dev/null: ") + std::strerror(errno);
    return false;
  }
  return true;
}

// The wait's progress dialog, shown once the wait has lasted a moment.
class ProgressWait {
 public:
  explicit ProgressWait(const std::string& text) : text_(text) {}
  // False once the user cancelled.
  bool Poll(std::chrono::milliseconds waited) {
    if (text_.empty() || !qApp) return true;
    if (!dialog_ && waited >= std::chrono::milliseconds(500)) {
      // The event loop runs beneath the wait from now on.
      waiting_ = std::make_unique<Modal::Scope>();
      dialog_ = std::make_unique<QProgressDialog>(QString::fromStdString(text_),
                                                  QStringLiteral("キャンセル"), 0, 0);
      dialog_->setWindowModality(Qt::ApplicationModal);
      dialog_->setMinimumDuration(0);
      dialog_->show();
    }
    if (dialog_) {
      QApplication::processEvents();
      return !dialog_->wasCanceled();
    }
    return true;
  }

 private:
  std::string text_;
  std::unique_ptr<Modal::Scope> waiting_;
  std::unique_ptr<QProgressDialog> dialog_;
};

// One program started by Execute or ExecuteAll and waited for. Each step reads only a
// bounded amount, so a program that floods its output cannot keep the wait from seeing
// its time-out, and only the first OutputLimit bytes are kept.
class Running {
 public:
  explicit Running(const Shell& shell) : shell_(shell) {}

  // Starts the program; false (with the result filled in) when it could not start.
  bool Begin() {
    if (shell_.Arguments.empty()) {
      result_.ErrorCode = 127;
      result_.Why = "no program";
      return false;
    }
    Fd in, nullOut;
    if (!OpenStreams(shell_, in, nullOut, result_)) return false;
    Fd out, errWrite, reportRead, reportWrite;
    int fds[2];
    if (!shell_.OutputPath.empty()) {
      out = open(shell_.OutputPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (out.get() < 0) {
        result_.OutputFailed = true;
        return Failed(shell_.OutputPath + ": " + std::strerror(errno));
      }
    } else {
      if (pipe2(fds, O_CLOEXEC) != 0) return Failed(std::strerror(errno));
      outRead_ = fds[0];
      out = fds[1];
    }
    if (pipe2(fds, O_CLOEXEC) != 0) return Failed(std::strerror(errno));
    errRead_ = fds[0];
    errWrite = fds[1];
    if (pipe2(fds, O_CLOEXEC) != 0) return Failed(std::strerror(errno));
    reportRead = fds[0];
    reportWrite = fds[1];

    const Argv argv(shell_.Arguments);
    const int limit = DescriptorLimit();
    pid_ = fork();
    if (pid_ < 0) return Failed(std::strerror(errno));
    if (pid_ == 0) {
      setpgid(0, 0);
      RunChild(argv, in.get(), out.get(), errWrite.get(), reportWrite.get(), limit);
    }
    setpgid(pid_, pid_);  // also here, so a kill of the group cannot come before the child's own call
    out.Close();
    errWrite.Close();
    reportWrite.Close();
    in.Close();
    if (const int e = ReadStartReport(reportRead.get())) {
      int status = 0;
      while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
      result_.ErrorCode = ExitCodeFor(e);
      result_.Why = std::strerror(e);
      return false;
    }
    result_.Started = true;
    for (int fd : {outRead_.get(), errRead_.get()})
      if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    start_ = std::chrono::steady_clock::now();
    return true;
  }

  // The streams still open, for the caller's poll.
  void AddPolls(std::vector<pollfd>& polls) const {
    for (int fd : {outRead_.get(), errRead_.get()})
      if (fd >= 0) polls.push_back(pollfd{fd, POLLIN, 0});
  }

  std::chrono::milliseconds Waited() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
  }

  // Reads what has come, then sees whether the program ended or its time is up. True
  // once it is over; `cancelled` stops it now.
  bool Step(bool cancelled = false) {
    Drain(outRead_, true);
    Drain(errRead_, false);
    if (waitpid(pid_, &status_, WNOHANG) == pid_) return Finish();
    const bool timeUp = shell_.TimeoutMs > 0 && Waited().count() >= shell_.TimeoutMs;
    if (timeUp || cancelled) {
      kill(-pid_, SIGKILL);
      while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {}
      result_.TimedOut = timeUp;
      result_.Cancelled = cancelled && !timeUp;
      return Finish();
    }
    return false;
  }

  ShellResult& Result() { return result_; }

 private:
  bool Failed(const std::string& why) {
    result_.ErrorCode = 126;
    result_.Why = why;
    return false;
  }

  bool Finish() {
    // What the program wrote just before it ended; a child it left running may hold the
    // pipes open, so only what is there now is read, and no more than one step's worth.
    Drain(outRead_, true);
    Drain(errRead_, false);
    outRead_.Close();
    errRead_.Close();
    result_.ErrorCode = ExitCodeOf(status_);
    return true;
  }

  void Drain(Fd& fd, bool keep) {
    if (fd.get() < 0) return;
    char buffer[65536];
    for (size_t taken = 0; taken < kStepBytes;) {
      const ssize_t n = read(fd.get(), buffer, sizeof buffer);
      if (n > 0) {
        taken += static_cast<size_t>(n);
        if (keep && result_.Output.size() < shell_.OutputLimit)
          result_.Output.append(buffer, std::min(static_cast<size_t>(n), shell_.OutputLimit - result_.Output.size()));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) fd.Close();  // end of the stream
      return;
    }
  }

  static constexpr size_t kStepBytes = 1 << 20;
  const Shell& shell_;
  ShellResult result_;
  pid_t pid_ = -1;
  int status_ = 0;
  Fd outRead_, errRead_;
  std::chrono::steady_clock::time_point start_;
};

// Waits for a poll's streams, or a moment when there are none.
void PollOnce(std::vector<pollfd>& polls) {
  if (polls.empty()) usleep(20000);
  else poll(polls.data(), polls.size(), 50);
}

}  // namespace

ShellResult Shell::Execute() const {
  Running run(*this);
  if (!run.Begin()) return std::move(run.Result());
  ProgressWait progress(ProgressText);
  std::vector<pollfd> polls;
  for (bool cancelled = false;;) {
    polls.clear();
    run.AddPolls(polls);
    PollOnce(polls);
    if (run.Step(cancelled)) break;
    cancelled = !progress.Poll(run.Waited());
  }
  return std::move(run.Result());
}

std::vector<ShellResult> Shell::ExecuteAll(const std::vector<Shell>& shells, size_t atOnce) {
  std::vector<ShellResult> results(shells.size());
  std::vector<std::unique_ptr<Running>> runs(shells.size());
  std::vector<size_t> active;
  size_t next = 0;
  std::vector<pollfd> polls;
  while (next < shells.size() || !active.empty()) {
    // A folder of many add-ons is not started all at once.
    while (next < shells.size() && active.size() < std::max<size_t>(atOnce, 1)) {
      runs[next] = std::make_unique<Running>(shells[next]);
      if (runs[next]->Begin()) active.push_back(next);
      else results[next] = std::move(runs[next]->Result());
      ++next;
    }
    if (active.empty()) continue;
    polls.clear();
    for (size_t i : active) runs[i]->AddPolls(polls);
    PollOnce(polls);
    for (size_t k = 0; k < active.size();) {
      const size_t i = active[k];
      if (runs[i]->Step()) {
        results[i] = std::move(runs[i]->Result());
        runs[i].reset();
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(k));
      } else {
        ++k;
      }
    }
  }
  return results;
}

ShellResult Shell::Start() const {
  ShellResult result;
  if (Arguments.empty()) {
    result.ErrorCode = 127;
    result.Why = "no program";
    return result;
  }
  Fd in, nullOut, reportRead, reportWrite;
  if (!OpenStreams(*this, in, nullOut, result)) return result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result.ErrorCode = 126, result.Why = std::strerror(errno), result;
  reportRead = fds[0];
  reportWrite = fds[1];
  const Argv argv(Arguments);
  const int limit = DescriptorLimit();
  // Two forks: the program becomes the child of a process that ends at once, so it is
  // never left as a zombie of ours, and it runs in a session of its own.
  const pid_t middle = fork();
  if (middle < 0) {
    result.ErrorCode = 126;
    result.Why = std::strerror(errno);
    return result;
  }
  if (middle == 0) {
    const pid_t program = fork();
    if (program == 0) {
      setsid();
      RunChild(argv, in.get(), nullOut.get(), nullOut.get(), reportWrite.get(), limit);
    }
    if (program < 0) {
      int e = errno;
      (void)!write(reportWrite.get(), &e, sizeof e);
    }
    _exit(0);
  }
  reportWrite.Close();
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
  if (const int e = ReadStartReport(reportRead.get())) {
    result.ErrorCode = ExitCodeFor(e);
    result.Why = std::strerror(e);
    return result;
  }
  result.Started = true;
  return result;
}

}  // namespace fw
