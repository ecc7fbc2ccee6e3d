/*
 * Bridges a Qt widget to the Canvas model: CanvasView receives the widget's paint, mouse and drag
 * events and forwards each to the owner's Event_ hooks, which by default call the matching
 * handlers. A press starts tracking only when MouseDown returns true, and drags pass only for
 * items carrying a type registered through AcceptRawDataDrop.
 */
#include "platform/Canvas.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include "platform/Drag.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/DragData.h"

namespace fw {

class CanvasView : public QWidget {
 public:
  // Mouse tracking lets moves with no button pressed reach Event_MouseMove.
  explicit CanvasView(Canvas& owner) : owner_(owner) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    Graphics g(&painter, width(), height());
    owner_.Event_Paint(g);
  }
  void mousePressEvent(QMouseEvent* e) override {
    QPoint p = e->position().toPoint();
    tracking_ = owner_.Event_MouseDown(p.x(), p.y());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QPoint p = e->position().toPoint();
    // A move with a button held reaches MouseDrag only while a press was accepted.
    if (e->buttons() == Qt::NoButton) owner_.Event_MouseMove(p.x(), p.y());
    else if (tracking_) owner_.Event_MouseDrag(p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPoint p = e->position().toPoint();
    // The release ends tracking, so each accepted press gets one MouseUp.
    if (tracking_) {
      tracking_ = false;
      owner_.Event_MouseUp(p.x(), p.y());
    }
  }
  // Entering is judged like moving, so the drag is refused or accepted from its first moment over
  // the control.
  void dragEnterEvent(QDragEnterEvent* e) override { dragMoveEvent(e); }
  void dragMoveEvent(QDragMoveEvent* e) override {
    DragItem* item = qt::DraggedItem(e->mimeData());
    if (!item || !owner_.AcceptsDrop(*item)) {
      e->ignore();
      return;
    }
    QPoint p = e->position().toPoint();
    // Event_DragOver returns true to refuse, so true ignores the drag here.
    if (owner_.Event_DragOver(p.x(), p.y(), *item)) e->ignore();
    else e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    DragItem* item = qt::DraggedItem(e->mimeData());
    // The acceptance test repeats: a drop that fails it is left unaccepted and DropObject is not
    // raised.
    if (!item || !owner_.AcceptsDrop(*item)) return;
    e->acceptProposedAction();
    owner_.Event_DropObject(*item);
  }
  void enterEvent(QEnterEvent*) override { owner_.Event_MouseEnter(); }
  void leaveEvent(QEvent*) override { owner_.Event_MouseExit(); }

 private:
  Canvas& owner_;
  bool tracking_ = false;
};

Canvas::Canvas(Window& owner) : Control(owner) {
  view_ = new CanvasView(*this);
  // Assistive technology finds the model from the widget it is asked about.
  view_->setProperty(qt::kCanvasModelProperty, QVariant::fromValue(static_cast<void*>(this)));
  qt::InstallAccessibility();
  AttachPeer(view_);
}

Canvas::~Canvas() = default;

void Canvas::DropPeer() {
  // Clearing the property stops the widget from pointing back at a Canvas that has let go of it.
  if (view_) view_->setProperty(qt::kCanvasModelProperty, QVariant());
  view_ = nullptr;
  Control::DropPeer();
}

void Canvas::SetMouseCursor(MouseCursor cursor) {
  cursor_ = cursor;
  ApplyCursor(view_, cursor);
}

void Canvas::Event_Paint(Graphics& g) {
  if (Paint) Paint(g);
}
// Without a handler the press returns false and starts no drag.
bool Canvas::Event_MouseDown(int x, int y) { return MouseDown && MouseDown(x, y); }
void Canvas::Event_MouseDrag(int x, int y) {
  if (MouseDrag) MouseDrag(x, y);
}
void Canvas::Event_MouseUp(int x, int y) {
  if (MouseUp) MouseUp(x, y);
}
void Canvas::Event_MouseMove(int x, int y) {
  if (MouseMove) MouseMove(x, y);
}
void Canvas::Event_MouseEnter() {
  if (MouseEnter) MouseEnter();
}
void Canvas::Event_MouseExit() {
  if (MouseExit) MouseExit();
}

void Canvas::AcceptRawDataDrop(const std::string& type) {
  dropTypes_.push_back(type);
  // Each call appends its type, duplicates included; drops are turned on at the widget only while
  // a view exists.
  if (view_) view_->setAcceptDrops(true);
}

bool Canvas::AcceptsDrop(const DragItem& item) const { return CarriesAny(item, dropTypes_); }

bool Canvas::Event_DragOver(int x, int y, DragItem& item) { return DragOver && DragOver(x, y, item); }

void Canvas::Event_DropObject(DragItem& item) {
  if (DropObject) DropObject(item);
}

}  // namespace fw
