/*
 * Forks a child that mounts a FUSE file system in a mount namespace of its own and serves
 * /dev/fuse with raw reads and writes: it answers init and attribute requests, writes each
 * looked-up name to a pipe, and never answers the lookup. The constructor first reads one Ready
 * record from that pipe to learn whether the mount worked, then opens the child's namespace for
 * JoinInChild. After that the same pipe carries names, one per line, which ReadLookups appends to
 * lookups_. End kills and reaps the child and closes both descriptors, and can run more than once.
 */
#include "support/StalledFolder.h"

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace zelvotest {

namespace {

// What the server says first: the step that failed and why, or step 0 once it serves.
struct Ready {
  // Index into kSteps of the step that failed; 0 means the server is serving.
  int step = 0;
  int error = 0;
};
// Entry 0 is empty because step 0 is success; the constructor maps any step outside 1 to 3 to 0
// before indexing.
constexpr const char* kSteps[] = {"", "a mount namespace of its own", "private mounts", "mounting FUSE"};

// The kernel wants room for its largest request, whatever the server will take.
char gRequest[(1 << 20) + 4096];

// Header and body go out in one writev, as each reply must be a single write; the error is sent
// negated, and with no body only the header part is written.
void Reply(int fuse, uint64_t unique, int error, const void* body, size_t size) {
  fuse_out_header header{};
  header.len = static_cast<uint32_t>(sizeof header + size);
  header.error = -error;
  header.unique = unique;
  iovec parts[] = {{&header, sizeof header}, {const_cast<void*>(body), size}};
  (void)!writev(fuse, parts, size ? 2 : 1);
}

// The server, in the child: system calls only, as the test that forked it has threads.
[[noreturn]] void Serve(int fuse, const char* folder, const char* options, int report) {
  // errno is read into the record first, before the write can change it.
  auto fail = [report](int step) {
    const Ready said{step, errno};
    (void)!write(report, &said, sizeof said);
    _exit(1);
  };
  if (unshare(CLONE_NEWNS) != 0) fail(1);
  // Making every mount private keeps the FUSE mount below from spreading into the test's own
  // namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) fail(2);
  // The options name the /dev/fuse descriptor the child inherited from the constructor.
  if (mount("zelvotest", folder, "fuse.zelvotest", MS_NOSUID | MS_NODEV, options) != 0) fail(3);
  const Ready ready;
  (void)!write(report, &ready, sizeof ready);
  for (;;) {
    const ssize_t n = read(fuse, gRequest, sizeof gRequest);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) continue;
    // A short read, or any error not retried above, ends the server quietly.
    if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) _exit(0);  // unmounted
    const auto* in = reinterpret_cast<const fuse_in_header*>(gRequest);
    const char* body = gRequest + sizeof *in;
    switch (in->opcode) {
      case FUSE_INIT: {
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        out.minor = FUSE_KERNEL_MINOR_VERSION;
        out.max_readahead = reinterpret_cast<const fuse_init_in*>(body)->max_readahead;
        out.max_write = 4096;
        out.time_gran = 1;
        Reply(fuse, in->unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_GETATTR: {
        fuse_attr_out out{};
        // Every node is reported as a directory, echoing the node id asked about.
        out.attr.ino = in->nodeid;
        out.attr.mode = S_IFDIR | 0755;
        out.attr.nlink = 2;
        Reply(fuse, in->unique, 0, &out, sizeof out);
        break;
      }
      case FUSE_LOOKUP: {
        // Never answered: the name goes to the test, and the asker waits.
        const size_t length = strnlen(body, static_cast<size_t>(n) - sizeof *in);
        iovec parts[] = {{const_cast<char*>(body), length}, {const_cast<char*>("\n"), 1}};
        (void)!writev(report, parts, 2);
        break;
      }
      case FUSE_FORGET:
      case FUSE_BATCH_FORGET:
      // Forgets take no reply, and an ignored interrupt leaves the lookup pending.
      case FUSE_INTERRUPT:  // what asked stays asking
        break;
      default:
        Reply(fuse, in->unique, ENOSYS, nullptr, 0);
    }
  }
}

}  // namespace

StalledFolder::StalledFolder(const std::string& folder) {
  const int fuse = open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fuse < 0) {
    unavailable_ = std::string("FUSE is not available here: /dev/fuse: ") + std::strerror(errno);
    return;
  }
  // rootmode is octal, the directory type bits.
  const std::string options = "fd=" + std::to_string(fuse) + ",rootmode=40000,user_id=" + std::to_string(geteuid()) +
                              ",group_id=" + std::to_string(getegid());
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    close(fuse);
    unavailable_ = std::string("no pipe to the FUSE server: ") + std::strerror(errno);
    return;
  }
  const pid_t parent = getpid();
  server_ = fork();
  if (server_ == 0) {
    // The child dies with the test; the getppid check covers a test that ended before prctl ran.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    // None of the test's other descriptors: a pipe whose end the test waits for must not
    // stay open here.
    const unsigned low = static_cast<unsigned>(std::min(fuse, ends[1]));
    const unsigned high = static_cast<unsigned>(std::max(fuse, ends[1]));
    // Only 0 to 2, the FUSE descriptor and the pipe's write end stay open; with fuse 5 and the
    // write end 7, this closes 3 to 4, then 6, then 8 onward.
    close_range(3, low - 1, 0);
    close_range(low + 1, high - 1, 0);
    close_range(high + 1, ~0U, 0);
    Serve(fuse, folder.c_str(), options.c_str(), ends[1]);
  }
  // The server alone holds the connection: its end is the end of every request.
  close(fuse);
  close(ends[1]);
  report_ = ends[0];
  Ready said{-1, 0};
  ssize_t n;
  while ((n = read(report_, &said, sizeof said)) < 0 && errno == EINTR) {}
  // A failed fork also lands here: the write end is closed, so the read sees end of file.
  if (server_ < 0 || n != static_cast<ssize_t>(sizeof said) || said.step != 0) {
    const int step = said.step > 0 && said.step < 4 ? said.step : 0;
    unavailable_ = std::string("FUSE is not available here: ") +
                   (step ? std::string(kSteps[step]) + ": " + std::strerror(said.error) : "the server did not start");
    End();
    return;
  }
  // The namespace stays reachable through this descriptor for children that join it.
  namespace_ = open(("/proc/" + std::to_string(server_) + "/ns/mnt").c_str(), O_RDONLY | O_CLOEXEC);
  if (namespace_ < 0) {
    unavailable_ = std::string("the FUSE server's mount namespace: ") + std::strerror(errno);
    End();
  }
}

