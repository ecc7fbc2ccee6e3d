#include "platform/SingleInstance.h"

#include "platform/FolderItem.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace fw {

namespace {

constexpr char kMagic[] = "zelvo-open-3";
// The receiver's answer once it holds a whole hand-off; the sender reports success only
// after reading it.
constexpr char kTaken[] = "zelvo-taken";
// The digits of a message's count of documents and of the messages that follow it.
constexpr size_t kCountDigits = 4;
constexpr size_t kMaxFollowing = 9999;
constexpr int kTimeoutMs = 2000;
// How long a launch waits for the one holding the lock to listen, and how often it
// looks; a program comes up in well under a second, a loaded machine takes longer.
constexpr int kStartingMs = 20000;
constexpr auto kStartingPoll = std::chrono::milliseconds(20);
// A peer that has not finished its hand-off by then is dropped, and only a few are
// heard at once: nobody can hold the running program's sockets open. Later launches
// wait their turn, so a sender waits for its answer longer than a few silent peers can
// last.
constexpr int kPeerIdleMs = 3000;
constexpr int kMaxPeers = 4;
constexpr int kAnswerMs = 15000;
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

std::string DefaultSocketPath(std::string& problem) {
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

bool OwnedByMe(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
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

// The process at the other end of a connected socket runs as this user (checked on
// both sides: the server of the sender, the sender by the server).
bool PeerIsMe(qintptr descriptor) {
  struct ucred cred {};
  socklen_t length = sizeof cred;
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
  return cred.uid == getuid();
}

// The sender has closed its end: it no longer waits for the answer, so it has already
// told its user that nothing was handed over.
bool SenderGone(qintptr descriptor) {
  char byte;
  return recv(static_cast<int>(descriptor), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

bool Absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool ReadNumber(const std::string& digits, size_t& number) {
  if (digits.empty() || digits.size() > kCountDigits || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  number = std::stoul(digits);
  return true;
}

// One hand-off, its messages on one connection, answered once the running program
// holds them all.
HandOffResult SendHandOff(const std::string& socketPath, const std::vector<std::string>& messages) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath));
  if (!socket.waitForConnected(kTimeoutMs)) {
    // Only a socket nobody listens on means no program runs; one too busy to let us in
    // must not be taken over by a second program.
    const auto error = socket.error();
    return error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError
               ? HandOffResult::NoneRunning
               : HandOffResult::Refused;
  }
  // The socket file may be ours while another user's program answers on it.
  if (!PeerIsMe(socket.socketDescriptor())) {
    socket.abort();
    return HandOffResult::NoneRunning;
  }
  QElapsedTimer waited;
  waited.start();
  auto left = [&waited] { return static_cast<int>(std::max<qint64>(0, kAnswerMs - waited.elapsed())); };
  for (const std::string& message : messages) {
    socket.write(message.data(), static_cast<qint64>(message.size()));
    while (socket.bytesToWrite() > 0)
      if (!socket.waitForBytesWritten(left())) return HandOffResult::Refused;
  }
  const std::string taken(kTaken, sizeof kTaken);
  std::string answer;
  for (;;) {
    const QByteArray bytes = socket.readAll();
    answer.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (answer.size() >= taken.size()) break;
    if (socket.state() != QLocalSocket::ConnectedState || left() == 0) return HandOffResult::Refused;
    socket.waitForReadyRead(left());
  }
  socket.disconnectFromServer();
  return answer.compare(0, taken.size(), taken) == 0 ? HandOffResult::Taken : HandOffResult::Refused;
}

}  // namespace

std::string EncodeHandOff(const std::vector<std::string>& documents, size_t following) {
  // NUL ends every field: it is the one byte no path can hold. The count after the
  // magic tells a whole message from one whose sender died halfway.
  std::string message = kMagic;
  message += '\0';
  message += std::to_string(documents.size());
  message += '\0';
  message += std::to_string(following);
  message += '\0';
  for (const auto& d : documents) {
    message += d;
    message += '\0';
  }
  return message;
}

bool DecodeHandOff(const std::string& message, std::vector<std::string>& documents, size_t* following) {
  documents.clear();
  if (message.size() > kMaxHandOffBytes) return false;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find('\0', start);
    if (end == std::string::npos) return false;  // cut short
    if (fields.size() > kMaxHandOffDocuments + 3) return false;
    fields.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  size_t count = 0, after = 0;
  if (fields.size() < 3 || fields[0] != kMagic || !ReadNumber(fields[1], count) || !ReadNumber(fields[2], after))
    return false;
  if (count != fields.size() - 3 || count > kMaxHandOffDocuments) return false;
  // The running program has another current folder: a relative name would be read
  // against it and name some other file.
  if (!std::all_of(fields.begin() + 3, fields.end(), Absolute)) return false;
  documents.assign(fields.begin() + 3, fields.end());
  if (following) *following = after;
  return true;
}

HandOffReader::State HandOffReader::Fail() {
  part_.clear();
  part_.shrink_to_fit();
  documents_.clear();
  documents_.shrink_to_fit();
  return state_ = State::Foreign;
}

HandOffReader::State HandOffReader::Add(const char* data, size_t size) {
  if (state_ != State::Reading) return state_;
  if (size > kMaxHandOffTotalBytes - total_) return Fail();
  total_ += size;
  part_.append(data, size);
  for (;;) {
    // Each byte is looked at once here: a message that comes a few bytes at a time
    // costs no more than one that comes whole.
    while (needed_ == 0 || fields_ < needed_) {
      const void* end = std::memchr(part_.data() + scanned_, '\0', part_.size() - scanned_);
      if (!end) {
        scanned_ = part_.size();
        break;
      }
      scanned_ = static_cast<size_t>(static_cast<const char*>(end) - part_.data()) + 1;
      if (++fields_ < 3 || needed_ != 0) continue;
      // The head: the magic, the count of documents and of the messages that follow.
      const size_t magic = part_.find('\0');
      const size_t count = part_.find('\0', magic + 1);
      size_t documents = 0, following = 0;
      if (part_.compare(0, magic, kMagic) != 0 || magic != sizeof kMagic - 1 ||
          !ReadNumber(part_.substr(magic + 1, count - magic - 1), documents) ||
          !ReadNumber(part_.substr(count + 1, scanned_ - count - 2), following) ||
          documents > kMaxHandOffDocuments)
        return Fail();
      // Each message counts one less to come than the one before it.
      if (!first_ && following + 1 != following_) return Fail();
      needed_ = 3 + documents;
    }
    if (needed_ == 0 || fields_ < needed_) return part_.size() > kMaxHandOffBytes ? Fail() : state_;
    std::vector<std::string> documents;
    size_t following = 0;
    if (!DecodeHandOff(part_.substr(0, scanned_), documents, &following)) return Fail();
    documents_.insert(documents_.end(), documents.begin(), documents.end());
    first_ = false;
    following_ = following;
    part_.erase(0, scanned_);
    scanned_ = fields_ = needed_ = 0;
    if (following_ == 0) {
      part_.clear();
      return state_ = State::Whole;
    }
  }
}

bool SplitHandOff(const std::vector<std::string>& documents, std::vector<std::vector<std::string>>& handOffs,
                  size_t maxBytes, size_t maxTotalBytes) {
  handOffs.clear();
  // What every message spends besides its paths: the magic, at most four digits of each
  // count, and their ends.
  const size_t frame = sizeof kMagic + 2 * (kCountDigits + 1);
  if (frame > maxBytes || frame > maxTotalBytes) return false;
  // The documents of each message, then the messages of each hand-off.
  std::vector<std::vector<std::string>> parts(1);
  std::vector<size_t> partBytes(1, frame);
  for (const std::string& d : documents) {
    const size_t need = d.size() + 1;
    if (frame + need > maxBytes || frame + need > maxTotalBytes) return false;
    if (parts.back().size() == kMaxHandOffDocuments || partBytes.back() + need > maxBytes) {
      parts.emplace_back();
      partBytes.push_back(frame);
    }
    parts.back().push_back(d);
    partBytes.back() += need;
  }
  std::vector<size_t> firsts;  // the first part of each hand-off
  size_t bytes = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (firsts.empty() || bytes + partBytes[i] > maxTotalBytes || i - firsts.back() > kMaxFollowing) {
      firsts.push_back(i);
      bytes = 0;
    }
    bytes += partBytes[i];
  }
  firsts.push_back(parts.size());
  for (size_t h = 0; h + 1 < firsts.size(); ++h) {
    std::vector<std::string>& messages = handOffs.emplace_back();
    for (size_t i = firsts[h]; i < firsts[h + 1]; ++i) messages.push_back(EncodeHandOff(parts[i], firsts[h + 1] - i - 1));
  }
  return true;
}

// What the running program knows of one sender while it reads its hand-off.
struct HandOffConnection : QObject {
  explicit HandOffConnection(QObject* socket) : QObject(socket), idle(this) {}
  HandOffReader reader;
  bool counted = true;  // holds one of the few peer slots
  bool done = false;    // taken or dropped: nothing more is read
  QTimer idle;
};

class SingleInstancePeer : public QObject {
 public:
  explicit SingleInstancePeer(SingleInstance& owner) : owner_(owner) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
  }
  ~SingleInstancePeer() override { closing_ = true; }
  int peers_ = 0;  // before the server: its sockets count down as it ends
  bool closing_ = false;
  QLocalServer server_;

