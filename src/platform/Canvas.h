#pragma once
// A control the owner draws. Paint hands over a Graphics for the control; a press
// whose MouseDown returns true is followed by MouseDrag events and one MouseUp.
// Subclasses override the Event_ hooks; by default each raises its event.
#include <functional>

#include "platform/Control.h"
#include "platform/Cursor.h"
#include "platform/Graphics.h"

namespace fw {

class CanvasView;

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

  virtual void Event_Paint(Graphics& g);
  virtual bool Event_MouseDown(int x, int y);
  virtual void Event_MouseDrag(int x, int y);
  virtual void Event_MouseUp(int x, int y);
  virtual void Event_MouseMove(int x, int y);
  virtual void Event_MouseEnter();
  virtual void Event_MouseExit();

  void DropPeer() override;

 private:
  CanvasView* view_ = nullptr;
  MouseCursor cursor_ = MouseCursor::Arrow;
};

}  // namespace fw
