#include "platform/Shell.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProgressDialog>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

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

// In the child: the three standard streams, default signal handling, then the program.
// A failure to start is written to errFd as errno before the child ends.
[[noreturn]] void RunChild(const Argv& argv, int in, int out, int err, int errFd) {
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
    int e = errno;
    (void)!write(errFd, &e, sizeof e);
    _exit(126);
  }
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
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace

ShellResult Shell::Execute() const {
  ShellResult result;
  if (Arguments.empty()) {
    result.ErrorCode = 127;
    result.Why = "no program";
    return result;
  }
  Fd in, nullOut;
  if (!OpenStreams(*this, in, nullOut, result)) return result;
  Fd out, outRead, errRead, errWrite, reportRead, reportWrite;
  int fds[2];
  if (!OutputPath.empty()) {
    out = open(OutputPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.get() < 0) {
      result.OutputFailed = true;
      result.ErrorCode = 126;
      result.Why = OutputPath + ": " + std::strerror(errno);
      return result;
    }
  } else {
    if (pipe2(fds, O_CLOEXEC) != 0) return result.ErrorCode = 126, result.Why = std::strerror(errno), result;
    outRead = fds[0];
    out = fds[1];
  }
  if (pipe2(fds, O_CLOEXEC) != 0) return result.ErrorCode = 126, result.Why = std::strerror(errno), result;
  errRead = fds[0];
  errWrite = fds[1];
  if (pipe2(fds, O_CLOEXEC) != 0) return result.ErrorCode = 126, result.Why = std::strerror(errno), result;
  reportRead = fds[0];
  reportWrite = fds[1];

  const Argv argv(Arguments);
  const pid_t pid = fork();
  if (pid < 0) {
    result.ErrorCode = 126;
    result.Why = std::strerror(errno);
    return result;
  }
  if (pid == 0) {
    setpgid(0, 0);
    RunChild(argv, in.get(), out.get(), errWrite.get(), reportWrite.get());
  }
  setpgid(pid, pid);  // also here, so a kill of the group cannot come before the child's own call
  out.Close();
  errWrite.Close();
  reportWrite.Close();
  in.Close();
  if (const int e = ReadStartReport(reportRead.get())) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    result.ErrorCode = ExitCodeFor(e);
    result.Why = std::strerror(e);
    return result;
  }
  result.Started = true;

  for (int fd : {outRead.get(), errRead.get()})
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  const auto start = std::chrono::steady_clock::now();
  ProgressWait progress(ProgressText);
  bool exited = false;
  int status = 0;
  char buffer[65536];
  auto drain = [&](Fd& fd, bool keep) {
    if (fd.get() < 0) return;
    for (;;) {
      const ssize_t n = read(fd.get(), buffer, sizeof buffer);
      if (n > 0) {
        if (keep) result.Output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) fd.Close();  // end of the stream
      return;
    }
  };
  while (!exited) {
    pollfd polls[2];
    nfds_t count = 0;
    for (int fd : {outRead.get(), errRead.get()})
      if (fd >= 0) polls[count++] = pollfd{fd, POLLIN, 0};
    if (count) poll(polls, count, 50);
    else usleep(20000);
    drain(outRead, true);
    drain(errRead, false);
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      exited = true;
      break;
    }
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    const bool timeUp = TimeoutMs > 0 && waited.count() >= TimeoutMs;
    const bool cancelled = !progress.Poll(waited);
    if (timeUp || cancelled) {
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
      result.TimedOut = timeUp;
      result.Cancelled = cancelled && !timeUp;
      exited = true;
    }
  }
  // What the program wrote just before it ended; a child it left running may hold the
  // pipes open, so only what is there now is read.
  drain(outRead, true);
  drain(errRead, false);
  result.ErrorCode = ExitCodeOf(status);
  return result;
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
      RunChild(argv, in.get(), nullOut.get(), nullOut.get(), reportWrite.get());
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