StalledFolder::~StalledFolder() { End(); }

bool StalledFolder::JoinInChild() const { return namespace_ >= 0 && setns(namespace_, CLONE_NEWNS) == 0; }

void StalledFolder::ReadLookups(int waitMs) {
  if (report_ < 0) return;
  pollfd ready{report_, POLLIN, 0};
  // With waitMs 0 this only checks; one read takes at most 4096 bytes.
  if (poll(&ready, 1, waitMs) <= 0) return;
  char bytes[4096];
  const ssize_t n = read(report_, bytes, sizeof bytes);
  if (n > 0) lookups_.append(bytes, static_cast<size_t>(n));
}

bool StalledFolder::WaitForLookup(const std::string& name) {
  const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // Newlines on both sides match whole lines only, so "ab" is not found in a lookup of "xab".
  while (("\n" + Lookups()).find("\n" + name + "\n") == std::string::npos) {
    if (report_ < 0 || std::chrono::steady_clock::now() > bound) return false;
    ReadLookups(100);
  }
  return true;
}

const std::string& StalledFolder::Lookups() {
  ReadLookups(0);
  return lookups_;
}

void StalledFolder::End() {
  if (server_ > 0) {
    kill(server_, SIGKILL);
    // Reaping waits for the child to be gone; its end fails every lookup still waiting.
    while (waitpid(server_, nullptr, 0) < 0 && errno == EINTR) {}
  }
  server_ = -1;
  // Both descriptors are reset to -1, so a second End closes nothing twice.
  for (int* fd : {&namespace_, &report_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

}  // namespace zelvotest
