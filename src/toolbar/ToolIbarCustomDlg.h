#pragma once
// The toolbar customisation dialog: the working order on the upper strip, the palette of
// every item below it, the default set at the bottom, and the display mode. Entries move
// only by drag and drop; "保存" hands the working order and the mode to the caller.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Window.h"

namespace fw {
class DragItem;
}

class ToolIbarCustomDlg : public fw::Window {
 public:
  ToolIbarCustomDlg();

  fw::PushButton PushButton1;  // キャンセル
  fw::PushButton PushButton2;  // 保存
  fw::Canvas Canvas1;          // the order strip
  fw::Canvas Canvas2;          // the palette
  fw::Label StaticText1;
  fw::Canvas Canvas3;  // the default set
  fw::Label StaticText2;
  fw::Label StaticText3;
  fw::Canvas Separator1;
  fw::PopupMenu PopupMenu1;
  fw::CheckBox CheckBox1;
  fw::Label StaticText5;
  fw::Label StaticText4;

  // The working order, copied from the application's when the dialog opens.
  std::vector<int32_t> pToolbarOrder;
  // True when the dialog was left with "保存".
  bool pReturn = false;

  void Event_Open() override;
  void Event_DropObject(fw::DragItem& drag) override;
  void InitApp();
  void PushButton1_Action();
  void PushButton2_Action();
  void Canvas1_Paint(fw::Graphics& g);
  void Canvas2_Paint(fw::Graphics& g);
  void Canvas3_Paint(fw::Graphics& g);
  bool Canvas1_MouseDown(int32_t x, int32_t y);
  bool Canvas2_MouseDown(int32_t x, int32_t y);
  bool Canvas3_MouseDown(int32_t x, int32_t y);
  bool Canvas1_DragOver(int32_t x, int32_t y, fw::DragItem& drag);
  void Canvas1_DropObject(fw::DragItem& drag);
  void Canvas2_DropObject(fw::DragItem& drag);

  // The display mode the controls ask for: 0 to 4.
  int32_t DisplayModeChosen() const;

 protected:
  void DeleteItem(fw::DragItem& drag);
  // The drag's text when it is one of this dialog's own; "" otherwise.
  std::string OwnDragText(const fw::DragItem& drag) const;

  int32_t pX = 0;  // where a drag was last reported over the order strip
};

// The one dialog: the open one, or a fresh one once the last was closed.
class ToolIbarCustomDlg& ToolIbarCustomDlg();

// Draws an order as the strip shows it: cells from the left, icons and captions of the
// items, marks for separators and spaces.
void PaintToolbarOrder(fw::Graphics& g, const std::vector<int32_t>& order);
