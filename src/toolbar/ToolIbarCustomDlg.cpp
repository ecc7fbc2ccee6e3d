/*
 * Runs the toolbar editing dialog on a working copy of the application's order. Canvas1 paints
 * that copy, pToolbarOrder, while Canvas2 and Canvas3 show cached pictures of the palette and the
 * default set. A press on any of the three canvases starts a drag whose text names its source
 * canvas and either a strip position or an item id. A drop on Canvas1 goes to DropOnStrip at the x
 * last recorded by Canvas1_DragOver. A drop on the palette or elsewhere on the dialog goes to
 * DropOffStrip, so dragging a strip entry away deletes it; the buttons only set pReturn and hide.
 */
#include "toolbar/ToolIbarCustomDlg.h"

#include "app/App.h"
#include "controls/ReusedDialog.h"
#include "platform/Drag.h"
#include "platform/Picture.h"
#include "platform/Strings.h"
#include "toolbar/ToolbarDrop.h"
#include "toolbar/ToolbarPictures.h"
#include "util/Caution.h"

namespace {

// The type under which the dialog's drags carry their text.
const char* const kDragType = "text";
// Texts of the caution shown when DropOnStrip reports Duplicate.
const char* const kDuplicate = "既に登録されています。";
const char* const kDuplicateWhy = "二重登録はできません。";

constexpr int kStripWidth = 643, kStripHeight = 55;
constexpr int kPaletteWidth = 663, kPaletteHeight = 340;

// Icon and mask composed into one picture, as the strip and the palette show them.
std::unique_ptr<fw::Picture> Composed(const ToolbarItem& item) {
  auto picture = std::make_unique<fw::Picture>(32, 32);
  if (item.Icon) picture->Graphics().DrawPicture(*item.Icon, 0, 0);
  if (item.Mask) picture->Mask().Graphics().DrawPicture(*item.Mask, 0, 0);
  else if (!item.Icon) picture->Mask().Graphics().ForeColor = fw::Color{255, 255, 255};
  return picture;
}

// A space's outline with its cell's left at x and top at y; a flexible space adds a
// double arrow.
void DrawSpace(fw::Graphics& g, int x, int y, bool flexible, fw::Color pen) {
  g.ForeColor = pen;
  // The outline is 32 by 34 pixels, inset 9 from the cell's left and 8 from its top.
  g.DrawRect(x + 9, y + 8, 32, 34);
  if (!flexible) return;
  const int mid = y + 25;
  g.DrawLine(x + 14, mid, x + 35, mid);
  for (int i = 0; i <= 2; ++i) {
    // Each pass draws one bar of each arrowhead, 2 pixels further in and taller. For example, i =
    // 0 marks single points at x + 14 and x + 35, and i = 2 runs from mid - 2 to mid + 3 at x + 18
    // and x + 31.
    g.DrawLine(x + 14 + i * 2, mid - i, x + 14 + i * 2, mid + i + (i ? 1 : 0));
    g.DrawLine(x + 35 - i * 2, mid - i, x + 35 - i * 2, mid + i + (i ? 1 : 0));
  }
}

void DrawItem(fw::Graphics& g, const ToolbarItem& item, int x, int y, int captionBaseline, int textSize) {
  // An icon that failed to load leaves its place empty; the caption still shows.
  if (item.Icon) g.DrawPicture(*Composed(item), x + 9, y);
  g.ForeColor = {10, 10, 10};
  g.TextSize = textSize;
  // The caption is centred on x + 25, the middle of a 50-pixel cell, taking its width as textSize
  // per character: 4 characters at size 11 start at x + 3.
  g.DrawString(item.Caption, x + 25 - (textSize * fw::Len(item.Caption)) / 2, captionBaseline);
}

}  // namespace

// Cells advance by StripCellWidth, the same widths GetItemPos uses, so a press or drop lands on
// the entry painted there.
void PaintToolbarOrder(fw::Graphics& g, const std::vector<int32_t>& order) {
  const std::vector<ToolbarItem>& items = App().pToolbarItem;
  int x = 0;
  for (int32_t id : order) {
    if (id == kToolbarSeparator) {
      g.ForeColor = {50, 50, 50};
      g.DrawLine(x + 6, 5, x + 6, 50);
    } else if (id == kToolbarSpace || id == kToolbarFlexibleSpace) {
      DrawSpace(g, x, 0, id == kToolbarFlexibleSpace, {222, 222, 222});
    } else if (id >= 0 && id < static_cast<int32_t>(items.size())) {
      DrawItem(g, items[id], x, 5, 48, 11);
    }
    // Anything else keeps an empty cell, so that the hit test stays in step.
    x += StripCellWidth(id);
  }
}

