#include "platform/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QProxyStyle>
#include <QTimer>

#include <algorithm>

#include "platform/Menu.h"
#include "platform/Settle.h"
#include "platform/Window.h"
#include "platform/qt/MenuMirror.h"
#include "platform/qt/Peers.h"
#include "platform/qt/QtFont.h"

namespace fw {

namespace {
Application* gCurrent = nullptr;
}  // namespace

// Runs the enabling pass before Qt looks up a shortcut, so that a shortcut fires
// exactly when its menu item would be enabled.
class ShortcutGate : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride && gCurrent) gCurrent->RefreshMenus();
    return QObject::eventFilter(watched, event);
  }
};

namespace {
// The menus open from the keyboard with F10. Alt pressed alone leaves the keyboard where
// it was: the toolkit would hand it to the menu bar, which shows nothing of it and
// swallows what is typed next, and a stray Alt is easily pressed (on a Japanese
// keyboard it sits beside 無変換). The menus' captions carry no Alt+letter keys.
class MenusOpenFromF10 : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// Each pass starts afresh: an item with AutoEnable on shows enabled again once the
// window that was busy in the pass before is not.
void ResetAutoEnable(MenuItem& item) {
  for (const auto& child : item.Children()) {
    child->Enabled = child->AutoEnable;
    ResetAutoEnable(*child);
  }
}

// Turns off the items that only the busy window would run, as the application has no
// handler of its own for them (see Dispatch): chosen now, they would do nothing. Those
// that otherwise enable themselves whatever the window go off too.
void DisableBusyWindowsItems(MenuItem& item, const Window& busy, const MenuHandlers& appHandlers) {
  for (const auto& child : item.Children()) {
    if (busy.HasMenuHandler(child->Name, child->Index) && !appHandlers.Has(child->Name, child->Index))
      child->Enabled = false;
    DisableBusyWindowsItems(*child, busy, appHandlers);
  }
}
}  // namespace

Application::Application() {
  gCurrent = this;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // Drawn as the style the toolkit chose draws; once for the process.
    if (!dynamic_cast<MenusOpenFromF10*>(QApplication::style())) QApplication::setStyle(new MenusOpenFromF10);
    // Dialogs, menus and every control not given a font of its own.
    QFont font = QApplication::font();
    qt::SmoothText(font);
    QApplication::setFont(font);
  }
  if (QCoreApplication* qtApp = QCoreApplication::instance()) {
    shortcutGate_ = std::make_unique<ShortcutGate>();
    qtApp->installEventFilter(shortcutGate_.get());
  }
}

Application::~Application() {
  // Deleting the filter takes it off the Qt application, which outlives this object
  // in the tests that make one application after another.
  shortcutGate_.reset();
  if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::Current() { return gCurrent; }

int Application::Run(const std::vector<std::string>& documents,
                     const std::function<void(const std::vector<std::string>&)>& openLater) {
  Event_Open();
  if (documents.empty()) Event_NewDocument();
  if (openLater) {
    openLater(documents);
  } else {
    for (const auto& path : documents) Event_OpenDocument(path);
  }
  if (quitting_) return 0;
  QApplication::setQuitOnLastWindowClosed(false);
  running_ = true;
  const int status = QApplication::exec();
  running_ = false;
  return status;
}

void Application::SetMenuBar(std::shared_ptr<MenuBar> bar) {
  menuBar_ = std::move(bar);
  MenuMirror::RebuildAll();
}

void Application::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_.Add(itemName, std::move(handler));
}

void Application::AddMenuArrayHandler(const std::string& itemName, std::function<bool(int)> handler) {
  menuHandlers_.AddArray(itemName, std::move(handler));
}

void Application::RefreshMenus() {
  if (!menuBar_) return;
  ResetAutoEnable(menuBar_->Root());
  // A window in the middle of a step of its own shows its items disabled, as it would
  // under a modal dialog: a screen reader reaches every item that shows enabled.
  Window* front = FrontWindow();
  if (front && !front->Busy()) front->Event_EnableMenuItems();
  Event_EnableMenuItems();
  if (front && front->Busy()) DisableBusyWindowsItems(menuBar_->Root(), *front, menuHandlers_);
  MenuMirror::SyncAll();
}

bool Application::ChooseMenuItem(const std::string& name, int index) {
  if (!menuBar_) return false;
  RefreshMenus();
  MenuItem* item = index < 0 ? menuBar_->Item(name) : menuBar_->Item(name, index);
  if (!item || !item->Enabled || !item->Visible) return false;
  const bool isQuit = item->MenuRole == MenuItem::Role::Quit;
  const bool handled = Dispatch(name, item->Index);
  // The Quit item's standard action follows its handlers unless one of them took it.
  if (isQuit && !handled) return Quit();
  return handled;
}

bool Application::Dispatch(const std::string& name, int index) {
  // Its commands wait for the step to end, whichever way they come: a screen reader's
  // action reaches an item that no click could.
  if (Window* front = FrontWindow(); front && !front->Busy())
    if (front->HandleMenuItem(name, index)) return true;
  return menuHandlers_.Handle(name, index);
}

