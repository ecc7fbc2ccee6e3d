#pragma once
// What a later launch sends the running program: its documents, in messages of bounded
// size, on one connection per hand-off; and the reading of those bytes as they arrive.
// Plain data, no sockets: the running program, the launch and the fuzz target share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fw {

// The most documents and the most bytes one message holds; a launch with more sends
// several, which the running program reads whole before it opens any of them.
inline constexpr size_t kMaxHandOffDocuments = 1000;
inline constexpr size_t kMaxHandOffBytes = 1 << 20;
// The most bytes of the messages the running program reads as one hand-off: far more
// than a command line holds, so that a launch is one hand-off, yet a bound on what a
// peer makes it keep. A launch longer still goes over in several hand-offs.
inline constexpr size_t kMaxHandOffTotalBytes = 8 << 20;

// The running program's answers once it holds a whole hand-off, each read whole, its
// closing NUL included, and nothing else read as either. Taken: the sender reports
// success. Later: the program cannot take documents now (it is quitting) and opened
// none of them; the sender asks again shortly, and once nobody listens any more it
// becomes the program itself.
// Older: the hand-off is in a form this program does not read (a later build's), said
// as soon as its first field is read; the sender sends it again in an older form, or
// takes it as a refusal when it knows none.
inline constexpr char kHandOffTaken[] = "zelvo-taken";
inline constexpr char kHandOffLater[] = "zelvo-later";
inline constexpr char kHandOffOlder[] = "zelvo-older";
inline constexpr size_t kHandOffAnswerSize = sizeof kHandOffTaken;
static_assert(sizeof kHandOffLater == kHandOffAnswerSize && sizeof kHandOffOlder == kHandOffAnswerSize);

// The most bytes of the start-up id a launch carries (the launcher's, so that the
// running program can end its start-up sequence and tell the window manager when the
// user launched), and of the id a program keeps of its own launch: far longer than any
// launcher's id, yet a bound on what the environment makes a launch send and a peer
// makes the running program keep. Every id the program keeps goes over whole.
inline constexpr size_t kMaxStartupIdBytes = 4096;
// The builds before this one read the current form with an id of at most this many
// bytes, and drop a message with a longer one without a word: to them a longer id goes
// over only by leaving it out.
inline constexpr size_t kEarlierBuildsStartupIdBytes = 200;

// The start-up id as a message carries it: "" for one longer than kMaxStartupIdBytes,
// or holding a NUL, which no field can.
std::string StartupIdSent(const std::string& startupId);

// The forms of the message, newest first. A program reads every one of them, so that
// a launch reaches one of the build before across an upgrade; a launch sends the newest
// and an older one only to a program that does not read it. The previous form carries
// no start-up id nor time: the program reads it as a launch without them.
enum class HandOffForm { Current, Previous };
inline constexpr HandOffForm kHandOffForms[] = {HandOffForm::Current, HandOffForm::Previous};

// The message a launch sends, and its reading; exposed for tests. Each message says how
// many more of the same hand-off follow it, and carries the launch's start-up id ("" for
// none; StartupIdSent says what of it is sent) and the display server's time
// as the launch began (0 where there is none). A message that is not ours, is cut short,
// is longer than kMaxHandOffBytes, names more than kMaxHandOffDocuments or a relative
// path, or spells a number otherwise than the sender writes it, reads as nothing: what
// is read writes back as the same bytes.
std::string EncodeHandOff(const std::vector<std::string>& documents, size_t following = 0,
                          const std::string& startupId = "", uint32_t launchTime = 0,
                          HandOffForm form = HandOffForm::Current);
bool DecodeHandOff(const std::string& message, std::vector<std::string>& documents, size_t* following = nullptr,
                   std::string* startupId = nullptr, uint32_t* launchTime = nullptr, HandOffForm* form = nullptr);

// Reads one hand-off from the bytes of a connection as they arrive: its messages one
// after another, until the one that no other follows.
class HandOffReader {
 public:
  enum class State { Reading, Whole, Foreign, OtherForm };
  // Whole once the last message has come; Foreign, for good, once the bytes are not a
  // hand-off of ours or pass its bounds; OtherForm, for good, once the first message's
  // first field names a form of ours that this program does not read. Bytes after the
  // last message are not read.
  State Add(const char* data, size_t size);
  State Current() const { return state_; }
  // Whether any byte of the hand-off has come.
  bool Begun() const { return total_ > 0; }
  // Every document of the hand-off, in order; whole once the state is.
  const std::vector<std::string>& Documents() const { return documents_; }
  // The start-up id and time its first message carried, once the state is Whole ("" and
  // 0 in the previous form).
  const std::string& StartupId() const { return startupId_; }
  uint32_t LaunchTime() const { return launchTime_; }

 private:
  State Fail(State state = State::Foreign);
  State state_ = State::Reading;
  std::string part_;       // the bytes of the message being read
  size_t scanned_ = 0;     // how far part_ was searched for the ends of fields
  size_t fields_ = 0;      // the fields of part_ ended so far
  size_t needed_ = 0;      // the fields the message has, once its head was read
  size_t total_ = 0;       // bytes of the hand-off so far
  size_t following_ = 0;   // the messages still to come, once the first was read
  HandOffForm form_ = HandOffForm::Current;  // the first message's, which the others keep
  std::string startupId_;
  uint32_t launchTime_ = 0;
  bool first_ = true;
  std::vector<std::string> documents_;
};

// The hand-offs that carry the documents in order, each the messages of one connection:
// every message at most maxBytes long and naming at most kMaxHandOffDocuments, every
// hand-off at most maxTotalBytes, each message in the form given and carrying the
// start-up id where the form has it. False when one document alone does not fit.
bool SplitHandOff(const std::vector<std::string>& documents, std::vector<std::vector<std::string>>& handOffs,
                  size_t maxBytes = kMaxHandOffBytes, size_t maxTotalBytes = kMaxHandOffTotalBytes,
                  const std::string& startupId = "", uint32_t launchTime = 0,
                  HandOffForm form = HandOffForm::Current);

}  // namespace fw