// The palette and the default set are drawn from the item table at the cells the hit
// test uses, so picture and hit test cannot disagree.
PictureRef toolItems() {
  // Built once and kept, so later calls return the same picture. While the item table has fewer
  // than kToolbarItemCount items, nothing is cached and null is returned, so a later call tries
  // again.
  static PictureRef picture;
  if (picture) return picture;
  if (App().pToolbarItem.size() < static_cast<size_t>(kToolbarItemCount)) return nullptr;
  picture = std::make_shared<fw::Picture>(kPaletteWidth, kPaletteHeight);
  fw::Graphics& g = picture->Graphics();
  g.ForeColor = {236, 236, 236};
  g.FillRect(0, 0, kPaletteWidth, kPaletteHeight);
  // The 27 cells, the 24 items and then the three marks, fill the 5-column grid in reading order.
  // Cell 26 lands at column 1 of row 5, and the rest of that row stays empty.
  for (int cell = 0; cell <= 26; ++cell) {
    const int left = PaletteColumnLeft(cell % 5), top = PaletteRowTop(cell / 5);
    const int32_t id = PaletteCellId(cell);
    // The strip's drawing is 50 pixels wide; the palette cell is 45, so shift by 2.
    const int x = left - 2;
    if (id == kToolbarSeparator) {
      g.ForeColor = {50, 50, 50};
      g.DrawLine(left + 22, top + 4, left + 22, top + 40);
      g.TextSize = 10;
      g.DrawString("区切り", left + 22 - 15, top + 53);
    } else if (id == kToolbarSpace || id == kToolbarFlexibleSpace) {
      // Darker than on the strip: the palette is light.
      DrawSpace(g, x, top - 5, id == kToolbarFlexibleSpace, {120, 120, 120});
      g.ForeColor = {10, 10, 10};
      g.TextSize = 10;
      const std::string caption = id == kToolbarSpace ? "スペース" : "可変スペース";
      g.DrawString(caption, left + 22 - (10 * fw::Len(caption)) / 2, top + 53);
    } else {
      // For cells 0 to 23 PaletteCellId returns the cell itself, and the size check above makes
      // each of them a valid table index.
      DrawItem(g, App().pToolbarItem[id], x, top + 3, top + 48, 10);
    }
  }
  return picture;
}

// Cached like the palette. Painting the default order with PaintToolbarOrder makes Canvas3 look
// like the strip would after the default set is dropped on it.
PictureRef toolItemDefault() {
  static PictureRef picture;
  if (picture) return picture;
  if (App().pToolbarItem.size() < static_cast<size_t>(kToolbarItemCount)) return nullptr;
  picture = std::make_shared<fw::Picture>(kStripWidth, kStripHeight);
  fw::Graphics& g = picture->Graphics();
  g.ForeColor = {236, 236, 236};
  g.FillRect(0, 0, kStripWidth, kStripHeight);
  PaintToolbarOrder(g, DefaultToolbarOrder());
  return picture;
}

