#pragma once
// Drag and drop inside the program. A drag carries private raw data by type: only this
// process sees it, and a drop from another program, or another running Zelvo, reaches
// no handler. Canvases and windows register the types they accept; a drop on a control
// that accepts none goes to its window.
#include <map>
#include <string>
#include <vector>

#include "platform/Modal.h"

namespace fw {

class Canvas;
class Window;

class DragItem {
 public:
  // The outline the user drags, in the source window's content coordinates.
  DragItem(Window& source, int left, int top, int width, int height);

  void SetRawData(const std::string& type, const std::string& data);
  bool RawDataAvailable(const std::string& type) const;
  std::string RawData(const std::string& type) const;
  const std::map<std::string, std::string>& AllRawData() const { return data_; }

  Window& Source() const { return source_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Runs the drag and returns when it has ended, dropped or not (through fw::Modal as
  // kind "Drag").
  void Drag();

 private:
  Window& source_;
  int left_, top_, width_, height_;
  std::map<std::string, std::string> data_;
};

// A drag as fw::Modal sees it. A test's answerer ends it with one of the Drop calls,
// which deliver the events a real drop delivers.
class DragRun : public ModalDialog {
 public:
  explicit DragRun(DragItem& dragged) : item(dragged) {}
  std::string Kind() const override { return "Drag"; }
  void RunReal() override;
  DragItem& item;

  // Moves over the canvas to (x, y) in its coordinates and drops there; a canvas that
  // accepts no such drop hands it to its window, as on screen.
  void DropOn(Canvas& target, int x, int y);
  // Drops on the window's background.
  void DropOn(Window& target);
  // Lets go over the desktop or another program.
  void DropNowhere() { answered = true; }
};

// Whether the drag carries raw data of any of these types.
bool CarriesAny(const DragItem& item, const std::vector<std::string>& types);

}  // namespace fw
