#include "platform/qt/KeysBeforeInputMethod.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>

#include "platform/KeyCodes.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"
#include "platform/qt/XKeys.h"

namespace fw::qt {

namespace {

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
  void Waiting(QObject* call) {
    if (handing_) calls_.push_back({call, *handing_, std::chrono::steady_clock::now()});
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
  // A key came back from the input method: its answer was in before it.
  bool Back(const KeyId& key) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return IdOf(c.key) == key; });
    if (it == calls_.end()) return false;
    calls_.erase(calls_.begin(), it + 1);
    return true;
  }
  // Whether a key handed to the input method is still unanswered.
  bool Owed() {
    const auto now = std::chrono::steady_clock::now();
    // Another child the context made while the key went in waits for nothing. Past
    // D-Bus's own time limit for an answer (25 s) the toolkit has given the key up
    // itself and said so on the call; a call still open later than that is a backstop's
    // business, and the input method that owes it is taken for gone.
    std::erase_if(calls_, [&](const Call& c) {
      const bool call = c.call && qobject_cast<QDBusPendingCallWatcher*>(c.call);
      if (call && now - c.since <= kAnswerLimit) return false;
      if (call) lapsed_ = true;
      return true;
    });
    return !calls_.empty();
  }
  // Whether a call was given up for its time since the last ask.
  bool Lapsed() { return std::exchange(lapsed_, false); }

 private:
  struct Call {
    QPointer<QObject> call;
    xcb_key_press_event_t key;
    std::chrono::steady_clock::time_point since;
  };
  static constexpr std::chrono::seconds kAnswerLimit{30};
  std::deque<Call> calls_;
  std::optional<xcb_key_press_event_t> handing_;
  bool lapsed_ = false;
};

enum : uint8_t { kUnseen, kDown, kUp };

// The keys as the X server reports them, by scan code, in the order it reports them.
std::array<uint8_t, 256>& ServerKeys() {
  static std::array<uint8_t, 256> keys{};
  return keys;
}