// Lays the controls out and binds their events to the methods below. Canvas1 and Canvas2 accept
// drops of kDragType, while Canvas3 only starts drags.
ToolIbarCustomDlg::ToolIbarCustomDlg()
    : fw::Window(fw::WindowKind::Dialog),
      PushButton1(*this, "キャンセル"),
      PushButton2(*this, "保存"),
      Canvas1(*this),
      Canvas2(*this),
      StaticText1(*this, "よく使う項目を上段にドラッグしてください..."),
      Canvas3(*this),
      StaticText2(*this, "...または、デフォルトセットを最上段にドラッグしてください。"),
      StaticText3(*this, "（削除するには、上段のアイコンを外部にドラッグ＆ドロップして下さい。）"),
      Separator1(*this),
      PopupMenu1(*this),
      CheckBox1(*this, "小さなサイズを使用"),
      StaticText5(*this, "表示"),
      StaticText4(*this, "注）Flexible Spaceは、ここでは固定幅で表示されます。") {
  SetTitle("ツールバー編集");
  SetBounds(200, 120, 663, 610);

  PushButton1.Name = "PushButton1";
  PushButton1.SetBounds(475, 570, 82, 20);
  PushButton1.SetCancel(true);
  PushButton1.Action = [this] { PushButton1_Action(); };
  PushButton2.Name = "PushButton2";
  PushButton2.SetBounds(569, 570, 70, 20);
  PushButton2.SetDefault(true);
  PushButton2.Action = [this] { PushButton2_Action(); };

  Canvas1.Name = "Canvas1";
  Canvas1.SetBounds(10, 20, kStripWidth, kStripHeight);
  Canvas1.Paint = [this](fw::Graphics& g) { Canvas1_Paint(g); };
  Canvas1.MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
  // The drop event carries no point, so the x of the last drag-over is kept in pX for
  // Canvas1_DropObject.
  Canvas1.DragOver = [this](int x, int y, fw::DragItem& d) { return Canvas1_DragOver(x, y, d); };
  Canvas1.DropObject = [this](fw::DragItem& d) { Canvas1_DropObject(d); };
  Canvas1.AcceptRawDataDrop(kDragType);

  Canvas2.Name = "Canvas2";
  Canvas2.SetBounds(0, 105, kPaletteWidth, kPaletteHeight);
  Canvas2.Paint = [this](fw::Graphics& g) { Canvas2_Paint(g); };
  Canvas2.MouseDown = [this](int x, int y) { return Canvas2_MouseDown(x, y); };
  Canvas2.DropObject = [this](fw::DragItem& d) { Canvas2_DropObject(d); };
  Canvas2.AcceptRawDataDrop(kDragType);

  StaticText1.Name = "StaticText1";
  StaticText1.SetBounds(15, 82, 270, 20);
  StaticText1.SetBold(true);
  StaticText1.SetTextSize(12);

  Canvas3.Name = "Canvas3";
  Canvas3.SetBounds(10, 478, kStripWidth, kStripHeight);
  Canvas3.Paint = [this](fw::Graphics& g) { Canvas3_Paint(g); };
  Canvas3.MouseDown = [this](int x, int y) { return Canvas3_MouseDown(x, y); };

  StaticText2.Name = "StaticText2";
  StaticText2.SetBounds(15, 457, 361, 20);
  StaticText2.SetBold(true);
  StaticText2.SetTextSize(12);
  StaticText3.Name = "StaticText3";
  StaticText3.SetBounds(300, 82, 350, 20);
  StaticText3.SetTextSize(10);

  Separator1.Name = "Separator1";
  Separator1.SetBounds(-1, 549, 665, 4);
  Separator1.Paint = [](fw::Graphics& g) {
    g.ForeColor = {170, 170, 170};
    g.DrawLine(0, 1, g.Width(), 1);
    g.ForeColor = {255, 255, 255};
    g.DrawLine(0, 2, g.Width(), 2);
  };

  PopupMenu1.Name = "PopupMenu1";
  PopupMenu1.SetBounds(63, 567, 160, 20);
  for (const char* row : {"アイコンとテキスト", "アイコンのみ", "テキストのみ"}) PopupMenu1.AddRow(row);
  // The rows' indexes 0, 1 and 2 are what DisplayModeChosen maps to display modes.
  PopupMenu1.SetListIndex(0);
  CheckBox1.Name = "CheckBox1";
  CheckBox1.SetBounds(243, 567, 140, 20);
  StaticText5.Name = "StaticText5";
  StaticText5.SetBounds(15, 572, 40, 20);
  StaticText5.SetAlignment(fw::Label::AlignRight);
  StaticText5.SetBold(true);
  StaticText5.SetTextSize(12);
  StaticText4.Name = "StaticText4";
  StaticText4.SetBounds(347, 3, 317, 20);
  StaticText4.SetTextSize(10);
}

class ToolIbarCustomDlg& ToolIbarCustomDlg() { return ReusedDialog<class ToolIbarCustomDlg>(); }

void ToolIbarCustomDlg::Event_Open() {
  // The window itself accepts these drags too, so an entry dropped anywhere outside the canvases
  // reaches Event_DropObject and is deleted.
  AcceptRawDataDrop(kDragType);
  InitApp();
}

void ToolIbarCustomDlg::InitApp() { pToolbarOrder = App().pToolbarOrder; }

void ToolIbarCustomDlg::PushButton1_Action() {
  // The dialog hides rather than closes: the caller reads pReturn, the order and the mode after
  // ShowModal returns, then closes the dialog.
  pReturn = false;
  Hide();
}

