#include "platform/Window.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Controls.h"
#include "platform/Drag.h"
#include "platform/Modal.h"
#include "platform/Toolbar.h"
#include "platform/WindowModal.h"
#include "platform/qt/DragData.h"
#include "platform/qt/KeysBeforeInputMethod.h"
#include "platform/qt/MenuMirror.h"
#include "platform/qt/Peers.h"
#include "platform/qt/Settled.h"
#include "platform/qt/LaunchedWindow.h"

namespace fw {

// ---- peer -------------------------------------------------------------------

WindowPeer::WindowPeer(Window& owner) : owner_(&owner), content_(new QWidget(this)) {
  setCentralWidget(content_);
  content_->installEventFilter(this);
  setAttribute(Qt::WA_DeleteOnClose, false);
  if (owner.Kind() == WindowKind::Floating) setWindowFlag(Qt::Tool, true);
  if (owner.Kind() == WindowKind::Dialog) setWindowFlag(Qt::Dialog, true);
}

WindowPeer::~WindowPeer() = default;

void WindowPeer::InstallMenuMirror() {
  if (mirror_) return;
  mirror_ = new MenuMirror(menuBar(), this);
  mirror_->Rebuild(true);
  // F10 opens the menus as their items' shortcuts run them: ahead of whatever control
  // has the keyboard, and so ahead of a move of the cell the user gave it. While a menu
  // is down the menu has the keys, and F10 comes to keyPressEvent instead.
  auto* openMenus = new QAction(this);
  openMenus->setShortcut(QKeySequence(Qt::Key_F10));
  openMenus->setShortcutContext(Qt::WindowShortcut);
  addAction(openMenus);
  connect(openMenus, &QAction::triggered, mirror_, &MenuMirror::OpenOrCloseMenus);
}

void WindowPeer::closeEvent(QCloseEvent* event) {
  // The model decides: it asks its owner and closes itself when allowed.
  event->ignore();
  if (owner_) owner_->PeerCloseRequested();
}

void WindowPeer::changeEvent(QEvent* event) {
  if (owner_ && event->type() == QEvent::ActivationChange && isActiveWindow()) owner_->PeerActivated();
  QMainWindow::changeEvent(event);
}

void WindowPeer::ReportGeometry(bool resized) {
  if (applying || !owner_) return;
  QRect g = content_->geometry();
  QPoint topLeft = content_->mapToGlobal(QPoint(0, 0));
  owner_->PeerGeometryChanged(topLeft.x(), topLeft.y(), g.width(), g.height(), resized);
}

void WindowPeer::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  ReportGeometry(false);
}

void WindowPeer::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  ReportGeometry(true);
}

void WindowPeer::hideEvent(QHideEvent* event) {
  QMainWindow::hideEvent(event);
  if (owner_) owner_->PeerHidden();
  emit finished();
}

void WindowPeer::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The native window exists by now. Its first exposure comes after the window manager
  // has framed it, the first moment the frame can be measured.
  if (!watchingExposure_ && windowHandle()) {
    windowHandle()->installEventFilter(this);
    watchingExposure_ = true;
  }
}

bool WindowPeer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && owner_ && windowHandle()->isExposed())
    owner_->PeerExposed();
  if (watched == content_ && owner_) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        DragItem* item = qt::DraggedItem(e->mimeData());
        if (item && owner_->AcceptsDrop(*item)) e->acceptProposedAction();
        else e->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        DragItem* item = qt::DraggedItem(e->mimeData());
        if (item && owner_->AcceptsDrop(*item)) {
          e->acceptProposedAction();
          owner_->Event_DropObject(*item);
        }
        return true;
      }
      default:
        break;
    }
  }
  if (watched == content_ && event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    QPoint p = e->position().toPoint();
    if (owner_ && owner_->Event_MouseDown(p.x(), p.y())) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Return and Escape that no control took press a dialog's default and cancel buttons.
// F10 closes the menus again, as it does in this desktop's other programs: with a menu
// down the key comes here from the menu, through the bar.
void WindowPeer::keyPressEvent(QKeyEvent* event) {
  if (mirror_ && event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
    mirror_->OpenOrCloseMenus();
    return;
  }
  const bool confirm = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool cancel = event->key() == Qt::Key_Escape;
  if (owner_ && owner_->Kind() == WindowKind::Dialog && (confirm || cancel)) {
    for (Control* c : owner_->Controls())
      if (auto* b = dynamic_cast<PushButton*>(c);
          b && b->Visible() && b->Enabled() && (cancel ? b->Cancel() : b->Default())) {
        b->Push();
        return;
      }
  }
  QMainWindow::keyPressEvent(event);
}

namespace qt {
QWidget* WidgetOf(const Window& window) { return window.Peer(); }
QWidget* ContentOf(const Window& window) { return window.Peer() ? window.Peer()->Content() : nullptr; }
}  // namespace qt

// ---- busy windows -----------------------------------------------------------

namespace {
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
      return true;
    default:
      return false;
  }
}

