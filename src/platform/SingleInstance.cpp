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
#include <iterator>
#include <optional>
#include <thread>

namespace fw {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 2000;
// How long a launch waits for the one holding the lock to listen, and how often it
// looks; a program comes up in well under a second, a loaded machine takes longer. A
// program going away takes as long to let the lock go.
constexpr int kStartingMs = 20000;
constexpr auto kStartingPoll = std::chrono::milliseconds(20);
// How long a launch waits for its answer once it is let in. The running program reads
// launches between the documents it opens, so this need only outlast the longest open.
constexpr int kAnswerMs = 15000;
// How often a launch asks again while the running program answers later: soon enough
// that a cancelled quit opens its documents at once, seldom enough that a long hand-off
// sent again and again costs little while the user makes up their mind.
constexpr auto kLaterPoll = std::chrono::milliseconds(500);
// A peer that has sent nothing for this long, and has nothing waiting, is dropped, so
// nobody can hold the running program's sockets open.
constexpr int kPeerSilentMs = 3000;
// No sender waits for its answer this long after it was let in: a hand-off not whole by
// then is nobody's, however slowly its bytes keep coming.
constexpr auto kPeerLife = std::chrono::milliseconds(2 * kAnswerMs);
// The most peers read at once, each with what it sent so far. A peer that spoke without
// a turn keeps its bytes in the system's buffer, and its sender waits, until a turn is
// free.
constexpr size_t kReadingTurns = 8;
// What peers that gave their turn up keep of what they sent, all together: as much again
// as the turns hold, so that what the running program holds for launches stays bounded
// however many connect.
constexpr size_t kKeptAside = kReadingTurns * kMaxHandOffTotalBytes;
// The most connections held, far more than launches made at once. A silent one costs a
// descriptor and no memory; over the bound, those that never spoke go first, then those
// midway for longer than a launch takes.
constexpr size_t kMaxConnections = 64;
// What a peer without a reading turn may have read from it: one byte tells that it
// spoke.
constexpr qint64 kUnreadBuffer = 1;
// How long a launch midway through sending holds back the program's next step (an
// open), and goes before other senders for a reading turn: a launch sends its whole
// hand-off far faster, and a sender trickling its bytes holds no other launch back for
// longer.
constexpr auto kHoldSteps = std::chrono::milliseconds(2000);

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

// Bytes the sender wrote that this program has not read yet: the event loop had no turn
// to since they came, or the peer has no reading turn.
bool BytesWaiting(QLocalSocket& socket) {
  char byte;
  return socket.bytesAvailable() > 0 ||
         recv(static_cast<int>(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// What became of one hand-off's connection.
enum class Sent {
  NoneRunning,
  Taken,
  Later,       // the program cannot take documents now: ask again
  Older,       // the program does not read the form sent: send an older one
  Unanswered,  // the program closed the connection without a word: it is going away
  Refused,     // no answer in time, or one that is not ours
};

// One hand-off, its messages on one connection, answered once the running program
// holds them all.
Sent SendHandOff(const std::string& socketPath, const std::vector<std::string>& messages) {
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(socketPath));
  if (!socket.waitForConnected(kTimeoutMs)) {
    // Only a socket nobody listens on means no program runs; one too busy to let us in
    // must not be taken over by a second program.
    const auto error = socket.error();
    return error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError
               ? Sent::NoneRunning
               : Sent::Refused;
  }
  // The socket file may be ours while another user's program answers on it.
  if (!PeerIsMe(socket.socketDescriptor())) {
    socket.abort();
    return Sent::NoneRunning;
  }
  QElapsedTimer waited;
  waited.start();
  auto left = [&waited] { return static_cast<int>(std::max<qint64>(0, kAnswerMs - waited.elapsed())); };
  for (const std::string& message : messages) {
    socket.write(message.data(), static_cast<qint64>(message.size()));
    // A write fails at once when the program closed the connection, and only after the
    // wait when it stopped reading.
    while (socket.bytesToWrite() > 0)
      if (!socket.waitForBytesWritten(left()))
        return socket.state() == QLocalSocket::ConnectedState ? Sent::Refused : Sent::Unanswered;
  }
  std::string answer;
  for (;;) {
    const QByteArray bytes = socket.read(static_cast<qint64>(kHandOffAnswerSize - answer.size()));
    answer.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (answer.size() == kHandOffAnswerSize) break;
    if (socket.state() != QLocalSocket::ConnectedState) return answer.empty() ? Sent::Unanswered : Sent::Refused;
    if (left() == 0) return Sent::Refused;
    socket.waitForReadyRead(left());
  }
  socket.disconnectFromServer();
  if (answer.compare(0, kHandOffAnswerSize, kHandOffTaken, kHandOffAnswerSize) == 0) return Sent::Taken;
  if (answer.compare(0, kHandOffAnswerSize, kHandOffLater, kHandOffAnswerSize) == 0) return Sent::Later;
  if (answer.compare(0, kHandOffAnswerSize, kHandOffOlder, kHandOffAnswerSize) == 0) return Sent::Older;
  return Sent::Refused;
}

}  // namespace

// What the running program knows of one sender while it reads its hand-off. A child of
// the sender's socket: it goes when the socket does.
struct HandOffConnection : QObject {
  explicit HandOffConnection(QLocalSocket* s) : QObject(s), socket(s), silence(this) {}
  QLocalSocket* socket;
  HandOffReader reader;
  Clock::time_point letIn;
  std::optional<Clock::time_point> spoke;  // when its first bytes were seen
  Clock::time_point queued;                // when it began to wait for a turn
  Clock::time_point turnSince;             // when it was last given a turn
  size_t kept = 0;                         // bytes read from it so far
  bool reading = false;                    // it has a reading turn: all it sends is read
  bool released = false;                   // answered or dropped: nothing more is read
  QTimer silence;                          // fires once it has been silent too long
};

class SingleInstancePeer : public QObject {
 public:
  explicit SingleInstancePeer(SingleInstance& owner) : owner_(owner) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { Accept(); });
    stepsDue_.setSingleShot(true);
    connect(&stepsDue_, &QTimer::timeout, this, [this] { RunSteps(); });
    turnsDue_.setSingleShot(true);
    connect(&turnsDue_, &QTimer::timeout, this, [this] { GiveTurns(); });
  }
  ~SingleInstancePeer() override {
    // The sockets end with the server, after this body: nothing they say is heard.
    steps_.clear();
    StopListening();
  }
  QLocalServer server_;