void ToolIbarCustomDlg::PushButton2_Action() {
  pReturn = true;
  Hide();
}

// Popup row 0 gives mode 0, or 1 with the check box; row 1 gives 2, or 3 with the check box; row 2
// gives 4 whatever the check box says.
int32_t ToolIbarCustomDlg::DisplayModeChosen() const {
  const int32_t p = PopupMenu1.ListIndex();
  if (p == 2) return 4;
  return 2 * p + (CheckBox1.Value() ? 1 : 0);
}

// ---- Painting.

void ToolIbarCustomDlg::Canvas1_Paint(fw::Graphics& g) {
  g.ForeColor = {150, 150, 150};
  g.FillRect(0, 0, kStripWidth, kStripHeight);
  PaintToolbarOrder(g, pToolbarOrder);
}

void ToolIbarCustomDlg::Canvas2_Paint(fw::Graphics& g) {
  if (PictureRef backdrop = toolItems()) g.DrawPicture(*backdrop, 0, 0);
}

void ToolIbarCustomDlg::Canvas3_Paint(fw::Graphics& g) {
  if (PictureRef backdrop = toolItemDefault()) g.DrawPicture(*backdrop, 0, 0);
  g.ForeColor = {150, 150, 150};
  g.DrawRect(0, 0, g.Width(), g.Height());
}

// ---- Starting drags.

bool ToolIbarCustomDlg::Canvas1_MouseDown(int32_t x, int32_t y) {
  fw::DragItem drag(*this, x, y, 32, 32);
  // The text carries the strip position under x. Past the last entry it is the last index; on an
  // empty order it is -1, which every drop then ignores.
  drag.SetRawData(kDragType, StripDragText(GetItemPos(pToolbarOrder, x)));
  drag.Drag();
  return false;
}

bool ToolIbarCustomDlg::Canvas2_MouseDown(int32_t x, int32_t y) {
  const std::optional<PaletteCell> cell = PaletteCellAt(x, y);
  if (!cell) return false;
  // The drag's rectangle is set in dialog coordinates by offsetting the cell's corner by the
  // canvas origin.
  fw::DragItem drag(*this, Canvas2.Left() + PaletteColumnLeft(cell->column), Canvas2.Top() + PaletteRowTop(cell->row),
                    32, 32);
  drag.SetRawData(kDragType, PaletteDragText(cell->id));
  drag.Drag();
  return false;
}

bool ToolIbarCustomDlg::Canvas3_MouseDown(int32_t x, int32_t y) {
  (void)x;
  (void)y;
  fw::DragItem drag(*this, Canvas3.Left(), Canvas3.Top(), Canvas3.Width(), Canvas3.Height());
  drag.SetRawData(kDragType, kDefaultSetDragText);
  drag.Drag();
  return false;
}

// ---- Drops.

std::string ToolIbarCustomDlg::OwnDragText(const fw::DragItem& drag) const {
  // Only drags that started in this dialog: a position means nothing in another's order.
  if (&drag.Source() != this || !drag.RawDataAvailable(kDragType)) return "";
  return drag.RawData(kDragType);
}

bool ToolIbarCustomDlg::Canvas1_DragOver(int32_t x, int32_t y, fw::DragItem& drag) {
  (void)y;
  (void)drag;
  pX = x;
  return false;
}

void ToolIbarCustomDlg::Canvas1_DropObject(fw::DragItem& drag) {
  const std::string text = OwnDragText(drag);
  if (text.empty()) return;
  // Only a duplicate item brings up a caution; both Changed and Ignored just repaint the strip.
  if (DropOnStrip(pToolbarOrder, text, pX) == StripDrop::Duplicate) gCautionDlg1(this, kDuplicate, kDuplicateWhy);
  Canvas1.Refresh();
}

void ToolIbarCustomDlg::Canvas2_DropObject(fw::DragItem& drag) { DeleteItem(drag); }

void ToolIbarCustomDlg::Event_DropObject(fw::DragItem& drag) { DeleteItem(drag); }

void ToolIbarCustomDlg::DeleteItem(fw::DragItem& drag) {
  const std::string text = OwnDragText(drag);
  if (text.empty()) return;
  // Only a strip entry is removed. A palette or default-set drag dropped here changes nothing and
  // causes no repaint.
  if (DropOffStrip(pToolbarOrder, text)) Canvas1.Refresh();
}
