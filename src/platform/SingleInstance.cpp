#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace fw {

namespace {

constexpr char kMagic[] = "zelvo-open-1";
// A launch names a handful of files; anything much larger is not one of ours.
constexpr qint64 kMaxMessage = 1 << 20;
constexpr int kTimeoutMs = 2000;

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

bool PeerIsMe(qintptr descriptor) {
  struct ucred cred {};
  socklen_t length = sizeof cred;
  if (getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return false;
  return cred.uid == getuid();
}

}  // namespace

std::string EncodeHandOff(const std::vector<std::string>& documents) {
  // NUL ends every field: it is the one byte no path can hold.
  std::string message = kMagic;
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
    fields.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  if (fields.empty() || fields.front() != kMagic) return false;
  documents.assign(fields.begin() + 1, fields.end());
  return true;
}

class SingleInstancePeer : public QObject {
 public:
  explicit SingleInstancePeer(SingleInstance& owner) : owner_(owner) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
  }
  QLocalServer server_;

 private:
  void Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (!PeerIsMe(socket->socketDescriptor())) {
        socket->abort();
        continue;
      }
      auto* buffer = new std::string;
      connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
      auto read = [this, socket, buffer] {
        QByteArray bytes = socket->readAll();
        if (static_cast<qint64>(buffer->size()) + bytes.size() > kMaxMessage) {
          buffer->clear();  // reads as nothing
          socket->abort();
          return;
        }
        buffer->append(bytes.constData(), static_cast<size_t>(bytes.size()));
      };
      connect(socket, &QLocalSocket::readyRead, this, read);
      // The sender closes its end when the whole message is written.
      connect(socket, &QLocalSocket::disconnected, this, [this, buffer, read] {
        read();
        owner_.Deliver(*buffer);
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
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path_));
  if (!socket.waitForConnected(kTimeoutMs)) return false;
  const std::string message = EncodeHandOff(documents);
  socket.write(message.data(), static_cast<qint64>(message.size()));
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kTimeoutMs);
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
