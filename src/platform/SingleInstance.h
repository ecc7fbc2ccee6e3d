#pragma once
// One running program per user: a later launch hands its documents to the running one
// over a local socket and ends. Only the same user's processes are heard: the socket
// lives in the user's private runtime folder where there is one, its owner is checked
// before connecting, and the peer's credentials are checked on every connection.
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
  Taken,        // the running program took the whole message and opens the documents
  Refused,      // a running program did not take it (busy, or it broke off): nothing opens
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

  // Becomes the running instance, taking the lock if HandOff did not; false at once
  // while another launch holds it. Later launches' documents arrive on the event loop
  // through the receiver (an empty list when a launch names none), each called from the
  // event loop after its sender was answered and let go, so a receiver that shows a
  // dialog holds up no other launch. False when the socket cannot be made; the program
  // then simply runs alone.
  bool Listen(Receiver receiver);

  // Platform internals.
  void Deliver(const std::string& message);

 private:
  enum class LockState { Held, Busy, Unusable };
  LockState Lock();
  void Unlock();

  std::string path_;
  int lock_ = -1;
  Receiver receiver_;
  std::unique_ptr<SingleInstancePeer> peer_;
};

// The most documents and the most bytes one message holds; a launch with more sends
// several.
inline constexpr size_t kMaxHandOffDocuments = 1000;
inline constexpr size_t kMaxHandOffBytes = 1 << 20;

// The message a launch sends, and its reading; exposed for tests. A message that is not
// ours, is cut short, is longer than kMaxHandOffBytes, names more than
// kMaxHandOffDocuments or a relative path reads as nothing.
std::string EncodeHandOff(const std::vector<std::string>& documents);
bool DecodeHandOff(const std::string& message, std::vector<std::string>& documents);

// The messages that carry the documents in order, each at most maxBytes long and naming
// at most kMaxHandOffDocuments; false when one document alone does not fit.
bool SplitHandOff(const std::vector<std::string>& documents, std::vector<std::string>& messages,
                  size_t maxBytes = kMaxHandOffBytes);

}  // namespace fw
