#include "platform/SingleInstance.h"

#include "platform/FolderItem.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace fw {

namespace {

constexpr char kMagic[] = "zelvo-open-2";
// A launch names a handful of files; anything much larger is not one of ours.
constexpr qint64 kMaxMessage = 1 << 20;
constexpr int kTimeoutMs = 2000;
// A peer that has not finished its message by then is dropped, and only a few are heard
// at once: nobody can hold the running program's sockets open.
constexpr int kPeerIdleMs = 3000;
constexpr int kMaxPeers = 4;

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

bool Absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool SendHandOff(const std::string& socketPath, const std::string& message) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath));
  if (!socket.waitForConnected(kTimeoutMs)) return false;
  // The socket file may be ours while another user's program answers on it.
  if (!PeerIsMe(socket.socketDescriptor())) {
    socket.abort();
    return false;
  }
  socket.write(message.data(), static_cast<qint64>(message.size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kTimeoutMs);
  return true;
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

class SingleInstancePeer : public QObject {
 public:
  explicit SingleInstancePeer(SingleInstance& owner) : owner_(owner) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
  }
  int peers_ = 0;  // before the server: its sockets count down as it ends
  QLocalServer server_;

 private:
  void Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (!PeerIsMe(socket->socketDescriptor()) || peers_ >= kMaxPeers) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      ++peers_;
      connect(socket, &QObject::destroyed, this, [this] { --peers_; });
      auto* buffer = new std::string;
      auto* failed = new bool(false);
      connect(socket, &QObject::destroyed, [buffer, failed] {
        delete buffer;
        delete failed;
      });
      // Dropped without being read: the message is not whole, or never came.
      auto drop = [socket, buffer, failed] {
        *failed = true;
        buffer->clear();
        socket->abort();
        socket->deleteLater();
      };
      auto* idle = new QTimer(socket);
      idle->setSingleShot(true);
      connect(idle, &QTimer::timeout, socket, drop);
      idle->start(kPeerIdleMs);
      auto read = [socket, buffer, failed, drop] {
        if (*failed) return;
        QByteArray bytes = socket->readAll();
        if (static_cast<qint64>(buffer->size()) + bytes.size() > kMaxMessage) {
          drop();
          return;
        }
        buffer->append(bytes.constData(), static_cast<size_t>(bytes.size()));
      };
      connect(socket, &QLocalSocket::readyRead, this, read);
      // The sender closes its end when the whole message is written; a connection that
      // broke off is not a message.
      connect(socket, &QLocalSocket::errorOccurred, socket, [failed, socket](QLocalSocket::LocalSocketError e) {
        if (e != QLocalSocket::PeerClosedError) {
          *failed = true;
          socket->abort();
        }
      });
      connect(socket, &QLocalSocket::disconnected, this, [this, buffer, failed, read, idle] {
        idle->stop();
        read();
        if (!*failed) owner_.Deliver(*buffer);
      });
      if (socket->bytesAvailable() > 0) read();
    }
  }
  SingleInstance& owner_;
};

SingleInstance::SingleInstance(const std::string& socketPath)
    : path_(socketPath.empty() ? DefaultSocketPath() : socketPath) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOff(const std::vector<std::string>& documents) {
  // A socket someone else planted must not receive our paths.
  if (!OwnedByMe(path_)) return false;
  std::vector<std::string> absolute;
  for (const auto& d : documents) absolute.push_back(FolderItem(d).AbsolutePath());
  // A long list goes in several messages, each within what the receiver takes.
  size_t sent = 0;
  do {
    const size_t n = std::min(absolute.size() - sent, kMaxHandOffDocuments);
    const std::vector<std::string> part(absolute.begin() + static_cast<std::ptrdiff_t>(sent),
                                        absolute.begin() + static_cast<std::ptrdiff_t>(sent + n));
    if (!SendHandOff(path_, EncodeHandOff(part))) return sent > 0;
    sent += n;
  } while (sent < absolute.size());
  return true;
}

bool SingleInstance::Listen(Receiver receiver) {
  receiver_ = std::move(receiver);
  peer_ = std::make_unique<SingleInstancePeer>(*this);
  const QString name = QString::fromStdString(path_);
  if (peer_->server_.listen(name)) return true;
  // Nobody answered on it (HandOff came first), so the socket is a leftover of a
  // program that ended without removing it; only our own is cleared away.
  if (peer_->server_.serverError() == QAbstractSocket::AddressInUseError && OwnedByMe(path_)) {
    QLocalServer::removeServer(name);
    if (peer_->server_.listen(name)) return true;
  }
  peer_.reset();
  return false;
}

void SingleInstance::Deliver(const std::string& message) {
  std::vector<std::string> documents;
  if (DecodeHandOff(message, documents) && receiver_) receiver_(documents);
}

}  // namespace fw
