#include "platform/qt/KeysBeforeInputMethod.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"
#include "platform/qt/XKeys.h"

namespace fw::qt {

namespace {

using Clock = std::chrono::steady_clock;

// Whether the active window acts on the chord itself: a shortcut of its menus (whether
// or not the item is enabled now: the key is the program's either way, as it is with
// the input method off), or a chord the window claims.
bool ActiveWindowOwns(const XKeys::Key& pressed) {
  QWidget* active = QApplication::activeWindow();
  if (!active || !pressed.key) return false;
  const int32_t mods = static_cast<int32_t>(pressed.modifiers.toInt());
  if (auto* peer = qobject_cast<WindowPeer*>(active); peer && peer->Owner())
    if (const int32_t chord = ChordCode(pressed.key, mods); chord >= 0 && peer->Owner()->Event_OwnsChord(chord))
      return true;
  const QKeyCombination combination(pressed.modifiers & ~Qt::KeypadModifier, static_cast<Qt::Key>(pressed.key));
  for (QAction* action : active->findChildren<QAction*>())
    for (const QKeySequence& shortcut : action->shortcuts())
      if (shortcut.count() == 1 && shortcut[0] == combination) return true;
  return false;
}

// The window with the keyboard is in the middle of a step of its own: what is typed at
// it goes nowhere, the input method included, which would otherwise keep a reading and
// hand it over once the step is done.
bool ActiveWindowBusy() {
  auto* peer = qobject_cast<WindowPeer*>(QApplication::activeWindow());
  return peer && peer->Owner() && peer->Owner()->Busy();
}

// Whether the window could take the keyboard if the window manager handed it over now:
// a window, not minimised, not busy with a step of its own (keys typed at it go nowhere
// anyway), and not under a modal window (every modal window here blocks the whole
// program; one being shown may not count as modal yet).
bool CanTakeKeyboard(const QWidget* window) {
  if (!window->isWindow() || !window->isVisible() || window->isMinimized() ||
      window->testAttribute(Qt::WA_ShowWithoutActivating) || (window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
    return false;
  if (auto* peer = qobject_cast<const WindowPeer*>(window); peer && peer->Owner() && peer->Owner()->Busy()) return false;
  const QWidget* modal = QApplication::activeModalWidget();
  return !modal || modal == window || window->isModal();
}

// Whether the X window is the top-level's own, or that of a native child of it, as the
// toolkit knows them: the focus events name the window itself, not the window
// manager's frame around it.
bool OfWindow(xcb_window_t id, const QWidget* top) {
  const QWindow* handle = top ? top->windowHandle() : nullptr;
  if (!handle) return false;
  for (const QWindow* window : QGuiApplication::allWindows())
    if (window->handle() && window->winId() == id)
      for (const QWindow* up = window; up; up = up->parent())
        if (up == handle) return true;
  return false;
}

// An X event the filter keeps: a key pressed or let go, or the keyboard moving from one
// of the program's windows to another (the server's focus events, and the toolkit's own
// request to make a window active, which it takes back as the window's activation).
class HeldEvent {
 public:
  explicit HeldEvent(const void* message) { std::memcpy(bytes_.data(), message, bytes_.size()); }
  uint8_t Kind() const { return static_cast<uint8_t>(bytes_[0] & 0x7f); }
  bool IsKey() const { return Kind() == XCB_KEY_PRESS || Kind() == XCB_KEY_RELEASE; }
  bool IsPress() const { return Kind() == XCB_KEY_PRESS; }
  const xcb_key_press_event_t& Key() const { return As<xcb_key_press_event_t>(); }
  // The window a key was typed at, or the one the keyboard moves to or from: in each of
  // these events it follows the event's type and sequence number.
  xcb_window_t Window() const { return IsKey() ? Key().event : As<xcb_focus_in_event_t>().event; }
  bool IsFocusOut() const { return Kind() == XCB_FOCUS_OUT; }
  // Whether the event is a window taking the keyboard. A focus event sent only because
  // the pointer is over the window it names is no such thing, nor is one for a grab of
  // the keyboard (a menu's popup) or its end.
  bool Activates() const {
    if (Kind() == XCB_CLIENT_MESSAGE) return true;
    const auto& focus = As<xcb_focus_in_event_t>();
    return Kind() == XCB_FOCUS_IN && focus.detail != XCB_NOTIFY_DETAIL_POINTER &&
           focus.mode != XCB_NOTIFY_MODE_GRAB && focus.mode != XCB_NOTIFY_MODE_UNGRAB;
  }
  const XKeys::Event& Bytes() const { return bytes_; }
  // Whether the event that came in is this one sent again: the server marks it sent and
  // gives it a sequence number of its own.
  bool SentAgainAs(const void* message) const {
    const HeldEvent in(message);
    return (in.bytes_[0] & 0x80) && in.Kind() == Kind() && in.bytes_[1] == bytes_[1] &&
           std::equal(bytes_.begin() + 4, bytes_.end(), in.bytes_.begin() + 4);
  }

 private:
  template <typename T>
  const T& As() const {
    static_assert(sizeof(T) <= sizeof(XKeys::Event));
    return *reinterpret_cast<const T*>(bytes_.data());
  }
  alignas(8) XKeys::Event bytes_{};
};

bool IsKeyKind(int kind) { return kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE; }

// Whether the event moves the keyboard from window to window, as the toolkit takes it.
bool MovesKeyboard(const void* message) {
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const int kind = event->response_type & 0x7f;
  if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) return true;
  static const uint32_t activeWindow = XKeys::Instance().Atom("_NET_ACTIVE_WINDOW");
  return kind == XCB_CLIENT_MESSAGE && activeWindow &&
         static_cast<const xcb_client_message_event_t*>(message)->type == activeWindow;
}

bool IsChordPress(const xcb_key_press_event_t& key) {
  return (key.response_type & 0x7f) == XCB_KEY_PRESS &&
         (key.state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4));
}

// A key event as the X server sent it and the toolkit hands it on: its key, press or
// release, and the server's time of it.
struct KeyId {
  uint32_t code = 0;
  bool press = false;
  uint64_t time = 0;
  bool operator==(const KeyId&) const = default;
};

KeyId IdOf(const xcb_key_press_event_t& key) {
  return {key.detail, (key.response_type & 0x7f) == XCB_KEY_PRESS, key.time};
}

// The answers the input method still owes for keys handed to it. The toolkit asks it
// about each key over D-Bus and waits for the answer on a call object of its own, a
// child of its input context; the answer reaches that object as a queued call, and only
// then does the toolkit hand the key on (or drop it, kept for a reading, or lost with
// the input method or past the call's time limit). The answers come in the order the
// keys went.
class InputMethodAnswers {
 public:
  // The toolkit is about to hand this key to the input method, or not.
  void Handing(std::optional<xcb_key_press_event_t> key) { handing_ = key; }
  // The toolkit waits for an answer on a new call: the key being handed, if any.
  void CallMade(QObject* call) {
    if (handing_) calls_.push_back({call, *handing_, Clock::now()});
  }
  // The answer for this call is in, and with it every answer before it: the key it was
  // for. Nothing when the object is no call owed.
  std::optional<xcb_key_press_event_t> Answered(const QObject* call) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.call == call; });
    if (it == calls_.end()) return std::nullopt;
    const xcb_key_press_event_t key = it->key;
    calls_.erase(calls_.begin(), it + 1);
    return key;
  }
  // A key came through from the input method to the program: its answer was in before
  // it, and every answer before that.
  bool Delivered(const KeyId& key) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return IdOf(c.key) == key; });
    if (it == calls_.end()) return false;
    calls_.erase(calls_.begin(), it + 1);
    return true;
  }
  // Forgets the calls that wait for nothing, and those past D-Bus's own time limit for
  // an answer (25 s), which the toolkit has given up itself and said so on the call; a
  // call still open later than that is a backstop's business. Whether any was given up
  // for its time: the input method that owed it is then taken for gone.
  bool ForgetSpent() {
    const auto now = Clock::now();
    bool lapsed = false;
    std::erase_if(calls_, [&](const Call& c) {
      // Another child the context made while the key went in waits for nothing.
      const bool call = c.call && qobject_cast<QDBusPendingCallWatcher*>(c.call);
      if (call && now - c.since <= kAnswerLimit) return false;
      lapsed = lapsed || call;
      return true;
    });
    return lapsed;
  }
  bool Owed() const { return !calls_.empty(); }

 private:
  struct Call {
    QPointer<QObject> call;
    xcb_key_press_event_t key;
    Clock::time_point since;
  };
  static constexpr std::chrono::seconds kAnswerLimit{30};
  std::deque<Call> calls_;
  std::optional<xcb_key_press_event_t> handing_;
};

