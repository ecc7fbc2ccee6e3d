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
#include <thread>

namespace fw {

namespace {

constexpr char kMagic[] = "zelvo-open-2";
// The receiver's answer once it holds a whole message; the sender reports success only
// after reading it.
constexpr char kTaken[] = "zelvo-taken";
// A launch names a handful of files; anything much larger is not one of ours.
constexpr qint64 kMaxMessage = static_cast<qint64>(kMaxHandOffBytes);
constexpr int kTimeoutMs = 2000;
// How long a launch waits for the one holding the lock to listen, and how often it
// looks; a program comes up in well under a second, a loaded machine takes longer.
constexpr int kStartingMs = 20000;
constexpr auto kStartingPoll = std::chrono::milliseconds(20);
// A peer that has not finished its message by then is dropped, and only a few are heard
// at once: nobody can hold the running program's sockets open. Later launches wait
// their turn, so a sender waits for its answer longer than a few silent peers can last.
constexpr int kPeerIdleMs = 3000;
constexpr int kMaxPeers = 4;
constexpr int kAnswerMs = 15000;

std::string DefaultSocketPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) return std::string(runtime) + "/zelvo.socket";
  const char* tmp = std::getenv("TMPDIR");
  std::string base = tmp && *tmp ? tmp : "/tmp";
  return base + "/zelvo-" + std::to_string(getuid()) + ".socket";
}