  void AfterLaunchesRead(std::function<void()> step) {
    if (steps_.empty()) stepsSince_ = Clock::now();
    steps_.push_back(std::move(step));
    RunSteps();
  }

  // A launch let in and not answered is let go without a word: its sender asks again
  // and finds nobody.
  void StopListening() {
    server_.disconnect(this);
    server_.close();
    for (HandOffConnection* c : std::vector(held_)) Drop(c);
    turnsDue_.stop();
  }

 private:
  void Accept() {
    const auto since = Clock::now();
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      if (!PeerIsMe(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      Serve(socket);
    }
    while (held_.size() > kMaxConnections) Drop(LeastNeeded(since));
  }

  void Serve(QLocalSocket* socket) {
    // Before the event loop reads anything from it: what a peer sends before its turn
    // stays with the system.
    socket->setReadBufferSize(kUnreadBuffer);
    auto* c = new HandOffConnection(socket);
    c->letIn = Clock::now();
    held_.push_back(c);
    c->silence.setSingleShot(true);
    connect(&c->silence, &QTimer::timeout, this, [this, c] { Silent(c); });
    c->silence.start(kPeerSilentMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, c] {
      if (c->reading) Read(c);
      else Spoke(c);
    });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, c](QLocalSocket::LocalSocketError e) {
      if (e != QLocalSocket::PeerClosedError) Drop(c);
    });
    // A sender that closes its end before its hand-off was taken waits for no answer.
    connect(socket, &QLocalSocket::disconnected, this, [this, c] { Drop(c); });
  }

  void Spoke(HandOffConnection* c) {
    if (!c->spoke) c->queued = *(c->spoke = Clock::now());
    GiveTurns();
  }

  // Peers that spoke are read as many at once as there are turns: first those still
  // within the seconds from their first bytes that a sender may hold others back, in
  // the order they spoke; then the others in the order they began to wait. A peer past
  // those seconds gives its turn up at once to one within them, and to any other once it
  // has held it as long, keeping what it sent so far, and reads on at its next turn:
  // however many senders trickle or stall, a launch is read within seconds.
  void GiveTurns() {
    // A peer dropped while turns are given gives them again.
    if (givingTurns_) {
      turnsAgain_ = true;
      return;
    }
    givingTurns_ = true;
    do {
      turnsAgain_ = false;
      PassTurns();
    } while (turnsAgain_);
    givingTurns_ = false;
  }

  void PassTurns() {
    const auto now = Clock::now();
    auto holdsBack = [now](const HandOffConnection* c) { return now - *c->spoke < kHoldSteps; };
    std::vector<HandOffConnection*> reading, waiting;
    for (HandOffConnection* c : held_) {
      if (c->reading) reading.push_back(c);
      else if (c->spoke) waiting.push_back(c);
    }
    std::stable_sort(waiting.begin(), waiting.end(), [&](const auto* a, const auto* b) {
      if (holdsBack(a) != holdsBack(b)) return holdsBack(a);
      return a->queued < b->queued;
    });
    size_t served = 0;
    for (HandOffConnection* next : waiting) {
      if (reading.size() == kReadingTurns) {
        // Of those that may give their turn up to it, the one that has held it longest.
        HandOffConnection* giver = nullptr;
        for (HandOffConnection* c : reading)
          if (!holdsBack(c) && (holdsBack(next) || now - c->turnSince >= kHoldSteps) &&
              (!giver || c->turnSince < giver->turnSince))
            giver = c;
        if (!giver) break;
        std::erase(reading, giver);
        SetAside(giver, now);
      }
      reading.push_back(next);
      ++served;
      next->reading = true;
      next->turnSince = now;
      next->socket->setReadBufferSize(0);
      // What it sent meanwhile is read on the event loop's next turn, not under the
      // answer or the drop that freed the turn.
      QTimer::singleShot(0, next, [this, next] { Read(next); });
    }
    // Those still waiting are looked at again as soon as a turn may pass to them.
    if (served == waiting.size()) {
      turnsDue_.stop();
      return;
    }
    std::optional<Clock::time_point> due;
    for (const HandOffConnection* c : reading) {
      const auto at = holdsBack(c) ? *c->spoke + kHoldSteps : c->turnSince + kHoldSteps;
      if (at > now) due = std::min(due.value_or(at), at);
    }
    if (!due) return;
    turnsDue_.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count()) + 1);
  }

  // A peer gives its turn up: the system keeps what it sends from now on, and this
  // program what it read so far, while what those set aside keep stays within bounds;
  // past them the peer, which has held others back long enough, is dropped.
  void SetAside(HandOffConnection* c, Clock::time_point now) {
    size_t kept = c->kept;
    for (const HandOffConnection* other : held_)
      if (!other->reading) kept += other->kept;
    if (kept > kKeptAside) {
      Drop(c);
      return;
    }
    c->reading = false;
    c->queued = now;
    c->socket->setReadBufferSize(kUnreadBuffer);
  }

  void Read(HandOffConnection* c) {
    if (c->released || !c->reading) return;
    const QByteArray bytes = c->socket->readAll();
    c->kept += static_cast<size_t>(bytes.size());
    if (!bytes.isEmpty()) c->silence.start(kPeerSilentMs);
    switch (c->reader.Add(bytes.constData(), static_cast<size_t>(bytes.size()))) {
      case HandOffReader::State::Reading:
        if (Clock::now() - c->letIn > kPeerLife) Drop(c);
        return;
      case HandOffReader::State::Foreign:
        Drop(c);
        return;
      case HandOffReader::State::OtherForm:
        Answer(c, kHandOffOlder);
        return;
      case HandOffReader::State::Whole:
        if (SenderGone(c->socket->socketDescriptor())) Drop(c);
        else if (owner_.AnswersLater()) Answer(c, kHandOffLater);
        else Take(c);
        return;
    }
  }

  // The peer's silence outlasted its bound, as far as this program saw. When the program
  // itself was stopped or busy meanwhile, bytes may have come that it had no turn to
  // read: the peer then spoke, and they are read on the event loop's next turn. A peer
  // waiting for its reading turn has bytes waiting too: it is waiting, not silent.
  void Silent(HandOffConnection* c) {
    if (Clock::now() - c->letIn > kPeerLife || !BytesWaiting(*c->socket)) {
      Drop(c);
      return;
    }
    c->silence.start(kPeerSilentMs);
  }

  // A whole hand-off, every message of it: the sender is answered and let go before
  // anything is opened, so an open that takes long or shows a dialog keeps no sender
  // waiting on it.
  void Take(HandOffConnection* c) {
    SingleInstance::HandedOver launch{c->reader.Documents(), c->reader.StartupId(), c->reader.LaunchTime()};
    Answer(c, kHandOffTaken);
    QTimer::singleShot(0, this, [this, launch = std::move(launch)] { owner_.Deliver(launch); });
  }

  void Answer(HandOffConnection* c, const char* answer) {
    QLocalSocket* socket = c->socket;
    Release(c);
    socket->write(answer, static_cast<qint64>(kHandOffAnswerSize));
    socket->flush();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
  }

  // Dropped without being answered: the hand-off is not whole, not ours, or never came.
  void Drop(HandOffConnection* c) {
    if (c->released) return;
    QLocalSocket* socket = c->socket;
    Release(c);
    socket->abort();
    socket->deleteLater();
  }

  // Nothing more is heard from the peer: its turn goes to the next, and steps that
  // waited for it run.
  void Release(HandOffConnection* c) {
    c->released = true;
    std::erase(held_, c);
    c->silence.stop();
    c->socket->disconnect(this);
    GiveTurns();
    RunSteps();
  }

  // Over the bound of connections: the first let in of those that never spoke (but for
  // those just let in, whose first bytes may be on their way); then the first to speak
  // of those midway past the seconds a sender may hold others back, which trickle or
  // stall; or else the last let in, which asks again.
  HandOffConnection* LeastNeeded(Clock::time_point since) {
    for (HandOffConnection* c : held_)
      if (c->letIn < since && !c->spoke && !BytesWaiting(*c->socket)) return c;
    HandOffConnection* midway = nullptr;
    const auto now = Clock::now();
    for (HandOffConnection* c : held_)
      if (c->spoke && now - *c->spoke >= kHoldSteps && (!midway || *c->spoke < *midway->spoke)) midway = c;
    return midway ? midway : held_.back();
  }

  void RunSteps() {
    if (steps_.empty()) return;
    if (const auto until = StepsHeldUntil()) {
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
      stepsDue_.start(static_cast<int>(wait.count()) + 1);
      return;
    }
    stepsDue_.stop();
    for (auto& step : steps_) QTimer::singleShot(0, this, std::move(step));
    steps_.clear();
  }

  // Until when the steps wait: while some peer is midway through its hand-off (it has
  // begun to send, or its bytes wait), each for a short while after it first spoke, and
  // no longer than that after the first of the steps came, however many keep coming.
  std::optional<Clock::time_point> StepsHeldUntil() {
    const auto now = Clock::now();
    if (now - stepsSince_ >= kHoldSteps) return std::nullopt;
    std::optional<Clock::time_point> until;
    for (HandOffConnection* c : held_) {
      if (!c->spoke && BytesWaiting(*c->socket)) c->queued = *(c->spoke = now);
      if (c->spoke && *c->spoke + kHoldSteps > now) until = std::max(until.value_or(now), *c->spoke + kHoldSteps);
    }
    if (until) until = std::min(*until, stepsSince_ + kHoldSteps);
    return until;
  }

  SingleInstance& owner_;
  std::vector<HandOffConnection*> held_;      // let in and still heard, first let in first
  std::vector<std::function<void()>> steps_;  // waiting for the launches being read
  Clock::time_point stepsSince_;              // when the first of them came
  QTimer stepsDue_;
  QTimer turnsDue_;  // when a turn may pass to a peer that waits
  bool givingTurns_ = false;
  bool turnsAgain_ = false;
};

