#pragma once
// A disk that fills, as a test can make one: while a FileSizeLimit lives, a write that
// would take any file of the process past its size fails with EFBIG, as a full disk's
// write fails, instead of ending the process with SIGXFSZ. Output a test writes to a
// file meanwhile may be lost: keep what to check and check it after.
#include <sys/resource.h>

#include <csignal>

namespace zelvotest {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  void (*oldHandler_)(int);
  rlimit saved_{};
};

}  // namespace zelvotest