 private:
  // Takes waiting launches while a peer slot is free; the rest wait in the server's
  // queue for their turn.
  void Accept() {
    while (!closing_ && peers_ < kMaxPeers) {
      QLocalSocket* socket = server_.nextPendingConnection();
      if (!socket) return;
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (!PeerIsMe(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      Serve(socket);
    }
  }

  void Serve(QLocalSocket* socket) {
    ++peers_;
    auto* state = new HandOffConnection(socket);
    auto release = [this, state] {
      if (!state->counted) return;
      state->counted = false;
      --peers_;
      if (!closing_) QTimer::singleShot(0, this, [this] { Accept(); });
    };
    connect(socket, &QObject::destroyed, this, release);
    // Dropped without being taken: the hand-off is not whole, not ours, or never came.
    auto drop = [socket, state, release] {
      if (state->done) return;
      state->done = true;
      state->idle.stop();
      socket->abort();
      release();
      socket->deleteLater();
    };
    // A whole hand-off, every message of it: the sender is answered and let go before
    // anything is opened, so an open that takes long or shows a dialog holds no peer
    // slot and no sender waits on it.
    auto take = [this, socket, state, release] {
      state->done = true;
      state->idle.stop();
      std::vector<std::string> documents = state->reader.Documents();
      socket->write(kTaken, sizeof kTaken);
      socket->flush();
      socket->disconnectFromServer();
      release();
      QTimer::singleShot(0, this, [this, documents = std::move(documents)] { owner_.Deliver(documents); });
    };
    state->idle.setSingleShot(true);
    connect(&state->idle, &QTimer::timeout, socket, drop);
    state->idle.start(kPeerIdleMs);
    auto read = [socket, state, drop, take] {
      if (state->done) return;
      const QByteArray bytes = socket->readAll();
      switch (state->reader.Add(bytes.constData(), static_cast<size_t>(bytes.size()))) {
        case HandOffReader::State::Reading:
          return;
        case HandOffReader::State::Foreign:
          drop();
          return;
        case HandOffReader::State::Whole:
          if (SenderGone(socket->socketDescriptor())) drop();
          else take();
          return;
      }
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    connect(socket, &QLocalSocket::errorOccurred, socket, [drop](QLocalSocket::LocalSocketError e) {
      if (e != QLocalSocket::PeerClosedError) drop();
    });
    // A sender that closes its end before its hand-off was taken waits for no answer.
    connect(socket, &QLocalSocket::disconnected, this, drop);
    if (socket->bytesAvailable() > 0) read();
  }
  SingleInstance& owner_;
};

SingleInstance::SingleInstance(const std::string& socketPath) {
  path_ = socketPath.empty() ? DefaultSocketPath(problem_) : socketPath;
  privateFolder_ = !path_.empty() && IsPrivateFolder(ParentFolder(path_));
}

SingleInstance::~SingleInstance() {
  // The socket goes before the lock: a launch that then takes the lock finds nobody
  // listening, rather than a program on its way out.
  peer_.reset();
  Unlock();
}

SingleInstance::LockState SingleInstance::Lock() {
  if (lock_ >= 0) return LockState::Held;
  if (path_.empty()) return LockState::Unusable;
  // Made and checked as the socket is: our own plain file, never one planted for us to
  // follow or to be kept waiting on.
  const std::string path = path_ + ".lock";
  bool foreign = false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const OpenedLockFile file = OpenLockFile(path);
    foreign = file.outcome == OpenedLockFile::Foreign;
    if (file.outcome == OpenedLockFile::Gone) continue;
    if (file.outcome == OpenedLockFile::Foreign && privateFolder_ &&
        ClearForeignLockFile(ParentFolder(path), path))
      continue;
    if (file.outcome != OpenedLockFile::Opened) break;
    if (flock(file.fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      close(file.fd);
      if (e == EWOULDBLOCK) return LockState::Busy;
      break;
    }
    if (!StillNamed(file.fd, path)) {
      close(file.fd);
      continue;
    }
    lock_ = file.fd;
    return LockState::Held;
  }
  // The launch goes on without it: it still finds a running program, and only two
  // launches at the same moment may both become one.
  problem_ = path + (foreign ? " はこのユーザーだけが読み書きするファイルではないため使えません。"
                             : " を開けません。") +
             "同時に起動した Zelvo が別々に動くことがあります。";
  return LockState::Unusable;
}

void SingleInstance::Unlock() {
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

HandOffResult SingleInstance::HandOff(const std::vector<std::string>& documents) {
  std::vector<std::string> absolute;
  for (const auto& d : documents) absolute.push_back(FolderItem(d).AbsolutePath());
  notHandedOver_ = absolute;
  // Nobody to meet: the launch runs on its own, as Problem says.
  if (path_.empty()) return HandOffResult::NoneRunning;
  // No single argument is near the limit of a message, so the split always succeeds.
  std::vector<std::vector<std::string>> handOffs;
  if (!SplitHandOff(absolute, handOffs)) return HandOffResult::Refused;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const LockState lock = Lock();
    // A socket someone else planted must not receive our paths. One that answers while
    // we hold the lock belongs to a program that runs without it; it still takes them.
    const HandOffResult result =
        OwnedByMe(path_) ? SendHandOff(path_, handOffs.front()) : HandOffResult::NoneRunning;
    if (result == HandOffResult::Taken) break;
    if (result != HandOffResult::NoneRunning || lock != LockState::Busy) return result;
    // The holder is still starting: it becomes the running program, not this launch.
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kStartingMs))
      return HandOffResult::Refused;
    std::this_thread::sleep_for(kStartingPoll);
  }
  // A launch too long for one hand-off: what went over opens whatever becomes of the
  // rest, so only the rest is not handed over.
  size_t handed = 0;
  for (size_t h = 0;; ++h) {
    for (const std::string& message : handOffs[h]) {
      std::vector<std::string> part;
      DecodeHandOff(message, part);
      handed += part.size();
    }
    if (h + 1 == handOffs.size()) break;
    if (!OwnedByMe(path_) || SendHandOff(path_, handOffs[h + 1]) != HandOffResult::Taken) {
      notHandedOver_.erase(notHandedOver_.begin(), notHandedOver_.begin() + static_cast<std::ptrdiff_t>(handed));
      return HandOffResult::Refused;
    }
  }
  notHandedOver_.clear();
  return HandOffResult::Taken;
}

bool SingleInstance::Listen(Receiver receiver) {
  if (path_.empty() || Lock() == LockState::Busy) return false;
  receiver_ = std::move(receiver);
  peer_ = std::make_unique<SingleInstancePeer>(*this);
  const QString name = QString::fromStdString(path_);
  if (peer_->server_.listen(name)) return true;
  // Nobody answered on it (HandOff came first) and no other launch holds the lock, so
  // the socket is a leftover of a program that ended without removing it; only our own
  // is cleared away.
  if (peer_->server_.serverError() == QAbstractSocket::AddressInUseError && OwnedByMe(path_)) {
    QLocalServer::removeServer(name);
    if (peer_->server_.listen(name)) return true;
  }
  peer_.reset();
  // Nobody can reach this program: later launches had better run on their own than wait.
  Unlock();
  problem_ = path_ + " で待ち受けられないため、この Zelvo はほかの起動から書類を受け取りません。";
  return false;
}

void SingleInstance::Deliver(const std::vector<std::string>& documents) {
  if (receiver_) receiver_(documents);
}

}  // namespace fw