SingleInstance::SingleInstance(const std::string& socketPath)
    : path_(socketPath.empty() ? DefaultLaunchSocketPath(problem_) : socketPath), lock_(path_) {}

SingleInstance::~SingleInstance() {
  // The socket goes before the lock: a launch that then takes the lock finds nobody
  // listening, rather than a program on its way out.
  peer_.reset();
  lock_.Release();
}

HandOffResult SingleInstance::HandOff(const std::vector<std::string>& documents, const std::string& startupId,
                                      uint32_t launchTime) {
  std::vector<std::string> absolute;
  for (const auto& d : documents) absolute.push_back(FolderItem(d).AbsolutePath());
  notHandedOver_ = absolute;
  carriedStartupId_ = false;
  // Nobody to meet: the launch runs on its own, as Problem says.
  if (path_.empty()) return HandOffResult::NoneRunning;
  // What the launch may send, in the order it tries: each form, newest first, with the
  // start-up id where the form has it, and the current form again without the id where
  // it is longer than the builds before read. No single argument is near the limit of a
  // message, so the split always succeeds, in every form.
  struct Attempt {
    HandOffForm form;
    std::string startupId;  // what its messages carry
    std::vector<std::vector<std::string>> handOffs;
  };
  std::vector<Attempt> attempts;
  for (const HandOffForm form : kHandOffForms) {
    const std::string id = form == HandOffForm::Current ? StartupIdSent(startupId) : "";
    attempts.push_back({form, id, {}});
    if (id.size() > kEarlierBuildsStartupIdBytes) attempts.push_back({form, "", {}});
  }
  for (Attempt& a : attempts)
    if (!SplitHandOff(absolute, a.handOffs, kMaxHandOffBytes, kMaxHandOffTotalBytes, a.startupId, launchTime, a.form))
      return HandOffResult::Refused;
  size_t taken = 0;  // the attempt the running program took
  auto since = Clock::now();
  std::optional<Clock::time_point> laterSince;  // the running program answers later
  for (;;) {
    const LaunchLock::State lock = lock_.Take(problem_);
    // A socket someone else planted must not receive our paths. One that answers while
    // we hold the lock belongs to a program that runs without it; it still takes them.
    // The newest form goes first. A program of an earlier build drops it without a word
    // as soon as it has read its magic, or its first message when the id is longer than
    // it reads, and a later one says it reads an older form: the next attempt goes at
    // once. A drop is taken for an earlier build's only while this launch could not take
    // the lock: every build holds it while it runs.
    Sent sent = Sent::NoneRunning;
    for (taken = 0; taken < attempts.size(); ++taken) {
      sent = OwnedByMe(path_) ? SendHandOff(path_, attempts[taken].handOffs.front()) : Sent::NoneRunning;
      if (sent != Sent::Older && (sent != Sent::Unanswered || lock == LaunchLock::State::Held)) break;
    }
    if (sent == Sent::Taken) break;
    // The program is quitting: it takes the documents if the quit is cancelled, and
    // otherwise goes, leaving this launch to become the program.
    if (sent == Sent::Later) {
      if (!AskAgainLater(laterSince)) return HandOffResult::Refused;
      since = Clock::now();
      continue;
    }
    laterSince.reset();
    // Whoever holds the lock is still starting, or is ending: it took nothing. This
    // launch hands over once it listens, or becomes the program once it has ended.
    const bool waits = lock == LaunchLock::State::Busy && (sent == Sent::NoneRunning || sent == Sent::Unanswered);
    if (!waits) return sent == Sent::NoneRunning ? HandOffResult::NoneRunning : HandOffResult::Refused;
    if (Clock::now() - since > std::chrono::milliseconds(kStartingMs)) return HandOffResult::Refused;
    std::this_thread::sleep_for(kStartingPoll);
  }
  carriedStartupId_ = !attempts[taken].startupId.empty();
  // A launch too long for one hand-off: what went over opens whatever becomes of the
  // rest, so only the rest is not handed over. The rest goes as the first went.
  const std::vector<std::vector<std::string>>& handOffs = attempts[taken].handOffs;
  size_t handed = 0;
  for (size_t h = 0;; ++h) {
    for (const std::string& message : handOffs[h]) {
      std::vector<std::string> part;
      DecodeHandOff(message, part);
      handed += part.size();
    }
    if (h + 1 == handOffs.size()) break;
    std::optional<Clock::time_point> putOffSince;
    Sent sent;
    do {
      sent = OwnedByMe(path_) ? SendHandOff(path_, handOffs[h + 1]) : Sent::NoneRunning;
    } while (sent == Sent::Later && AskAgainLater(putOffSince));
    if (sent != Sent::Taken) {
      notHandedOver_.erase(notHandedOver_.begin(), notHandedOver_.begin() + static_cast<std::ptrdiff_t>(handed));
      return HandOffResult::Refused;
    }
  }
  notHandedOver_.clear();
  return HandOffResult::Taken;
}

