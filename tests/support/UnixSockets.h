#pragma once
// The other end of the single-instance socket, played by a test: a launch's connection,
// a program that died leaving its socket, a running program that never answers.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>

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

}  // namespace zelvotest
