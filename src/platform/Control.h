#pragma once
// Base of every control. A control is a model object that belongs to its window and
// keeps its own state; its Qt widget is a private peer that the window may drop when
// it closes, so every accessor works on a closed window too.
#include <string>

class QWidget;

namespace fw {

class Window;

class Control {
 public:
  explicit Control(Window& owner);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Window& Owner() const { return owner_; }

  std::string Name;
  int Index = -1;  // element of a control array, -1 when alone

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

  // Locked sides keep their distance to the window's edges when the window is resized:
  // left and right together stretch the control, right alone moves it; likewise top and
  // bottom.
  bool LockLeft = false, LockTop = false, LockRight = false, LockBottom = false;
  void SetLocks(bool left, bool top, bool right, bool bottom) {
    LockLeft = left;
    LockTop = top;
    LockRight = right;
    LockBottom = bottom;
  }
  // Moves or stretches the control by the window's change of size, as its locks say.
  void FollowWindow(int dx, int dy);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  std::string HelpTag() const { return helpTag_; }
  void SetHelpTag(const std::string& text);
  // The caption's size, one pixel a point as layouts are drawn.
  void SetTextSize(int points);

  // The caption's text size, in pixels as layouts are measured (0 keeps the system's).
  void SetCaptionSize(int pixels);

  virtual void SetFocus();
  virtual bool HasFocus() const;
  void Refresh();  // repaint the whole control
  // The control's text in the system font at this many pixels, the unit layouts use.
  void SetFontPixels(int pixels);
  // The caption drawn bold, italic and underlined as asked.
  void SetCaptionStyle(bool bold, bool italic, bool underline);

  // Platform internals: the widget standing for this control, or null once the
  // window has closed.
  QWidget* Peer() const { return peer_; }
  // Called by the window when it drops its widgets; the widget's own signals stop
  // reaching this control, which may be gone before the widget is.
  virtual void DropPeer();

 protected:
  // A subclass creates its widget and hands it over here; the window's content
  // widget becomes its parent and the current bounds, visibility and state apply.
  void AttachPeer(QWidget* peer);

 private:
  Window& owner_;
  QWidget* peer_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 80, height_ = 22;
  bool visible_ = true, enabled_ = true;
  std::string helpTag_;
};

}  // namespace fw
