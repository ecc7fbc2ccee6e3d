#pragma once
// A control the owner draws. Paint hands over a Graphics for the control; a press
// whose MouseDown returns true is followed by MouseDrag events and one MouseUp.
// Subclasses override the Event_ hooks; by default each raises its event.
#include <functional>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Cursor.h"
#include "platform/Graphics.h"

namespace fw {

class CanvasView;
class DragItem;

class Canvas : public Control {
 public:
  explicit Canvas(Window& owner);
  ~Canvas() override;

  // The shape of the pointer over the control.
  MouseCursor Cursor() const { return cursor_; }
  void SetMouseCursor(MouseCursor cursor);

  std::function<void(Graphics& g)> Paint;
  std::function<bool(int x, int y)> MouseDown;
  std::function<void(int x, int y)> MouseDrag;
  std::function<void(int x, int y)> MouseUp;
  std::function<void(int x, int y)> MouseMove;
  std::function<void()> MouseEnter;
  std::function<void()> MouseExit;

  // Column headings the canvas draws, for assistive technology: each with its text and
  // its place in the control. A canvas without them is read as a plain picture.
  struct AccessibleHeading {
    std::string Text;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Selected = false;
  };
  std::function<std::vector<AccessibleHeading>()> AccessibleHeadings;

  virtual void Event_Paint(Graphics& g);
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_MouseDrag(int x, int y);
  virtual void Event_MouseUp(int x, int y);
  virtual void Event_MouseMove(int x, int y);
  virtual void Event_MouseEnter();
  virtual void Event_MouseExit();

  // Drops of private raw data of this type reach DragOver and DropObject.
  void AcceptRawDataDrop(const std::string& type);
  bool AcceptsDrop(const DragItem& item) const;
  // The drag moved over the control; return true to refuse a drop here.
  std::function<bool(int x, int y, DragItem& item)> DragOver;
  std::function<void(DragItem& item)> DropObject;
  virtual bool Event_DragOver(int x, int y, DragItem& item);
  virtual void Event_DropObject(DragItem& item);

  void DropPeer() override;

 private:
  CanvasView* view_ = nullptr;
  MouseCursor cursor_ = MouseCursor::Arrow;
  std::vector<std::string> dropTypes_;
};

}  // namespace fw
