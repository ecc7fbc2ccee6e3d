#pragma once
// The owner-drawn column header above the document grid: draws the headings over
// their columns, selects a column on a press and resizes a column by its right border;
// every other press, drag and release goes on to the window.
#include <functional>
#include <memory>

#include "platform/Canvas.h"

class ListBoxEx;
namespace fw { class Picture; }

class CanvasHeader : public fw::Canvas {
 public:
  explicit CanvasHeader(fw::Window& owner);
  ~CanvasHeader() override;

  ListBoxEx* mylist = nullptr;
  bool ResizeMode = false;
  bool ResizeColumn = false;
  int ResizeColNum = 0;
  int lastx = 0;
  int lasty = 0;
  std::unique_ptr<fw::Picture> OffScn;
  bool Column = false;
  int prevx = 0;
  int prevy = 0;
  int kind = 0;
  bool resized = false;
  int BgImage = 0;
  // Raised when a press lands on a column border, before the drag changes any width.
  std::function<void()> ResizeStart;

  void Event_MouseUp(int x, int y) override;
  void Event_Paint(fw::Graphics& g) override;
  void Event_MouseMove(int x, int y) override;
  void Event_MouseDrag(int x, int y) override;
  bool Event_MouseDown(int x, int y) override;
  virtual void DrawCanvas();
  // A closed window's header is never drawn again: its picture goes with its widget.
  void DropPeer() override;
  virtual void HandleClick(int x, int y);

 private:
  // Draws the whole header into OffScn.
  void BuildPicture();
  int ScrollOffset() const;
};

// The header's background strips (plain background and selected column), made once
// and kept for the life of the process; only their top-left 1 × 20 pixels are used.
fw::Picture* headbk0();
fw::Picture* headbk1();
