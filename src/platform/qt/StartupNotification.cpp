#include "platform/qt/StartupNotification.h"

#include <QApplication>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/qt/Xcb.h"

namespace fw::qt {

namespace {

constexpr size_t kPieceBytes = 20;

// Which launch a top-level window answers, kept on the window for the end of its
// sequence to find.
constexpr char kCarriedId[] = "zelvoStartupId";

// The format separates its fields with white space and reads quotes and backslashes in
// a value; a value with none of them goes as it is, as launchers expect.
std::string Quoted(const std::string& id) {
  const bool plain = std::none_of(id.begin(), id.end(), [](char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '"' || c == '\\';
  });
  if (plain) return id;
  std::string quoted = "\"";
  for (const char c : id) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// Any window of the sender's names the message: a listener puts together the pieces
// each window sends. One of the launch's own on screen, where there is one.
xcb_window_t Sender(const std::vector<QPointer<QWindow>>& carriers) {
  for (const QPointer<QWindow>& window : carriers)
    if (window && window->handle() && window->isExposed()) return static_cast<xcb_window_t>(window->winId());
  for (QWindow* top : QGuiApplication::topLevelWindows())
    if (top->handle()) return static_cast<xcb_window_t>(top->winId());
  return 0;
}

void Send(xcb_connection_t* c, const std::string& id, xcb_window_t from) {
  const xcb_window_t root = RootOf(c);
  const xcb_atom_t begin = AtomOf(c, "_NET_STARTUP_INFO_BEGIN"), more = AtomOf(c, "_NET_STARTUP_INFO");
  const std::vector<std::string> pieces = StartupEndPieces(id);
  for (size_t i = 0; i < pieces.size(); ++i) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = from ? from : root;
    event.type = i == 0 ? begin : more;
    std::memcpy(event.data.data8, pieces[i].data(), kPieceBytes);
    Xcb()->sendEvent(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
  }
  Xcb()->flush(c);
}

bool Carries(const QWindow* window, const std::string& id) {
  return window->property(kCarriedId).toByteArray() == QByteArray::fromStdString(id);
}

// Shown, and the window manager has yet to map it. One it keeps hidden (on another
// workspace, say) is not waited for: it may stay so for good.
bool Unmapped(const QPointer<QWindow>& window) {
  return window && window->handle() && window->isVisible() && !window->isExposed() &&
         !HiddenByWindowManager(static_cast<xcb_window_t>(window->winId()));
}

// A sequence whose windows are shown but not yet on screen: it ends once the last of
// them is mapped, hidden or gone.
class WaitingEnd : public QObject {
 public:
  WaitingEnd(std::string id, const std::vector<QPointer<QWindow>>& windows) : id_(std::move(id)), windows_(windows) {
    for (QWindow* window : windows) {
      window->installEventFilter(this);
      connect(window, &QObject::destroyed, this, &WaitingEnd::Look, Qt::QueuedConnection);
    }
    All().push_back(this);
  }
  ~WaitingEnd() override { std::erase(All(), this); }

  static std::vector<WaitingEnd*>& All() {
    static std::vector<WaitingEnd*> waiting;
    return waiting;
  }

  void End() {
    if (xcb_connection_t* c = ToolkitConnection()) Send(c, id_, Sender(windows_));
  }

 private:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Expose:
      case QEvent::Hide:
      case QEvent::PlatformSurface:
        // Looked at from the event loop, once the toolkit has taken the change in whole.
        QMetaObject::invokeMethod(this, &WaitingEnd::Look, Qt::QueuedConnection);
        break;
      default:
        break;
    }
    return false;
  }

  void Look() {
    if (std::any_of(windows_.begin(), windows_.end(), Unmapped)) return;
    End();
    delete this;
  }

  std::string id_;
  std::vector<QPointer<QWindow>> windows_;
};

// Gives the id to the next top-level window shown, as it is shown: before the toolkit
// asks for it to be mapped.
class NextWindowShown : public QObject {
 public:
  // The application's: it goes with it when no window is ever shown.
  explicit NextWindowShown(std::string id) : QObject(qApp), id_(std::move(id)) { qApp->installEventFilter(this); }

 private:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A menu or a tip is no window the user launched.
    if (!widget->isWindow() || (widget->windowType() != Qt::Window && widget->windowType() != Qt::Dialog)) return false;
    SetStartupId(widget, id_);
    qApp->removeEventFilter(this);
    deleteLater();
    return false;
  }

  std::string id_;
};

}  // namespace

uint32_t TimeOfStartupId(const std::string& id) {
  const size_t at = id.rfind("_TIME");
  if (at == std::string::npos || at + 5 >= id.size() || id.size() - at - 5 > 10) return 0;
  uint64_t time = 0;
  for (size_t i = at + 5; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    time = time * 10 + static_cast<uint64_t>(id[i] - '0');
  }
  return time <= 0xffffffffu ? static_cast<uint32_t>(time) : 0;
}

std::vector<std::string> StartupEndPieces(const std::string& id) {
  std::string message = "remove: ID=" + Quoted(id);
  message.push_back('\0');
  message.resize((message.size() + kPieceBytes - 1) / kPieceBytes * kPieceBytes, '\0');
  std::vector<std::string> pieces;
  for (size_t at = 0; at < message.size(); at += kPieceBytes) pieces.push_back(message.substr(at, kPieceBytes));
  return pieces;
}

void SetStartupId(QWidget* window, const std::string& id) {
  xcb_connection_t* c = ToolkitConnection();
  const xcb_window_t w = XWindowOf(window);
  if (!c || !w || id.empty()) return;
  Xcb()->changeProperty(c, XCB_PROP_MODE_REPLACE, w, AtomOf(c, "_NET_STARTUP_ID"), AtomOf(c, "UTF8_STRING"), 8,
                        static_cast<uint32_t>(id.size()), id.data());
  window->window()->windowHandle()->setProperty(kCarriedId, QByteArray::fromStdString(id));
}

void SetStartupIdOfNextWindow(const std::string& id) {
  if (ToolkitConnection() && !id.empty()) new NextWindowShown(id);
}

void EndStartup(const std::string& id) {
  xcb_connection_t* c = ToolkitConnection();
  if (!c || id.empty()) return;
  std::vector<QPointer<QWindow>> carriers;
  for (QWindow* top : QGuiApplication::topLevelWindows())
    if (Carries(top, id)) carriers.emplace_back(top);
  if (std::any_of(carriers.begin(), carriers.end(), Unmapped))
    new WaitingEnd(id, carriers);
  else
    Send(c, id, Sender(carriers));
}

void EndWaitingStartups() {
  while (!WaitingEnd::All().empty()) {
    WaitingEnd* waiting = WaitingEnd::All().back();
    waiting->End();
    delete waiting;
  }
}

}  // namespace fw::qt
