#include "platform/qt/KeysBeforeInputMethod.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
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

// The answers the input method still owes for keys handed to it. The toolkit asks it
// about each key over D-Bus and waits for each answer on a call object of its own, a
// child of its input context, which goes once the answer is in (the key handed on, or
// kept for a reading) or can no longer come (the input method gone, the call's time
// limit past). The answers come in the order the keys went: once a key comes back from
// the input method, every key before it has been answered.
class InputMethodAnswers {
 public:
  // The toolkit is about to hand this key to the input method, or not.
  void Handing(std::optional<KeyId> key) { handing_ = key; }
  // The toolkit waits for an answer on a new call: the key being handed, if any.
  void Waiting(QObject* call) {
    if (handing_) calls_.push_back({call, *handing_, std::chrono::steady_clock::now()});
  }
  // A key came back from the input method. False when it was not one owed.
  bool Back(const KeyId& key) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.key == key; });
    if (it == calls_.end()) return false;
    calls_.erase(calls_.begin(), it + 1);
    return true;
  }
  // Whether a press handed to the input method is still unanswered. Past D-Bus's own
  // time limit for an answer (25 s) the toolkit has given the key up itself.
  bool PressOwed() {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(calls_, [&](const Call& c) { return !c.call || now - c.since > kAnswerLimit; });
    return std::any_of(calls_.begin(), calls_.end(), [](const Call& c) { return c.key.press; });
  }

 private:
  struct Call {
    QPointer<QObject> call;
    KeyId key;
    std::chrono::steady_clock::time_point since;
  };
  static constexpr std::chrono::seconds kAnswerLimit{30};
  std::deque<Call> calls_;
  std::optional<KeyId> handing_;
};

enum : uint8_t { kUnseen, kDown, kUp };

// The keys as the X server reports them, by scan code, in the order it reports them.
std::array<uint8_t, 256>& ServerKeys() {
  static std::array<uint8_t, 256> keys{};
  return keys;
}

// The program's own chords go past the input method while it composes nothing, and in
// their turn: after every key typed before them, before every key typed after them.
//
// Qt asks whether the widget with the keyboard takes input-method input when the focus
// moves or the widget says its answer changed, and keeps the answer; the input method is
// handed a key only while the kept answer is yes. For the press of an own chord the
// answer is no: the filter sees the press before Qt does, says so, and says yes again
// once Qt is done with that press.
//
// A chord that comes while the input method still owes the answer for a key pressed
// before it is held back, and every key after it with it, until the answers are in;
// then they are handed back to the program in order through the X server, one run at a
// time, and each goes its way as if it came only then. However late the input method
// answers, the chord neither overtakes a key nor reaches the input method.
class OwnKeysFirst : public QObject, public QAbstractNativeEventFilter {
 public:
  OwnKeysFirst() {
    // Only as a backstop: the calls' going or the keys' coming back ends a wait first.
    waiting_.setInterval(1000);
    connect(&waiting_, &QTimer::timeout, this, [this] { SendHeldBack(); });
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
    if (!sentBack_.empty() && (event->response_type & 0x80) && Same(key, sentBack_.front())) {
      sentBack_.pop_front();
      SendHeldBackSoon();
    } else {
      ServerKeys()[key.detail] = kind == XCB_KEY_PRESS ? kDown : kUp;
      // Behind a held key: its turn comes after that one's.
      if (!held_.empty() || !sentBack_.empty()) {
        Hold(key, false);
        return true;
      }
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
        // A call object of the toolkit's input context: it waits for an answer. It is
        // still being made; its going ends the wait.
        if (watched->inherits("QPlatformInputContext")) {
          QObject* call = static_cast<QChildEvent*>(event)->child();
          answers_.Waiting(call);
          connect(call, &QObject::destroyed, this, [this] { SendHeldBackSoon(); });
        }
        break;
      default:
        break;
    }
    if (passing_ && event->type() == QEvent::InputMethodQuery) {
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

 private:
  // The key's turn has come: it goes to the program now, or waits.
  bool TakeInTurn(const xcb_key_press_event_t& key) {
    const bool press = (key.response_type & 0x7f) == XCB_KEY_PRESS;
    if (press && ActiveWindowBusy()) return true;
    if (IsChordPress(key)) {
      // It goes after the keys pressed before it, whichever way it then goes: past the
      // input method, or to it, as part of what it composes.
      if (answers_.PressOwed()) {
        Hold(key, true);
        return true;
      }
      if (Keyboard::KeyScript() == 0 && ActiveWindowOwns(XKeys::Instance().Of(key.detail, key.state))) {
        BeginPassing();
        return false;
      }
    }
    // Modifiers change no text and move nothing: a chord may go before them.
    if (!XKeys::Instance().IsModifier(key.detail)) answers_.Handing(KeyId{key.detail, press, key.time});
    return false;
  }

  void Hold(const xcb_key_press_event_t& key, bool first) {
    if (first) held_.push_front(key);
    else held_.push_back(key);
    if (!waiting_.isActive()) waiting_.start();
  }

  // Hands the held keys back to the program once the one first in line may go (a chord
  // once the input method has answered for the presses before it): a chord alone, the
  // other keys up to the next chord together. Each run is back before the next goes,
  // and a key that comes meanwhile waits behind it.
  void SendHeldBack() {
    const auto now = std::chrono::steady_clock::now();
    if (!sentBack_.empty()) {
      // Never seen to happen: the server hands the program's own window its events. Were
      // one lost, the keys after it would still go.
      if (now - sentAt_ < kSentBackLimit) return;
      sentBack_.clear();
    }
    if (!held_.empty() && IsChordPress(held_.front()) && answers_.PressOwed()) return;
    while (!held_.empty()) {
      const xcb_key_press_event_t key = held_.front();
      held_.pop_front();
      // A key for a window gone meanwhile goes nowhere, as it would have gone.
      if (XKeys::Instance().SendBack(key)) sentBack_.push_back(key), sentAt_ = now;
      if ((IsChordPress(key) && !sentBack_.empty()) || (!held_.empty() && IsChordPress(held_.front()))) break;
    }
    if (held_.empty() && sentBack_.empty()) waiting_.stop();
  }

  void SendHeldBackSoon() {
    if (!held_.empty()) QTimer::singleShot(0, this, [this] { SendHeldBack(); });
  }
  static constexpr std::chrono::seconds kSentBackLimit{10};

  static bool Same(const xcb_key_press_event_t& a, const xcb_key_press_event_t& b) {
    return (a.response_type & 0x7f) == (b.response_type & 0x7f) && a.detail == b.detail && a.time == b.time &&
           a.state == b.state && a.event == b.event;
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
  InputMethodAnswers answers_;
  // Keys held back in the order the server sent them, and those handed back to the
  // program that have not come back yet.
  std::deque<xcb_key_press_event_t> held_, sentBack_;
  std::chrono::steady_clock::time_point sentAt_;
  QTimer waiting_;
};

}  // namespace

bool LetGoAtServer(uint32_t scanCode) { return scanCode < 256 && ServerKeys()[scanCode] == kUp; }

void PutOwnKeysBeforeInputMethod() {
  static QPointer<QObject> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (installed || !app || !qobject_cast<QGuiApplication*>(app)) return;
  auto* filter = new OwnKeysFirst;
  filter->setParent(app);
  installed = filter;
  app->installEventFilter(filter);
  app->installNativeEventFilter(filter);
}

}  // namespace fw::qt
