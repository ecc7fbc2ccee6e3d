#pragma once
// One running program per user: a later launch hands its documents to the running one
// over a local socket and ends. Only the same user's processes are heard: the socket
// lives in a folder of the user's own (the runtime folder, or one made private under
// the temporary folder), its owner is checked before connecting, and the peer's
// credentials are checked on every connection.
//
// A lock file beside the socket makes the choice of the running program one step: a
// launch takes it before it looks for a running program, and the program keeps it for
// its life (the kernel lets it go when the process ends, however it ends). A launch
// that finds it held while nobody listens yet waits for the holder to listen, so two
// launches at the same moment never both become the program.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class SingleInstancePeer;

// What became of a launch's documents.
enum class HandOffResult {
  NoneRunning,  // no program of this user listens: the launch runs on its own
  Taken,        // the running program took every document and opens them
  Refused,      // a running program did not take them all (busy, or it broke off)
};

class SingleInstance {
 public:
  using Receiver = std::function<void(const std::vector<std::string>& documents)>;

  // socketPath "" picks the per-user default.
  explicit SingleInstance(const std::string& socketPath = "");
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  const std::string& SocketPath() const { return path_; }

  // Hands the documents (absolute paths) to a running instance and waits until it says
  // it took them; NoneRunning also when one of another user answers. NoneRunning leaves
  // this launch holding the lock, so that it alone may go on to Listen. While another
  // launch holds it and is still starting, waits for it to listen (Refused when it never
  // does).
  HandOffResult HandOff(const std::vector<std::string>& documents);

  // After a refused hand-off, the documents the running program did not take: all of
  // them, unless the launch named so many that they went over in several hand-offs and
  // the first were taken.
  const std::vector<std::string>& NotHandedOver() const { return notHandedOver_; }

  // Becomes the running instance, taking the lock if HandOff did not; false at once
  // while another launch holds it. Later launches' documents arrive on the event loop
  // through the receiver, all of one launch in one call (an empty list when a launch
  // names none), each called from the event loop after its sender was answered and let
  // go, so a receiver that shows a dialog or takes long keeps no launch waiting whose
  // documents it has. False when the socket cannot be made; the program then simply
  // runs alone.
  bool Listen(Receiver receiver);

  // Why this launch cannot meet the others as it should (it runs alone, or launches at
  // the same moment may both run), to tell the user; "" while nothing stands in the way.
  const std::string& Problem() const { return problem_; }

  // Platform internals.
  void Deliver(const std::vector<std::string>& documents);

 private:
  enum class LockState { Held, Busy, Unusable };
  LockState Lock();
  void Unlock();

  std::string path_;  // "" when there is no folder of the user's own to meet in
  bool privateFolder_ = false;
  std::string problem_;
  int lock_ = -1;
  Receiver receiver_;
  std::vector<std::string> notHandedOver_;
  std::unique_ptr<SingleInstancePeer> peer_;
};

// The most documents and the most bytes one message holds; a launch with more sends
// several, which the running program reads whole before it opens any of them.
inline constexpr size_t kMaxHandOffDocuments = 1000;
inline constexpr size_t kMaxHandOffBytes = 1 << 20;
// The most bytes of the messages the running program reads as one hand-off: far more
// than a command line holds, so that a launch is one hand-off, yet a bound on what a
// peer makes it keep. A launch longer still goes over in several hand-offs.
inline constexpr size_t kMaxHandOffTotalBytes = 8 << 20;

// The message a launch sends, and its reading; exposed for tests. Each message says how
// many more of the same hand-off follow it. A message that is not ours, is cut short,
// is longer than kMaxHandOffBytes, names more than kMaxHandOffDocuments or a relative
// path reads as nothing.
std::string EncodeHandOff(const std::vector<std::string>& documents, size_t following = 0);
bool DecodeHandOff(const std::string& message, std::vector<std::string>& documents, size_t* following = nullptr);

// Reads one hand-off from the bytes of a connection as they arrive: its messages one
// after another, until the one that no other follows.
class HandOffReader {
 public:
  enum class State { Reading, Whole, Foreign };
  // Whole once the last message has come; Foreign, for good, once the bytes are not a
  // hand-off of ours or pass its bounds. Bytes after the last message are not read.
  State Add(const char* data, size_t size);
  State Current() const { return state_; }
  // Every document of the hand-off, in order; whole once the state is.
  const std::vector<std::string>& Documents() const { return documents_; }

 private:
  State Fail();
  State state_ = State::Reading;
  std::string part_;       // the bytes of the message being read
  size_t scanned_ = 0;     // how far part_ was searched for the ends of fields
  size_t fields_ = 0;      // the fields of part_ ended so far
  size_t needed_ = 0;      // the fields the message has, once its head was read
  size_t total_ = 0;       // bytes of the hand-off so far
  size_t following_ = 0;   // the messages still to come, once the first was read
  bool first_ = true;
  std::vector<std::string> documents_;
};

// The hand-offs that carry the documents in order, each the messages of one connection:
// every message at most maxBytes long and naming at most kMaxHandOffDocuments, every
// hand-off at most maxTotalBytes. False when one document alone does not fit.
bool SplitHandOff(const std::vector<std::string>& documents, std::vector<std::vector<std::string>>& handOffs,
                  size_t maxBytes = kMaxHandOffBytes, size_t maxTotalBytes = kMaxHandOffTotalBytes);

}  // namespace fw
