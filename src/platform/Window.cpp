#include "platform/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>

#include <algorithm>

#include "platform/Application.h"
#include "platform/Control.h"
#include "platform/Modal.h"
#include "platform/WindowModal.h"
#include "platform/qt/MenuMirror.h"
#include "platform/qt/Peers.h"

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
  emit finished();
}

bool WindowPeer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::MouseButtonPress) {
    auto* e = static_cast<QMouseEvent*>(event);
    QPoint p = e->position().toPoint();
    if (owner_ && owner_->Event_MouseDown(p.x(), p.y())) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

namespace qt {
QWidget* WidgetOf(const Window& window) { return window.Peer(); }
QWidget* ContentOf(const Window& window) { return window.Peer() ? window.Peer()->Content() : nullptr; }
}  // namespace qt

// ---- model ------------------------------------------------------------------

namespace {
// The height the window's menu bar takes above its content, shown yet or not: sizes and
// positions of the model are the content's, as they were with a global menu bar.
int MenuBarHeight(const WindowPeer& peer) {
  const QWidget* bar = peer.menuWidget();
  return bar ? bar->sizeHint().height() : 0;
}
}  // namespace

Window::Window(WindowKind kind) : kind_(kind) {
  peer_ = new WindowPeer(*this);
  if (kind_ == WindowKind::Document) peer_->InstallMenuMirror();
  SetBounds(left_, top_, width_, height_);
}

Window::~Window() {
  if (Application* app = Application::Current()) app->WindowDestroyed(this);
  for (Control* c : controls_) c->DropPeer();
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
  const bool resized = width != width_ || height != height_;
  const bool moved = left != left_ || top != top_;
  if (resized) ControlsFollow(width - width_, height - height_);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (peer_) {
    peer_->applying = true;
    const int menuHeight = MenuBarHeight(*peer_);
    peer_->resize(width, height + menuHeight);
    peer_->move(left, top - menuHeight);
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
    peer_->setFixedSize(width_, height_ + MenuBarHeight(*peer_));
    return;
  }
  // The limits are the content's, as the window's own height is; the menu bar comes on top.
  const int menuHeight = MenuBarHeight(*peer_);
  peer_->setMinimumSize(MinWidth, MinHeight + menuHeight);
  peer_->setMaximumSize(MaxWidth, std::min(MaxHeight + menuHeight, QWIDGETSIZE_MAX));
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
  if (peer_) {
    peer_->show();
    if (QGuiApplication::platformName() != "offscreen") peer_->raise();
    peer_->activateWindow();
  }
  if (Application* app = Application::Current()) app->WindowShown(this);
}

void Window::Hide() {
  visible_ = false;
  if (peer_) peer_->hide();
  if (Application* app = Application::Current()) app->WindowClosed(this);
}

void Window::Close() {
  if (closed_) return;
  closed_ = true;
  Event_Close();
  visible_ = false;
  for (Control* c : controls_) c->DropPeer();
  if (peer_) {
    WindowPeer* peer = peer_;
    peer_ = nullptr;
    // The widget may outlive this object until its deletion runs; nothing may reach back.
    peer->Orphan();
    peer->hide();
    // Later: Close may run inside one of the peer's own event handlers.
    peer->deleteLater();
  }
  if (Application* app = Application::Current()) app->WindowClosed(this);
}

bool Window::TryClose() {
  if (closed_) return true;
  if (Event_CancelClose(false)) return false;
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
  Show();
  WindowModal run(*this, nullptr);
  Modal::Run(run);
}

void Window::ShowModalWithin(Window& parent) {
  Show();
  WindowModal run(*this, &parent);
  Modal::Run(run);
}

void WindowModal::RunReal() {
  WindowPeer* peer = window.Peer();
  if (!peer || !window.Visible()) return;
  // A sheet here is a dialog that blocks the whole program, not only its parent: the
  // model keeps its own peer, so the peer cannot be handed to the parent's widget.
  peer->setWindowModality(Qt::ApplicationModal);
  peer->hide();
  peer->show();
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

}  // namespace fw
