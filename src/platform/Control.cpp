#include "platform/Control.h"

#include <QEvent>
#include <QFont>
#include <QWidget>

#include <algorithm>

#include "platform/Window.h"
#include "platform/qt/Peers.h"

namespace fw {

namespace {

// A dropped widget lives on, hidden with its closed window, until its deletion runs, and
// meanwhile still gets events: a modal window shown later tells the widget the pointer
// was last over that the pointer has left it, a timer of its own fires. Their handlers
// would reach the control, which may be gone by then. Only what its deletion needs gets
// through.
class DroppedPeerFilter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DeferredDelete:
      case QEvent::ChildAdded:
      case QEvent::ChildRemoved:
      case QEvent::ParentAboutToChange:
      case QEvent::ParentChange:
        return false;
      default:
        return true;
    }
  }
};

QObject& DroppedPeers() {
  static auto* filter = new DroppedPeerFilter;  // outlives every widget it stands before
  return *filter;
}

}  // namespace

Control::Control(Window& owner) : owner_(owner) { owner_.AddControl(this); }

Control::~Control() {
  owner_.RemoveControl(this);
  delete peer_;
}

void Control::AttachPeer(QWidget* peer) {
  peer_ = peer;
  if (!peer_) return;
  if (QWidget* content = qt::ContentOf(owner_)) peer_->setParent(content);
  peer_->setGeometry(left_, top_, width_, height_);
  peer_->setVisible(visible_);
  peer_->setEnabled(enabled_);
  if (!helpTag_.empty()) peer_->setToolTip(QString::fromStdString(helpTag_));
}

void Control::DropPeer() {
  if (peer_) {
    // Connections made with the widget as their context (lambdas reaching this control).
    QObject::disconnect(peer_, nullptr, peer_, nullptr);
    // Its own handlers reach the control directly, through the widgets inside it too (a
    // scroll area's viewport hands its events to the area).
    peer_->installEventFilter(&DroppedPeers());
    for (QWidget* inside : peer_->findChildren<QWidget*>()) inside->installEventFilter(&DroppedPeers());
  }
  peer_ = nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (peer_) peer_->setGeometry(left, top, width, height);
}

void Control::FollowWindow(int dx, int dy) {
  int left = left_, top = top_, width = width_, height = height_;
  if (LockRight) {
    if (LockLeft) width = std::max(0, width + dx);
    else left += dx;
  }
  if (LockBottom) {
    if (LockTop) height = std::max(0, height + dy);
    else top += dy;
  }
  if (left != left_ || top != top_ || width != width_ || height != height_) SetBounds(left, top, width, height);
}

void Control::SetVisible(bool v) {
  visible_ = v;
  if (peer_) peer_->setVisible(v);
}

void Control::SetEnabled(bool v) {
  enabled_ = v;
  if (peer_) peer_->setEnabled(v);
}

void Control::SetHelpTag(const std::string& text) {
  helpTag_ = text;
  if (peer_) peer_->setToolTip(QString::fromStdString(text));
}

void Control::SetFocus() {
  if (peer_) peer_->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const { return peer_ && peer_->hasFocus(); }

void Control::SetTextSize(int points) {
  if (QWidget* w = peer_; w && points > 0) {
    QFont f = w->font();
    f.setPixelSize(points);
    w->setFont(f);
  }
}

void Control::Refresh() {
  if (peer_) peer_->update();
}

void Control::SetCaptionSize(int pixels) {
  if (QWidget* w = Peer(); w && pixels > 0) {
    QFont f = w->font();
    f.setPixelSize(pixels);
    w->setFont(f);
  }
}

}  // namespace fw

namespace fw {

void Control::SetFontPixels(int pixels) {
  if (QWidget* w = Peer(); w && pixels > 0) {
    QFont f = w->font();
    f.setPixelSize(pixels);
    w->setFont(f);
  }
}

void Control::SetCaptionStyle(bool bold, bool italic, bool underline) {
  if (QWidget* w = Peer()) {
    QFont f = w->font();
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    w->setFont(f);
  }
}

}  // namespace fw