bool Application::Quit() {
  // Asked again while it asks or waits (another window's Quit), the quit already under
  // way answers for both.
  if (quitDone_) return true;
  if (quitAsking_ || quitWaiting_) return false;
  quitting_ = true;
  // A window busy with a step of its own is asked nothing and closed under nothing: the
  // quit waits for the step to end. When that step is the window's own close
  // question, its answer stands for the quit too. A step that belongs to no window (an
  // add-on's run, whose document opens at its end) is waited for as well, so that the
  // windows are asked once it is over, its own among them.
  const std::vector<Window*> windows = Windows();
  if (!Settled() || std::any_of(windows.begin(), windows.end(), [](Window* w) { return w->Busy(); }))
    return WaitToQuit();
  // Each window answers in turn, front first; a cancel stops the quit there.
  quitAsking_ = true;
  for (Window* w : windows) {
    if (w->IsClosed()) continue;
    // While an earlier window's question was up, the user may have opened a dialog here.
    if (w->Busy()) {
      quitAsking_ = false;
      return WaitToQuit();
    }
    if (w->Event_CancelClose(true)) {
      quitting_ = quitAsking_ = false;
      return false;
    }
    w->Close();
    // Or a document refused its close meanwhile, which cancels.
    if (!quitting_) {
      quitAsking_ = false;
      return false;
    }
  }
  quitAsking_ = false;
  quitDone_ = true;
  Event_Close();
  // Every window has answered by now. The toolkit's own quit would ask the windows again
  // and stay when one still shows, which the one that holds the menus while no document
  // is open may: the program would go on running after its quit was done. Its loop is
  // ended outright instead; without it (Run returns at once after a quit done before it)
  // there is nothing to end.
  if (running_) QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
  else QTimer::singleShot(0, [] { QCoreApplication::quit(); });
  return true;
}

bool Application::WaitToQuit() {
  quitWaiting_ = true;
  WhenSettled([this, life = std::weak_ptr<void>(life_), wait = ++quitWaits_] {
    // A wait that a refused close ended is over, whatever came since.
    if (!life.lock() || !quitWaiting_ || wait != quitWaits_) return;
    quitWaiting_ = false;
    if (quitting_) Quit();
  });
  return false;
}

void Application::CloseRefused() {
  if (quitDone_) return;
  quitting_ = false;
  quitWaiting_ = false;
}

std::vector<Window*> Application::Windows() const {
  std::vector<Window*> out;
  for (Window* w : zorder_)
    if (!w->IsClosed() && w->Visible()) out.push_back(w);
  return out;
}

Window* Application::FrontWindow() const {
  for (Window* w : zorder_)
    if (!w->IsClosed() && w->Visible() && w->Kind() != WindowKind::Floating) return w;
  return nullptr;
}

std::string Application::ExecutableFolder() const {
  return QCoreApplication::applicationDirPath().toStdString();
}

std::string Application::ResourcesFolder() const {
  return resourcesFolder_.empty() ? ExecutableFolder() + "/../share/zelvo" : resourcesFolder_;
}

void Application::WindowShown(Window* w) { WindowActivated(w); }

Window* Application::WindowWorkedIn() const {
  for (Window* w : zorder_)
    if (!w->IsClosed() && w->Visible() && w->Kind() != WindowKind::Floating && !w->StandsOverDocuments &&
        !w->StepsAsideForDocuments)
      return w;
  return nullptr;
}

void Application::WindowShownBehind(Window* w) {
  std::erase(zorder_, w);
  Window* worked = WindowWorkedIn();
  auto front = std::find(zorder_.begin(), zorder_.end(), worked ? worked : FrontWindow());
  zorder_.insert(front == zorder_.end() ? front : front + 1, w);
  // Taken for active as it was shown, before the user typed past it.
  if (active_ == w)
    if (Window* typedIn = FrontWindow(); typedIn && typedIn != w) WindowActivated(typedIn);
}

void Application::WindowActivated(Window* w) {
  std::erase(zorder_, w);
  zorder_.insert(zorder_.begin(), w);
  // Its menu bar may have missed changes made while it stood behind.
  if (WindowPeer* peer = w->Peer(); peer && peer->Mirror()) peer->Mirror()->Sync();
  // Floating windows stand beside the documents and take no activation from them.
  if (w->Kind() == WindowKind::Floating || active_ == w) return;
  Window* previous = active_;
  active_ = w;
  if (previous) previous->Event_Deactivate();
  if (active_ == w) w->Event_Activate();
}

void Application::WindowClosed(Window* w) {
  std::erase(zorder_, w);
  if (active_ != w) return;
  active_ = nullptr;
  if (Window* next = FrontWindow()) WindowActivated(next);
}

void Application::WindowDestroyed(Window* w) {
  std::erase(zorder_, w);
  if (active_ == w) active_ = nullptr;
}

}  // namespace fw