bool SingleInstance::AskAgainLater(std::optional<std::chrono::steady_clock::time_point>& since) const {
  const auto now = Clock::now();
  if (!since) since = now;
  const auto left = *since + quitWait_ - now;
  if (left <= Clock::duration::zero()) return false;
  std::this_thread::sleep_for(std::min<Clock::duration>(kLaterPoll, left));
  return true;
}

bool SingleInstance::Listen(Receiver receiver) {
  if (path_.empty() || lock_.Take(problem_) == LaunchLock::State::Busy) return false;
  // The socket is made aside and renamed over its name, which replaces whatever sits
  // there wherever the system lets this user (root anywhere). Where others may put
  // things, what is not a socket of ours stays, and the program runs alone.
  struct stat st {};
  if (!InPrivateFolder(path_) && lstat(path_.c_str(), &st) == 0 && !OwnedByMe(path_)) {
    lock_.Release();
    problem_ = path_ + " はこのユーザーのソケットではないため、この Zelvo はほかの起動から書類を受け取りません。";
    return false;
  }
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

void SingleInstance::AfterLaunchesRead(std::function<void()> step) {
  if (peer_) peer_->AfterLaunchesRead(std::move(step));
}

void SingleInstance::AnswerLaterWhile(std::function<bool()> busy) { busy_ = std::move(busy); }

void SingleInstance::StopListening() {
  if (peer_) peer_->StopListening();
}

void SingleInstance::Deliver(const HandedOver& launch) {
  if (receiver_) receiver_(launch);
}

}  // namespace fw