int& BusyWindows() {
  static int count = 0;
  return count;
}
}  // namespace

// The toolkit holds back input only from windows under a modal window that is shown. A
// step that lets the event loop run before anything shows (a print job before its
// progress box, or a short job that never shows one) would otherwise take keys, clicks
// and the window's own shortcuts while it still reads the document.
bool BusyInputGate::eventFilter(QObject* watched, QEvent* event) {
  if (!IsUserInput(event->type()) || !watched->isWidgetType()) return false;
  auto* peer = qobject_cast<WindowPeer*>(static_cast<QWidget*>(watched)->window());
  if (!peer || !peer->Owner() || !peer->Owner()->Busy()) return false;
  // Taken as the focus widget's own key, a shortcut does not fire; the key then comes
  // here and goes no further.
  if (event->type() == QEvent::ShortcutOverride) event->accept();
  else event->ignore();
  return true;
}

void BusyInputGate::WindowBusy() {
  if (BusyWindows()++ == 0 && QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(&Gate());
}

void BusyInputGate::WindowIdle() {
  if (BusyWindows() > 0 && --BusyWindows() == 0 && QCoreApplication::instance())
    QCoreApplication::instance()->removeEventFilter(&Gate());
}

BusyInputGate& BusyInputGate::Gate() {
  static BusyInputGate gate;
  return gate;
}

// ---- model ------------------------------------------------------------------

namespace {
// The height the window's menu bar takes above its content, shown yet or not: sizes and
// positions of the model are the content's, as they were with a global menu bar.
int MenuBarHeight(const WindowPeer& peer) {
  const QWidget* bar = peer.menuWidget();
  return bar ? bar->sizeHint().height() : 0;
}

// The window manager's frame as last measured on a document window: the program places
// a window before the window manager has framed it, and it will get the same frame.
FrameMargins& LastManagerFrame() {
  static FrameMargins frame;
  return frame;
}
}  // namespace

FrameMargins Window::FrameAroundContent(bool withToolbar) const {
  FrameMargins around = framed_ ? managerFrame_ : LastManagerFrame();
  if (!peer_) return around;
  if (toolbar_ && toolbar_->Visible() == withToolbar) around.Top += TopAreaHeight();
  else around.Top += MenuBarHeight(*peer_) + (withToolbar && toolbar_ ? toolbar_->ShownHeight() : 0);
  return around;
}

void Window::WhenFramed(std::function<void()> then) {
  if (closed_ || !then) return;
  if (framed_ && peer_ && peer_->isVisible()) {
    then();
    return;
  }
  whenFramed_ = std::move(then);
}

void Window::PeerExposed() {
  if (!peer_) return;
  // Where no window manager runs the frame is the window itself: no margins.
  const QRect frame = peer_->frameGeometry(), inner = peer_->geometry();
  managerFrame_ = {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                   frame.bottom() - inner.bottom()};
  if (kind_ == WindowKind::Document) LastManagerFrame() = managerFrame_;
  if (!framed_) {
    framed_ = true;
    // A window manager that takes a window on while the program still places it may
    // apply the bounds the window was mapped with and drop the later ones; now that it
    // manages the window, it takes them.
    const int topArea = TopAreaHeight();
    if (inner != QRect(left_, top_ - topArea, width_, height_ + topArea)) SetBounds(left_, top_, width_, height_);
  }
  if (std::exchange(activateWhenExposed_, false) && visible_ && peer_->isVisible()) peer_->activateWindow();
  if (std::function<void()> then = std::move(whenFramed_)) {
    whenFramed_ = nullptr;
    then();
  }
}

int Window::TopAreaHeight() const {
  if (!peer_) return 0;
  if (!toolbar_) return MenuBarHeight(*peer_);
  // The main window's layout puts some room around a toolbar; where it places the
  // content is the measure.
  if (QLayout* layout = peer_->layout()) layout->activate();
  return std::max(peer_->Content()->geometry().y(), MenuBarHeight(*peer_) + toolbar_->TopAreaHeight());
}

void Window::AttachToolbar(Toolbar* toolbar) {
  toolbar_ = toolbar;
  TopAreaChanged();
}

void Window::TopAreaChanged() {
  if (!peer_ || TopAreaHeight() == appliedTopArea_) return;
  // The new limits may resize the frame before the content is put back in its place.
  peer_->applying = true;
  ApplySizeLimits();
  peer_->applying = false;
  SetBounds(left_, top_, width_, height_);
}

Window::Window(WindowKind kind) : kind_(kind) {
  peer_ = new WindowPeer(*this);
  if (kind_ == WindowKind::Document) peer_->InstallMenuMirror();
  SetBounds(left_, top_, width_, height_);
}

Window::~Window() {
  if (busySteps_ > 0) BusyInputGate::WindowIdle();
  if (Application* app = Application::Current()) app->WindowDestroyed(this);
  for (Control* c : controls_) c->DropPeer();
  if (toolbar_) toolbar_->DropPeer();
  delete peer_;
}

void Window::SetTitle(const std::string& title) {
  title_ = title;
  // "[*]" is where Qt shows the modified mark.
  if (peer_) peer_->setWindowTitle(QString::fromStdString(title) + "[*]");
}

void Window::SetBounds(int left, int top, int width, int height) {
  width = std::clamp(width, std::min(MinWidth, MaxWidth), MaxWidth);
  height = std::clamp(height, std::min(MinHeight, MaxHeight), MaxHeight);
  // Far beyond any desktop, yet small enough that adding a size or the menu bar to it
  // cannot overflow, here or in Qt's geometry.
  constexpr int kFarthest = 1 << 24;
  left = std::clamp(left, -kFarthest, kFarthest);
  top = std::clamp(top, -kFarthest, kFarthest);
  const bool resized = width != width_ || height != height_;
  const bool moved = left != left_ || top != top_;
  if (resized) ControlsFollow(width - width_, height - height_);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (peer_) {
    peer_->applying = true;
    const int topArea = TopAreaHeight();
    appliedTopArea_ = topArea;
    // The geometry leaves the window manager's frame out, as the model's bounds do; a
    // move would place the frame there once the window manager has framed the window.
    peer_->setGeometry(left, top - topArea, width, height + topArea);
    peer_->applying = false;
  }
  if (opened_ && resized) Event_Resized();
  if (opened_ && moved) Event_Moved();
}

void Window::ApplySizeLimits() {
  if (!peer_) return;
  if (!Resizable) {
    peer_->setWindowFlags((peer_->windowFlags() & ~Qt::WindowMinMaxButtonsHint) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  }
  if (kind_ == WindowKind::Dialog || kind_ == WindowKind::Plain || !Resizable) {
    peer_->setFixedSize(width_, height_ + TopAreaHeight());
    return;
  }
  // The limits are the content's, as the window's own height is; the menu bar and the
  // toolbar come on top.
  const int topArea = TopAreaHeight();
  peer_->setMinimumSize(MinWidth, MinHeight + topArea);
  peer_->setMaximumSize(MaxWidth, std::min(MaxHeight + topArea, QWIDGETSIZE_MAX));
}

void Window::EnsureOpened() {
  if (opened_) return;
  opened_ = true;
  ApplySizeLimits();
  Event_Open();
}

void Window::Show() {
  if (closed_) return;
  EnsureOpened();
  if (closed_) return;  // the Open event may close the window
  visible_ = true;
  Application* app = Application::Current();
  // Where a window a launch shows comes up is for the desktop's rules of launches to say.
  if (const std::shared_ptr<Launch>& launch = ShownForALaunch::Current(); peer_ && launch) {
    if (const auto place = qt::ShowLaunched(peer_, launch)) {
      if (app && *place == qt::LaunchPlace::Behind) app->WindowShownBehind(this);
      else if (app) app->WindowShown(this);
      return;
    }
  }
  if (peer_) {
    // A minimised window comes back too: the user asked for it.
    if (peer_->isMinimized()) peer_->setWindowState(peer_->windowState() & ~Qt::WindowMinimized);
    const bool onScreen = peer_->windowHandle() && peer_->windowHandle()->isExposed();
    peer_->show();
    if (QGuiApplication::platformName() != "offscreen") peer_->raise();
    // The toolkit would ask for a window not yet mapped once it is, though the window
    // was hidden again meanwhile, and then take its own request for the keyboard coming
    // to that hidden window: the keys would go to nothing on screen.
    if (onScreen || QGuiApplication::platformName() != "xcb") peer_->activateWindow();
    else activateWhenExposed_ = true;
    // Shown already, it takes the keyboard back from another window.
    qt::KeysWaitFor(peer_);
  }
  if (app) app->WindowShown(this);
}

void Window::Hide() {
  visible_ = false;
  activateWhenExposed_ = false;
  if (peer_) peer_->hide();
  if (Application* app = Application::Current()) app->WindowClosed(this);
}

void Window::Close() {
  if (closed_) return;
  closed_ = true;
  whenFramed_ = nullptr;
  activateWhenExposed_ = false;
  Event_Close();
  visible_ = false;
  for (Control* c : controls_) c->DropPeer();
  if (toolbar_) toolbar_->DropPeer();
  if (peer_) {
    WindowPeer* peer = peer_;
    peer_ = nullptr;
    // The widget may outlive this object until its deletion runs; nothing may reach back.
    peer->Orphan();
    peer->hide();
    // Later: Close may run inside one of the peer's own event handlers, or inside a
    // dialog of the window's, whose box is the peer's child.
    qt::DeleteWhenSettled(peer);
  }
  if (Application* app = Application::Current()) app->WindowClosed(this);
}

bool Window::TryClose() {
  if (closed_) return true;
  // The step under way still holds the window (a print job reads its rows to the last
  // sheet); the close box of a window under a modal dialog does nothing either.
  if (Busy()) return false;
  if (Event_CancelClose(false)) {
    if (CloseRefusalCancelsQuit())
      if (Application* app = Application::Current()) app->CloseRefused();
    return false;
  }
  Close();
  return true;
}

void Window::SetModified(bool modified) {
  modified_ = modified;
  if (peer_) peer_->setWindowModified(modified);
}

void Window::Minimize() {
  if (peer_) peer_->showMinimized();
}

bool Window::Minimized() const { return peer_ && peer_->isMinimized(); }

void Window::ShowModal() {
  ShowAsModal();
  WindowModal run(*this, nullptr);
  Modal::Run(run);
}

void Window::ShowModalWithin(Window& parent) {
  ShowAsModal();
  WindowModal run(*this, &parent);
  Modal::Run(run);
}

void Window::ShowAsModal() {
  // A sheet here is a dialog that blocks the whole program, not only its parent: the
  // model keeps its own peer, so the peer cannot be handed to the parent's widget.
  // The toolkit takes a window's modality only when it shows the window, and hiding a
  // shown window to show it again races the window manager, which may withdraw the
  // window after it mapped it again: the dialog would count as shown and never appear.
  // So the modality is set before the only show.
  if (peer_ && peer_->windowModality() != Qt::ApplicationModal) {
    if (peer_->isVisible()) peer_->hide();
    peer_->setWindowModality(Qt::ApplicationModal);
  }
  Show();
}

void WindowModal::RunReal() {
  WindowPeer* peer = window.Peer();
  if (!peer || !window.Visible()) return;
  QEventLoop loop;
  QObject::connect(peer, &WindowPeer::finished, &loop, &QEventLoop::quit);
  QObject::connect(peer, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
}

void Window::AddMenuHandler(const std::string& itemName, std::function<bool()> handler) {
  menuHandlers_.Add(itemName, std::move(handler));
}

void Window::AddMenuArrayHandler(const std::string& itemName, std::function<bool(int)> handler) {
  menuHandlers_.AddArray(itemName, std::move(handler));
}

bool Window::HandleMenuItem(const std::string& itemName, int index) {
  return menuHandlers_.Handle(itemName, index);
}

void Window::AddControl(Control* control) { controls_.push_back(control); }

void Window::AcceptRawDataDrop(const std::string& type) {
  dropTypes_.push_back(type);
  if (peer_) peer_->Content()->setAcceptDrops(true);
}

bool Window::AcceptsDrop(const DragItem& item) const { return CarriesAny(item, dropTypes_); }

void Window::RemoveControl(Control* control) { std::erase(controls_, control); }

Control* Window::FindControl(const std::string& name, int index) const {
  for (Control* c : controls_)
    if (c->Name == name && c->Index == index) return c;
  return nullptr;
}

Control* Window::FocusedControl() const {
  for (Control* c : controls_)
    if (c->HasFocus()) return c;
  return nullptr;
}

void Window::PeerActivated() {
  if (Application* app = Application::Current()) app->WindowActivated(this);
}

void Window::ControlsFollow(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (Control* c : controls_) c->FollowWindow(dx, dy);
}

void Window::PeerGeometryChanged(int left, int top, int width, int height, bool resized) {
  // Until the window manager has framed the shown window, what it reports is its taking
  // the window on, not the user's doing: the program's own bounds stand.
  if (!framed_) return;
  const bool moved = left != left_ || top != top_;
  if (width != width_ || height != height_) ControlsFollow(width - width_, height - height_);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!opened_) return;
  if (resized) Event_Resized();
  else if (moved) Event_Moved();
}

void Window::PeerCloseRequested() { TryClose(); }

// The menus show at once what the window can do, to a screen reader too, which reads
// the items without opening them.
void Window::BusyBegins() {
  if (busySteps_++ > 0) return;
  BusyInputGate::WindowBusy();
  if (Application* app = Application::Current()) app->RefreshMenus();
}

void Window::BusyEnds() {
  if (busySteps_ == 0 || --busySteps_ > 0) return;
  BusyInputGate::WindowIdle();
  if (Application* app = Application::Current()) app->RefreshMenus();
}

void Window::PeerHidden() { framed_ = false; }

}  // namespace fw