bool OwnedByMe(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid();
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

HandOffResult SendHandOff(const std::string& socketPath, const std::string& message) {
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
  socket.write(message.data(), static_cast<qint64>(message.size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(left())) return HandOffResult::Refused;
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

// The parts of a long hand-off, one message each; Refused once a later part is not taken,
// as the running program already opens the earlier ones.
HandOffResult SendHandOffs(const std::string& socketPath, const std::vector<std::string>& messages) {
  for (size_t i = 0; i < messages.size(); ++i) {
    const HandOffResult result = SendHandOff(socketPath, messages[i]);
    if (result != HandOffResult::Taken) return i > 0 ? HandOffResult::Refused : result;
  }
  return HandOffResult::Taken;
}

}  // namespace

std::string EncodeHandOff(const std::vector<std::string>& documents) {
  // NUL ends every field: it is the one byte no path can hold. The count after the
  // magic tells a whole message from one whose sender died halfway.
  std::string message = kMagic;
  message += '\0';
  message += std::to_string(documents.size());
  message += '\0';
  for (const auto& d : documents) {
    message += d;
    message += '\0';
  }
  return message;
}

bool DecodeHandOff(const std::string& message, std::vector<std::string>& documents) {
  documents.clear();
  if (message.size() > kMaxHandOffBytes) return false;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find('\0', start);
    if (end == std::string::npos) return false;  // cut short
    if (fields.size() > kMaxHandOffDocuments + 2) return false;
    fields.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  if (fields.size() < 2 || fields[0] != kMagic) return false;
  const std::string& count = fields[1];
  if (count.empty() || count.size() > 4 || count.find_first_not_of("0123456789") != std::string::npos)
    return false;
  if (std::stoul(count) != fields.size() - 2 || fields.size() - 2 > kMaxHandOffDocuments) return false;
  // The running program has another current folder: a relative name would be read
  // against it and name some other file.
  if (!std::all_of(fields.begin() + 2, fields.end(), Absolute)) return false;
  documents.assign(fields.begin() + 2, fields.end());
  return true;
}

bool SplitHandOff(const std::vector<std::string>& documents, std::vector<std::string>& messages, size_t maxBytes) {
  messages.clear();
  // What every message spends besides its paths: the magic, at most four digits of
  // count, and their ends.
  const size_t frame = sizeof kMagic + 4 + 1;
  if (frame > maxBytes) return false;
  std::vector<std::string> part;
  size_t bytes = frame;
  for (const std::string& d : documents) {
    const size_t need = d.size() + 1;
    if (frame + need > maxBytes) {
      messages.clear();
      return false;
    }
    if (part.size() == kMaxHandOffDocuments || bytes + need > maxBytes) {
      messages.push_back(EncodeHandOff(part));
      part.clear();
      bytes = frame;
    }
    part.push_back(d);
    bytes += need;
  }
  if (!part.empty() || messages.empty()) messages.push_back(EncodeHandOff(part));
  return true;
}

// What the running program knows of one sender while it reads its message.
struct HandOffConnection : QObject {
  explicit HandOffConnection(QObject* socket) : QObject(socket), idle(this) {}
  std::string buffer;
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
    // Dropped without being taken: the message is not whole, not ours, or never came.
    auto drop = [socket, state, release] {
      if (state->done) return;
      state->done = true;
      state->buffer.clear();
      state->idle.stop();
      socket->abort();
      release();
      socket->deleteLater();
    };
    // A whole message: the sender is answered and let go before anything is opened, so
    // an open that shows a dialog holds no peer slot and no sender waits on it.
    auto take = [this, socket, state, release] {
      state->done = true;
      state->idle.stop();
      std::string message = std::move(state->buffer);
      socket->write(kTaken, sizeof kTaken);
      socket->flush();
      socket->disconnectFromServer();
      release();
      QTimer::singleShot(0, this, [this, message] { owner_.Deliver(message); });
    };
    state->idle.setSingleShot(true);
    connect(&state->idle, &QTimer::timeout, socket, drop);
    state->idle.start(kPeerIdleMs);
    auto read = [socket, state, drop, take] {
      if (state->done) return;
      QByteArray bytes = socket->readAll();
      if (static_cast<qint64>(state->buffer.size()) + bytes.size() > kMaxMessage) {
        drop();
        return;
      }
      state->buffer.append(bytes.constData(), static_cast<size_t>(bytes.size()));
      std::vector<std::string> documents;
      if (state->buffer.empty() || state->buffer.back() != '\0' || !DecodeHandOff(state->buffer, documents)) return;
      if (SenderGone(socket->socketDescriptor())) drop();
      else take();
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    connect(socket, &QLocalSocket::errorOccurred, socket, [drop](QLocalSocket::LocalSocketError e) {
      if (e != QLocalSocket::PeerClosedError) drop();
    });
    // A sender that closes its end before its message was taken waits for no answer.
    connect(socket, &QLocalSocket::disconnected, this, drop);
    if (socket->bytesAvailable() > 0) read();
  }
  SingleInstance& owner_;
};

SingleInstance::SingleInstance(const std::string& socketPath)
    : path_(socketPath.empty() ? DefaultSocketPath() : socketPath) {}

SingleInstance::~SingleInstance() {
  // The socket goes before the lock: a launch that then takes the lock finds nobody
  // listening, rather than a program on its way out.
  peer_.reset();
  Unlock();
}

SingleInstance::LockState SingleInstance::Lock() {
  if (lock_ >= 0) return LockState::Held;
  // Made and checked as the socket is: our own plain file, never one planted for us to
  // follow or to be kept waiting on.
  const std::string path = path_ + ".lock";
  const int fd = open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return LockState::Unusable;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
    close(fd);
    return LockState::Unusable;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    close(fd);
    return e == EWOULDBLOCK ? LockState::Busy : LockState::Unusable;
  }
  lock_ = fd;
  return LockState::Held;
}

void SingleInstance::Unlock() {
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

HandOffResult SingleInstance::HandOff(const std::vector<std::string>& documents) {
  std::vector<std::string> absolute;
  for (const auto& d : documents) absolute.push_back(FolderItem(d).AbsolutePath());
  // No single argument is near the limit of a message, so the split always succeeds.
  std::vector<std::string> messages;
  if (!SplitHandOff(absolute, messages)) return HandOffResult::Refused;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    const LockState lock = Lock();
    // A socket someone else planted must not receive our paths. One that answers while
    // we hold the lock belongs to a program that runs without it; it still takes them.
    const HandOffResult result =
        OwnedByMe(path_) ? SendHandOffs(path_, messages) : HandOffResult::NoneRunning;
    if (result != HandOffResult::NoneRunning || lock != LockState::Busy) return result;
    // The holder is still starting: it becomes the running program, not this launch.
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kStartingMs))
      return HandOffResult::Refused;
    std::this_thread::sleep_for(kStartingPoll);
  }
}

bool SingleInstance::Listen(Receiver receiver) {
  if (Lock() == LockState::Busy) return false;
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
  return false;
}

void SingleInstance::Deliver(const std::string& message) {
  std::vector<std::string> documents;
  if (DecodeHandOff(message, documents) && receiver_) receiver_(documents);
}

}  // namespace fw
