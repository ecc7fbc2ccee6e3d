#pragma once
// One running program per user: a later launch hands its documents to the running one
// over a local socket and ends. Only the same user's processes are heard: the socket
// lives in a folder of the user's own (see LaunchLock.h), its owner is checked before
// connecting, and the peer's credentials are checked on every connection.
//
// A launch takes the lock beside the socket before it looks for a running program, and
// the program keeps it for its life. A launch that finds it held while nobody listens
// yet waits for the holder to listen, so two launches at the same moment never both
// become the program.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/LaunchLock.h"

namespace fw {

class SingleInstancePeer;

// What became of a launch's documents.
enum class HandOffResult {
  NoneRunning,  // no program of this user listens: the launch runs on its own
  Taken,        // the running program took every document and opens them
  Refused,      // a running program did not take them all (stopped, hung, or it broke off)
};

class SingleInstance {
 public:
  // One launch's hand-off; it reads as its documents where only they matter.
  struct HandedOver {
    std::vector<std::string> documents;
    std::string startupId;  // the launcher's, "" when it gave none
    uint32_t launchTime = 0;  // on the display server's clock as the launch began, 0 for none
    operator const std::vector<std::string>&() const { return documents; }
  };
  using Receiver = std::function<void(const HandedOver& launch)>;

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
  // does). A running program that answers later is quitting, and is asked again for as
  // long as a quit may take: two minutes from its first such answer, unless
  // WaitOnAQuitAtMost says otherwise. A quit waits on the user: whether each changed
  // document is saved, and where a new one goes; two minutes leave room for several. A
  // program still quitting after that has stalled, or its question was left for
  // something else, and the launch is Refused rather than kept waiting without a word,
  // so that its user hears that the documents did not open. One that holds the lock and
  // lets the launch go unanswered, or stops listening, is ending: the launch waits for
  // the lock as for one starting, and runs once it has ended.
  // The launch's start-up id and the time it began go with them. A program of another
  // build, running across an upgrade, is handed them in an older form it reads, the
  // start-up id and time left out where that form has none; one of the builds before
  // that drops the current form with an id longer than it reads is sent it again
  // without the id.
  HandOffResult HandOff(const std::vector<std::string>& documents, const std::string& startupId = "",
                        uint32_t launchTime = 0);

  // Whether the running program took the start-up id with the documents: false when
  // the launch gave none, or a program of an earlier build took them without it. It
  // then cannot end the launcher's start-up sequence, and the launch must.
  bool CarriedStartupId() const { return carriedStartupId_; }

  // How long HandOff asks again while the running program answers later.
  void WaitOnAQuitAtMost(std::chrono::milliseconds bound) { quitWait_ = bound; }

  // After a refused hand-off, the documents the running program did not take: all of
  // them, unless the launch named so many that they went over in several hand-offs and
  // the first were taken.
  const std::vector<std::string>& NotHandedOver() const { return notHandedOver_; }

  // Becomes the running instance, taking the lock if HandOff did not; false at once
  // while another launch holds it. Later launches' documents arrive on the event loop
  // through the receiver, all of one launch in one call (an empty list when a launch
  // names none), in the order the launches finished handing over, each called after its
  // sender was answered and let go: a receiver that shows a dialog or takes long keeps
  // no launch waiting whose documents it has. False when the socket cannot be made; the
  // program then simply runs alone.
  bool Listen(Receiver receiver);

  // While listening, runs the step once from the event loop as soon as no launch is
  // midway through handing over, so that a step that holds the event loop (opening a
  // document) keeps no sender waiting whose bytes have begun to come. A launch holds
  // steps back only for a couple of seconds from its first bytes, far longer than one
  // takes to send, and no step waits longer than that: a sender that trickles its bytes
  // holds nobody's documents back. After StopListening steps run at once; nothing runs
  // once this instance has ended.
  void AfterLaunchesRead(std::function<void()> step);

  // While busy() says so, the program cannot honour a launch (it is quitting): a whole
  // hand-off is answered "later" instead of "taken" and its documents are not
  // delivered. Its sender asks again every half second, and is taken once busy() no
  // longer holds. Asked as each hand-off comes whole; may be set before or after Listen.
  void AnswerLaterWhile(std::function<bool()> busy);

  // Stops listening for good, once the program is sure to end and before it spends time
  // ending: the socket goes and every launch let in but not answered is let go
  // unanswered. A launch meanwhile finds nobody listening while this program still
  // holds the lock, waits for it as for a program starting, and becomes the program
  // once this one has ended. Documents already delivered stay with the receiver.
  void StopListening();

  // Why this launch cannot meet the others as it should (it runs alone, or launches at
  // the same moment may both run), to tell the user; "" while nothing stands in the way.
  const std::string& Problem() const { return problem_; }

  // Platform internals.
  void Deliver(const HandedOver& launch);
  bool AnswersLater() const { return busy_ && busy_(); }

 private:
  // Waits to ask again after the running program answered later, unless it has since
  // `since` (set by the first such answer) for as long as a quit may take.
  bool AskAgainLater(std::optional<std::chrono::steady_clock::time_point>& since) const;

  std::string problem_;
  std::string path_;  // "" when there is no folder of the user's own to meet in
  LaunchLock lock_;
  Receiver receiver_;
  std::function<bool()> busy_;
  std::vector<std::string> notHandedOver_;
  bool carriedStartupId_ = false;
  std::chrono::milliseconds quitWait_ = std::chrono::minutes(2);
  std::unique_ptr<SingleInstancePeer> peer_;
};

}  // namespace fw
