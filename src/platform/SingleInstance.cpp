#include "platform/SingleInstance.h"

#include "platform/FolderItem.h"
#include "platform/HandOffMessage.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace fw {

namespace {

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
  const std::string taken(kHandOffTaken, sizeof kHandOffTaken);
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
      socket->write(kHandOffTaken, sizeof kHandOffTaken);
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

SingleInstance::SingleInstance(const std::string& socketPath)
    : path_(socketPath.empty() ? DefaultLaunchSocketPath(problem_) : socketPath), lock_(path_) {}

SingleInstance::~SingleInstance() {
  // The socket goes before the lock: a launch that then takes the lock finds nobody
  // listening, rather than a program on its way out.
  peer_.reset();
  lock_.Release();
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
    const LaunchLock::State lock = lock_.Take(problem_);
    // A socket someone else planted must not receive our paths. One that answers while
    // we hold the lock belongs to a program that runs without it; it still takes them.
    const HandOffResult result =
        OwnedByMe(path_) ? SendHandOff(path_, handOffs.front()) : HandOffResult::NoneRunning;
    if (result == HandOffResult::Taken) break;
    if (result != HandOffResult::NoneRunning || lock != LaunchLock::State::Busy) return result;
    // The holder is still starting: it becomes the running program, not this launch.
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kStartingMs)) return HandOffResult::Refused;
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
  if (path_.empty() || lock_.Take(problem_) == LaunchLock::State::Busy) return false;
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
  lock_.Release();
  problem_ = path_ + " で待ち受けられないため、この Zelvo はほかの起動から書類を受け取りません。";
  return false;
}

void SingleInstance::Deliver(const std::vector<std::string>& documents) {
  if (receiver_) receiver_(documents);
}

}  // namespace fw
