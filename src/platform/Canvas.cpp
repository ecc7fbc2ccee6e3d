#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include "platform/qt/Accessibility.h"

namespace fw {

class CanvasView : public QWidget {
 public:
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
    if (e->buttons() == Qt::NoButton) owner_.Event_MouseMove(p.x(), p.y());
    else if (tracking_) owner_.Event_MouseDrag(p.x(), p.y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPoint p = e->position().toPoint();
    if (tracking_) {
      tracking_ = false;
      owner_.Event_MouseUp(p.x(), p.y());
    }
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

}  // namespace fw