enum : uint8_t { kUnseen, kDown, kUp };

// The keys as the X server reports them, by scan code, in the order it reports them.
std::array<uint8_t, 256>& ServerKeys() {
  static std::array<uint8_t, 256> keys{};
  return keys;
}

// The bus name the toolkit's input context talks to: the sandbox's portal where the
// toolkit uses it (inside Flatpak, or when asked to, as ibus's own clients decide).
QString InputMethodService() {
  const bool portal = !qEnvironmentVariableIsEmpty("IBUS_USE_PORTAL") ||
                      !QStandardPaths::locate(QStandardPaths::RuntimeLocation, QStringLiteral("flatpak-info")).isEmpty();
  return portal ? QStringLiteral("org.freedesktop.portal.IBus") : QStringLiteral("org.freedesktop.IBus");
}

// Keys reach the program in the order they were typed, at the window that had the
// keyboard then, whatever the input method does with them; and the program's own chords
// go past the input method while it composes nothing.
//
// The toolkit hands each key to the input method and the key on once its answer is in;
// but an answer already in when it looks, as on a busy machine one can be, has the key
// handed on at once, ahead of keys before it whose answers wait in the queue. And a
// chord let past the input method would overtake every key still inside it. So a key,
// a modifier too (a lone Alt is a press and a release with nothing between), waits while
// the input method owes an answer for a key before it: it is held back, with every key
// after it, and handed to the program again through the X server once the answers are
// in, where it goes its way as if it came only then.
//
// The toolkit gives a key to the window it takes for active when the key goes on, not
// to the one the key was typed at. So the keyboard's moves from window to window (the X
// server's focus events) that come in behind a held key are held with it, in their
// order: a key typed at one window never reaches another that took the keyboard after it
// was typed.
//
// A window that the user's own key or click brings up to take the keyboard (the find
// window after Ctrl+F, a dialog) has it only once the window manager gets to it. The
// keys typed meanwhile are meant for it, and a reading begun before would otherwise be
// composed in one window and handed over to the other as well: they wait for it, a few
// seconds at most, and the keyboard's move to it goes ahead of them. A move to any other
// window keeps its turn behind them: what the user typed at one window stays out of a
// third that the keyboard went to meanwhile (a window manager whose focus follows the
// mouse, another program handing the keyboard on). The wait ends when another window
// takes the keyboard, as the server reports it, or when the user asks for the window
// that has it; the last window brought up is the one waited for.
//
// An input method that does not answer within D-Bus's time limit (25 s) is taken for
// gone: the toolkit drops the key it asked about, which is handed to the program again
// instead, a reading it showed is committed where it stands, and from then on every key
// goes past the input method, as with it off, until it answers a ping. It starts afresh
// then: what it still had queued from before (the key the program has since typed
// itself) is reset away. A hang costs the keyboard one time limit, not one for each key
// typed meanwhile.
//
// Qt asks whether the widget with the keyboard takes input-method input when the focus
// moves or the widget says its answer changed, and keeps the answer; the input method is
// handed a key only while the kept answer is yes. Qt takes in the keyboard's move from
// the server's focus event only once it is done with every event that came in with it:
// a key that came right behind the move (the letter typed the moment a menu closes, as
// its grab of the keyboard ends, on a busy machine) would be judged by the answer for
// the widget the keyboard left, and go past the input method. Such a key waits until Qt
// has taken the move in, and comes back through the server. For the press of an own chord the
// answer is no: the filter sees the press before Qt does, says so, and says yes again
// once Qt is done with that press. While the input method is gone the answer is no.
//
// What holds throughout:
// - held_ keeps the X server's order; an event waits while another is held before it
//   or is on its way back (inFlight_: a key alone, the keyboard's moves together), the
//   only events that pass a held key being the keyboard's moves to a window coming up,
//   past keys that wait for it;
// - a key is handed to the input method only while it answers (inputMethod_), and is
//   never handed on while it owes an answer for a key before it;
// - a wait for a window coming up is set only while the user's own input is handled
//   (inputInHand_), and only for a window that can take the keyboard;
// - no key goes to Qt while a move of the keyboard that went before it is on its way
//   into Qt (moveComing_).
class OwnKeysFirst : public QObject, public QAbstractNativeEventFilter {
 public:
  OwnKeysFirst() {
    // A safety poll, not a wait: an answer coming in, a window taking the keyboard or a
    // ping's answer ends a wait first.
    safetyPoll_.setInterval(1000);
    connect(&safetyPoll_, &QTimer::timeout, this, [this] {
      if (inputMethod_ == InputMethod::Gone) Ping();
      SendHeldOn();
      if (held_.empty() && inFlight_.empty() && inputMethod_ == InputMethod::Answers) safetyPoll_.stop();
    });
    // The user's input has been handled once the program waits for more.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
      connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { inputInHand_ = false; });
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // Whatever came before has been handled by now.
    EndPassing();
    answers_.Handing(std::nullopt);
    const int kind = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
    if (!IsKeyKind(kind) && !MovesKeyboard(message)) return false;
    // They come back in the order they went: any sent before it that has not come back
    // never will.
    if (auto back = std::find_if(inFlight_.begin(), inFlight_.end(),
                                 [&](const OnItsWay& sent) { return sent.event.SentAgainAs(message); });
        back != inFlight_.end()) {
      const HeldEvent event = back->event;
      inFlight_.erase(inFlight_.begin(), back + 1);
      SendHeldOnSoon();
      return HandOn(event);
    }
    const HeldEvent event(message);
    if (event.IsKey()) ServerKeys()[event.Key().detail] = event.IsPress() ? kDown : kUp;
    // Another window takes the keyboard (not the one waited for, nor the one that has it
    // already): the wait is over, though the move keeps its turn behind the keys held
    // before it.
    if (opening_ && event.Activates() && !OfWindow(event.Window(), opening_) &&
        !OfWindow(event.Window(), QApplication::activeWindow())) {
      opening_ = nullptr;
      SendHeldOnSoon();
    }
    // Behind a held event: its turn comes after that one's.
    if (!held_.empty() || !inFlight_.empty()) {
      held_.push_back(event);
      StartPoll();
      return true;
    }
    return HandOn(event);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        inputInHand_ = true;
        auto* key = static_cast<QKeyEvent*>(event);
        if (answers_.Delivered({key->nativeScanCode(), event->type() != QEvent::KeyRelease, key->timestamp()}))
          SendHeldOnSoon();
        break;
      }
      case QEvent::Shortcut:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        inputInHand_ = true;
        break;
      case QEvent::Timer:
      case QEvent::SockAct:
      case QEvent::SockClose:
        // Another source of events than the user's input.
        inputInHand_ = false;
        break;
      case QEvent::ChildAdded:
        // A call object of the toolkit's input context: it waits for an answer (it is
        // still being made).
        if (watched->inherits("QPlatformInputContext")) answers_.CallMade(static_cast<QChildEvent*>(event)->child());
        break;
      case QEvent::Show:
        if (watched->isWidgetType()) WaitFor(static_cast<QWidget*>(watched));
        break;
      case QEvent::WindowActivate:
        if (opening_ && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
          opening_ = nullptr;
          SendHeldOnSoon();
        }
        break;
      case QEvent::Hide:
        if (watched == opening_) {
          opening_ = nullptr;
          SendHeldOnSoon();
        }
        break;
      case QEvent::InputMethod:
        if (watched->isWidgetType()) {
          reading_ = static_cast<QInputMethodEvent*>(event)->preeditString();
          readingIn_ = watched;
        }
        break;
      case QEvent::MetaCall:
        // Queued from elsewhere: another source of events than the user's input.
        inputInHand_ = false;
        // The answer reaches the call: the key goes on now, held keys may follow. The
        // toolkit drops a key whose call failed (the time limit passed, the input method
        // went): it is handed to the program again, its turn first.
        if (const auto key = answers_.Answered(watched)) {
          if (auto* call = qobject_cast<QDBusPendingCallWatcher*>(watched); call && call->isError()) {
            held_.push_front(HeldEvent(&*key));
            Gone();
          }
          SendHeldOnSoon();
        }
        break;
      default:
        break;
    }
    if ((passing_ || inputMethod_ == InputMethod::Gone) && event->type() == QEvent::InputMethodQuery) {
      auto* query = static_cast<QInputMethodQueryEvent*>(event);
      // Qt asks for the hints too where the input method cannot hide text.
      if ((query->queries() & Qt::ImEnabled) && !(query->queries() & ~(Qt::ImEnabled | Qt::ImHints))) {
        query->setValue(Qt::ImEnabled, false);
        query->accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

  // The window is brought up to take the keyboard: keys typed from now on wait for it,
  // when the user's own input brought it up. The last window asked for wins.
  void WaitFor(QWidget* window) {
    if (!window || !window->isWindow() || !inputInHand_) return;
    // Menus, tool tips and the like never take the keyboard.
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet) return;
    // An earlier wait is over: the keys held for it go on.
    if (opening_) SendHeldOnSoon();
    opening_ = nullptr;
    if (!CanTakeKeyboard(window) || window->isActiveWindow()) return;
    opening_ = window;
    openedAt_ = Clock::now();
  }

 private:
  // Why an event whose turn has come may not go on now.
  enum class Wait {
    None,
    // The input method owes an answer for a key before it.
    Answer,
    // A window the user's input brought up has yet to take the keyboard. A window
    // manager that does not hand it over (or takes long) leaves the keys where they
    // were typed.
    Opening,
    // The keyboard moved just before it, and Qt has yet to take the move in.
    Move,
  };

  Wait WhyWaits(const HeldEvent& event) const {
    // The keyboard's moves wait for nothing but their turn: a key the input method
    // still owes an answer for goes to the window it was typed at whatever moves since.
    if (!event.IsKey()) return Wait::None;
    if (answers_.Owed()) return Wait::Answer;
    if (AwaitingWindow()) return Wait::Opening;
    if (moveComing_) return Wait::Move;
    return Wait::None;
  }

  bool AwaitingWindow() const {
    return opening_ && CanTakeKeyboard(opening_) && !opening_->isActiveWindow() &&
           Clock::now() - openedAt_ < kOpeningLimit;
  }
  static constexpr std::chrono::seconds kOpeningLimit{5};

  // Takes stock before an event's fate is decided: calls given up, and a wait that
  // ended by itself.
  void TakeStock() {
    if (answers_.ForgetSpent()) Gone();
    if (opening_ && !AwaitingWindow()) opening_ = nullptr;
  }

  // The event's turn has come. A key goes to the program now, or waits first in line; the
  // keyboard's move goes on, and Qt takes it in once done with what came in with it.
  bool HandOn(const HeldEvent& event) {
    if (event.IsKey()) return TakeInTurn(event.Key());
    if (!moveComing_) {
      moveComing_ = true;
      // Posted: delivered once Qt is done with the events that came in with the move.
      QTimer::singleShot(0, this, [this] {
        moveComing_ = false;
        SendHeldOn();
      });
    }
    return false;
  }

  // The key's turn has come: it goes to the program now, or waits first in line.
  bool TakeInTurn(const xcb_key_press_event_t& key) {
    const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
    if (press && ActiveWindowBusy()) return true;
    TakeStock();
    const HeldEvent event(&key);
    if (WhyWaits(event) != Wait::None) {
      held_.push_front(event);
      StartPoll();
      return true;
    }
    // Past the input method while it is gone, as with it off.
    if (inputMethod_ == InputMethod::Gone) {
      Ping();
      return false;
    }
    // Past the input method; a chord typed while it composes is the composition's.
    if (IsChordPress(key) && Keyboard::KeyScript() == 0 &&
        ActiveWindowOwns(XKeys::Instance().Of(key.detail, key.state))) {
      BeginPassing();
      return false;
    }
    answers_.Handing(key);
    return false;
  }

  void StartPoll() {
    if (!safetyPoll_.isActive()) safetyPoll_.start();
  }

  // Hands the first held event to the program again once nothing makes it wait; while
  // the keys in front wait for a window coming up, the keyboard's move to that window
  // goes ahead of them. A key is back before the next event goes: where it went decides
  // where the next one goes. The keyboard's moves that follow one another go together,
  // as the server sent them: the toolkit takes a window losing the keyboard with none
  // taking it soon after as the program losing it, and closes the menu the user just
  // opened. An event that comes meanwhile waits behind those on their way.
  void SendHeldOn() {
    // Never seen to happen: the server hands the program's own window its events. Were
    // one lost, it alone would be given up once late, and the events after it would
    // still go, each taken for itself when it comes back.
    while (!inFlight_.empty() && Clock::now() - inFlight_.front().sentAt >= kInFlightLimit) inFlight_.pop_front();
    TakeStock();
    struct FlushOnLeaving {
      ~FlushOnLeaving() { XKeys::Instance().Flush(); }
    } flush;
    while (!held_.empty() && (inFlight_.empty() || !inFlight_.back().event.IsKey())) {
      auto next = held_.begin();
      const Wait why = WhyWaits(*next);
      if (why == Wait::Opening) {
        next = std::find_if(held_.begin(), held_.end(), [](const HeldEvent& e) { return !e.IsKey(); });
        if (next != held_.end() && !MovesToOpening(next)) return;
      } else if (why != Wait::None) {
        return;
      }
      if (next == held_.end() || (next->IsKey() && !inFlight_.empty())) return;
      const HeldEvent event = *next;
      held_.erase(next);
      // An event for a window gone meanwhile goes nowhere, as it would have gone.
      if (XKeys::Instance().Resend(event.Bytes(), event.Window())) inFlight_.push_back({event, Clock::now()});
    }
  }

  // Whether the keyboard's moves held from here on, up to the next key, take it to the
  // window coming up: the window it leaves goes with them. Any other move keeps its
  // turn behind the keys, which go to the window they were typed at.
  bool MovesToOpening(std::deque<HeldEvent>::const_iterator move) const {
    for (; move != held_.end() && !move->IsKey(); ++move)
      if (!move->IsFocusOut()) return move->Activates() && OfWindow(move->Window(), opening_);
    return false;
  }

  void SendHeldOnSoon() {
    if (!held_.empty()) QTimer::singleShot(0, this, [this] { SendHeldOn(); });
  }
  static constexpr std::chrono::seconds kInFlightLimit{10};

  // The input method has not answered within the time limit: the reading it showed
  // stays where it stands, and keys go past it until it answers a ping.
  void Gone() {
    if (inputMethod_ == InputMethod::Gone) return;
    inputMethod_ = InputMethod::Gone;
    // Committed now, ahead of the keys that pass it by; the input method is told to drop
    // it, behind the key it still holds.
    if (QObject* focus = QGuiApplication::focusObject(); focus && focus == readingIn_ && !reading_.isEmpty()) {
      QInputMethodEvent commit;
      commit.setCommitString(reading_);
      QCoreApplication::sendEvent(focus, &commit);
    }
    reading_.clear();
    QGuiApplication::inputMethod()->reset();
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    StartPoll();
    Ping();
  }

  // One ping at a time: the input method answers a waiting one the moment it runs again.
  void Ping() {
    if (ping_) return;
    // The toolkit's own connection to the input method, by the name it gives it; none
    // while the toolkit has no input method to talk to.
    QDBusConnection bus(QStringLiteral("QIBusProxy"));
    if (!bus.isConnected()) return;
    ping_ = new QDBusPendingCallWatcher(
        bus.asyncCall(QDBusMessage::createMethodCall(InputMethodService(), QStringLiteral("/org/freedesktop/IBus"),
                                                     QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))),
        this);
    connect(ping_, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
      call->deleteLater();
      ping_ = nullptr;
      // Only an answer says it runs: an error (no answer in time, no such service, no
      // access) may come from anything between.
      if (inputMethod_ == InputMethod::Gone && !call->isError()) Returns();
    });
  }

  // The input method answers again. Whatever it kept from before it hung (the key the
  // program typed itself once it gave up, a reading committed meanwhile) is dropped
  // before it is handed the next key, and so is a reading it showed on waking.
  void Returns() {
    inputMethod_ = InputMethod::Answers;
    QGuiApplication::inputMethod()->reset();
    if (QObject* focus = QGuiApplication::focusObject(); focus && focus == readingIn_ && !reading_.isEmpty()) {
      QInputMethodEvent none;
      QCoreApplication::sendEvent(focus, &none);
    }
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }

  void BeginPassing() {
    passing_ = true;
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    // Should no other X event follow soon, the next turn of the event loop ends it.
    QTimer::singleShot(0, this, [this] { EndPassing(); });
  }

  void EndPassing() {
    if (!passing_) return;
    passing_ = false;
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }

  enum class InputMethod { Answers, Gone };
  InputMethod inputMethod_ = InputMethod::Answers;
  // One own chord goes past the input method.
  bool passing_ = false;
  // The keyboard's move has gone to Qt, which has yet to take it in.
  bool moveComing_ = false;
  // The user's key or click is being handled: a window shown now is the user's doing.
  bool inputInHand_ = false;
  QPointer<QWidget> opening_;
  Clock::time_point openedAt_;
  QPointer<QDBusPendingCallWatcher> ping_;
  // The reading the widget with the keyboard shows, as the input method last told it.
  QString reading_;
  QPointer<QObject> readingIn_;
  InputMethodAnswers answers_;
  // Events held back in the order the server sent them, and those handed to the program
  // again that have not come back yet, in the order they were sent.
  std::deque<HeldEvent> held_;
  struct OnItsWay {
    HeldEvent event;
    Clock::time_point sentAt;
  };
  std::deque<OnItsWay> inFlight_;
  QTimer safetyPoll_;
};

QPointer<OwnKeysFirst>& Installed() {
  static QPointer<OwnKeysFirst> installed;
  return installed;
}

}  // namespace

bool LetGoAtServer(uint32_t scanCode) { return scanCode < 256 && ServerKeys()[scanCode] == kUp; }

void KeysWaitFor(QWidget* window) {
  if (OwnKeysFirst* filter = Installed()) filter->WaitFor(window);
}

void PutOwnKeysBeforeInputMethod() {
  QPointer<OwnKeysFirst>& installed = Installed();
  QCoreApplication* app = QCoreApplication::instance();
  if (installed || !app || !qobject_cast<QGuiApplication*>(app)) return;
  auto* filter = new OwnKeysFirst;
  filter->setParent(app);
  installed = filter;
  app->installEventFilter(filter);
  app->installNativeEventFilter(filter);
}

}  // namespace fw::qt