// Keys reach the program in the order they were typed, whatever the input method does
// with them, and the program's own chords go past the input method while it composes
// nothing.
//
// The toolkit hands each key to the input method and the key on once its answer is in;
// but an answer already in when it looks, as on a busy machine one can be, has the key
// handed on at once, ahead of keys before it whose answers wait in the queue. And a
// chord let past the input method would overtake every key still inside it. So a key,
// a modifier too (a lone Alt is a press and a release with nothing between), waits while
// the input method owes an answer for a key before it: it is held back, with every key
// after it, and handed back to the program through the X server once the answers are
// in, where it goes its way as if it came only then. However late the input method
// answers, no key overtakes another, and a chord the window owns, typed while nothing
// is composed, goes past the input method at its turn.
//
// An input method that does not answer within D-Bus's time limit (25 s) is taken for
// gone: the toolkit drops the key it asked about, which is handed back to the program
// instead, and from then on every key goes past the input method, as with it off,
// until it answers again (a ping over the toolkit's own connection to it). A hang costs
// the keyboard one time limit, not one for each key typed meanwhile.
//
// A window that comes up to take the keyboard (the find window after Ctrl+F, a dialog)
// has it only once the window manager gets to it. The keys typed meanwhile are meant for
// it, and a reading begun before would otherwise be composed in one window and handed
// over to the other as well: they wait for it, a few seconds at most.
//
// Qt asks whether the widget with the keyboard takes input-method input when the focus
// moves or the widget says its answer changed, and keeps the answer; the input method is
// handed a key only while the kept answer is yes. For the press of an own chord the
// answer is no: the filter sees the press before Qt does, says so, and says yes again
// once Qt is done with that press. While the input method is gone the answer is no.
class OwnKeysFirst : public QObject, public QAbstractNativeEventFilter {
 public:
  OwnKeysFirst() {
    // A safety poll, not a wait: an answer coming in, or a ping's, ends a wait first.
    safetyPoll_.setInterval(1000);
    connect(&safetyPoll_, &QTimer::timeout, this, [this] {
      if (gone_) Ping();
      SendHeldBack();
      if (held_.empty() && !sentBack_ && !gone_) safetyPoll_.stop();
    });
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    // Whatever came before has been handled by now.
    EndPassing();
    answers_.Handing(std::nullopt);
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto& key = *static_cast<const xcb_key_press_event_t*>(message);
    if (sentBack_ && (event->response_type & 0x80) && Same(key, *sentBack_)) {
      sentBack_.reset();
      SendHeldBackSoon();
      return TakeInTurn(key);
    }
    ServerKeys()[key.detail] = kind == XCB_KEY_PRESS ? kDown : kUp;
    // Behind a held key: its turn comes after that one's.
    if (!held_.empty() || sentBack_) {
      Hold(key);
      return true;
    }
    return TakeInTurn(key);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (answers_.Back({key->nativeScanCode(), event->type() != QEvent::KeyRelease, key->timestamp()}))
          SendHeldBackSoon();
        break;
      }
      case QEvent::ChildAdded:
        // A call object of the toolkit's input context: it waits for an answer (it is
        // still being made).
        if (watched->inherits("QPlatformInputContext")) answers_.Waiting(static_cast<QChildEvent*>(event)->child());
        break;
      case QEvent::Show:
        if (watched->isWidgetType()) WaitFor(static_cast<QWidget*>(watched));
        break;
      case QEvent::WindowActivate:
      case QEvent::Hide:
        if (watched == opening_) SendHeldBackSoon();
        break;
      case QEvent::MetaCall:
        // The answer reaches the call: the key goes on now, held keys may follow. The
        // toolkit drops a key whose call failed (the time limit passed, the input method
        // went): it is handed back to the program, its turn first.
        if (const auto key = answers_.Answered(watched)) {
          if (auto* call = qobject_cast<QDBusPendingCallWatcher*>(watched); call && call->isError()) {
            held_.push_front(*key);
            Gone();
          }
          SendHeldBackSoon();
        }
        break;
      default:
        break;
    }
    if ((passing_ || gone_) && event->type() == QEvent::InputMethodQuery) {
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

 public:
  // Keys typed from now on wait until this window has the keyboard, a while at most.
  void WaitFor(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible() || window->isActiveWindow() ||
        window->testAttribute(Qt::WA_ShowWithoutActivating) || (window->windowFlags() & Qt::WindowDoesNotAcceptFocus))
      return;
    // Menus, tool tips and the like never take the keyboard.
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet) return;
    opening_ = window;
    openedAt_ = std::chrono::steady_clock::now();
  }

 private:
  // Whether a window coming up has yet to take the keyboard. A window manager that does
  // not hand it over (or takes long) leaves the keys where they were typed.
  bool Opening() {
    if (!opening_) return false;
    if (opening_->isVisible() && !opening_->isActiveWindow() &&
        std::chrono::steady_clock::now() - openedAt_ < kOpeningLimit)
      return true;
    opening_ = nullptr;
    return false;
  }
  static constexpr std::chrono::seconds kOpeningLimit{5};

  // The key's turn has come: it goes to the program now, or waits.
  bool TakeInTurn(const xcb_key_press_event_t& key) {
    const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
    if (press && ActiveWindowBusy()) return true;
    if (answers_.Owed() || Opening()) {
      // First in line: a key has its turn only once every key before it has had its own.
      held_.push_front(key);
      StartPoll();
      return true;
    }
    if (answers_.Lapsed()) Gone();
    // Past the input method while it is gone, as with it off.
    if (gone_) {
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

  void Hold(const xcb_key_press_event_t& key) {
    held_.push_back(key);
    StartPoll();
  }

  void StartPoll() {
    if (!safetyPoll_.isActive()) safetyPoll_.start();
  }

  // Hands the first held key back to the program once the input method has answered for
  // every key before it. The key is back before the next goes, and a key that comes
  // meanwhile waits behind it.
  void SendHeldBack() {
    if (sentBack_) {
      // Never seen to happen: the server hands the program's own window its events.
      // Were one lost, the keys after it would still go.
      if (std::chrono::steady_clock::now() - sentAt_ < kSentBackLimit) return;
      sentBack_.reset();
    }
    while (!held_.empty() && !sentBack_) {
      if (answers_.Owed() || Opening()) return;
      const xcb_key_press_event_t key = held_.front();
      held_.pop_front();
      // A key for a window gone meanwhile goes nowhere, as it would have gone.
      if (XKeys::Instance().SendBack(key)) sentBack_ = key, sentAt_ = std::chrono::steady_clock::now();
    }
  }

  void SendHeldBackSoon() {
    if (!held_.empty()) QTimer::singleShot(0, this, [this] { SendHeldBack(); });
  }
  static constexpr std::chrono::seconds kSentBackLimit{10};

  static bool Same(const xcb_key_press_event_t& a, const xcb_key_press_event_t& b) {
    return (a.response_type & 0x7f) == (b.response_type & 0x7f) && a.detail == b.detail && a.time == b.time &&
           a.state == b.state && a.event == b.event;
  }

  // The input method has not answered within the time limit: keys go past it until it
  // answers a ping.
  void Gone() {
    if (gone_) return;
    gone_ = true;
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
        bus.asyncCall(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.IBus"),
                                                     QStringLiteral("/org/freedesktop/IBus"),
                                                     QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))),
        this);
    connect(ping_, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
      call->deleteLater();
      ping_ = nullptr;
      // Any answer but silence or a lost connection says it runs.
      const QDBusError::ErrorType error = call->isError() ? call->error().type() : QDBusError::NoError;
      if (gone_ && error != QDBusError::NoReply && error != QDBusError::Timeout && error != QDBusError::Disconnected)
        Back();
    });
  }

  void Back() {
    gone_ = false;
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

  bool passing_ = false;
  bool gone_ = false;
  QPointer<QWidget> opening_;
  std::chrono::steady_clock::time_point openedAt_;
  QPointer<QDBusPendingCallWatcher> ping_;
  InputMethodAnswers answers_;
  // Keys held back in the order the server sent them, and the one handed back to the
  // program that has not come back yet.
  std::deque<xcb_key_press_event_t> held_;
  std::optional<xcb_key_press_event_t> sentBack_;
  std::chrono::steady_clock::time_point sentAt_;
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
