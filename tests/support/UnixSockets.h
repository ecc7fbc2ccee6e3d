#pragma once
// The other end of the single-instance socket, played by a test: a launch's connection,
// a program that died leaving its socket, a running program that never answers, one
// that takes a single hand-off and ends, one that is ending.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/HandOffMessage.h"
#include "platform/LaunchLock.h"

namespace zelvotest {

inline sockaddr_un UnixAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  return address;
}

// A connection to the socket at `path` (`flags` as socket() takes them); -1 when none.
inline int ConnectTo(const std::string& path, int flags = 0) {
  const sockaddr_un address = UnixAddress(path);
  const int fd = socket(AF_UNIX, SOCK_STREAM | flags, 0);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A socket bound at `path`; listening for `backlog` peers unless it is negative.
inline int BoundSocket(const std::string& path, int backlog = -1) {
  const sockaddr_un address = UnixAddress(path);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      (backlog >= 0 && listen(fd, backlog) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sets environment variables (the folders where launches meet) for one test and puts
// them back after it; nullptr unsets one.
class ScopedEnvironment {
 public:
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A running program that takes one launch's message and closes without a word.
class MuteServer {
 public:
  explicit MuteServer(const std::string& path) : fd_(BoundSocket(path, 4)) {
    if (fd_ < 0) return;
    thread_ = std::thread([fd = fd_] {
      const int peer = accept(fd, nullptr, nullptr);
      char buffer[256];
      (void)!read(peer, buffer, sizeof buffer);
      close(peer);
    });
  }
  ~MuteServer() { Join(); }
  bool Listening() const { return fd_ >= 0; }
  // Waits until the one launch has come and gone.
  void Join() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  std::thread thread_;
};

// A running program that takes the first hand-off whole, answers as the program does,
// and then ends: a launch that needs several hand-offs finds nobody for the next.
class OneHandOffServer {
 public:
  explicit OneHandOffServer(const std::string& path) : fd_(BoundSocket(path, 4)) {
    if (fd_ < 0) return;
    thread_ = std::thread([this, path] {
      const int peer = accept(fd_, nullptr, nullptr);
      fw::HandOffReader reader;
      char buffer[65536];
      for (ssize_t n; reader.Current() == fw::HandOffReader::State::Reading &&
                      (n = read(peer, buffer, sizeof buffer)) > 0;)
        reader.Add(buffer, static_cast<size_t>(n));
      if (reader.Current() == fw::HandOffReader::State::Whole) {
        taken_ = reader.Documents();
        (void)!write(peer, fw::kHandOffTaken, sizeof fw::kHandOffTaken);
      }
      close(peer);
      close(fd_);
      fd_ = -1;
      unlink(path.c_str());
    });
  }
  ~OneHandOffServer() { Join(); }
  bool Listening() const { return thread_.joinable(); }
  // The documents of the one hand-off taken, once it has ended.
  const std::vector<std::string>& Join() {
    if (thread_.joinable()) thread_.join();
    return taken_;
  }

 private:
  int fd_;
  std::vector<std::string> taken_;
  std::thread thread_;
};

// A running program that is ending: it holds the lock, lets the launch in, and after its
// first bytes stops listening and closes the connection without a word; it lets the
// lock go only when the test says it has ended.
class EndingServer {
 public:
  explicit EndingServer(const std::string& path) : lock_(path), fd_(BoundSocket(path, 4)) {
    std::string problem;
    if (fd_ < 0 || lock_.Take(problem) != fw::LaunchLock::State::Held) return;
    thread_ = std::thread([this, path] {
      const int peer = accept(fd_, nullptr, nullptr);
      char buffer[16];
      (void)!read(peer, buffer, sizeof buffer);
      close(fd_);
      fd_ = -1;
      unlink(path.c_str());
      close(peer);
      stopped_ = true;
    });
  }
  ~EndingServer() { End(); }
  bool Listening() const { return thread_.joinable(); }
  // It has let the launch go and nobody listens any more.
  bool Stopped() const { return stopped_; }
  void End() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    lock_.Release();
  }

 private:
  fw::LaunchLock lock_;
  int fd_;
  std::atomic<bool> stopped_ = false;
  std::thread thread_;
};

}  // namespace zelvotest
