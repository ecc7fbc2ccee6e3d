#include "controls/ListBoxEx.h"

#include <algorithm>

#include "platform/Picture.h"
#include "platform/ScrollBar.h"
#include "util/Convert.h"

ListBoxEx::ListBoxEx(fw::Window& owner) : ListBoxC(owner) {}

void ListBoxEx::InitApp() {
  ResizeBuffer = 2;
  myHeadingIndex = -1;
  ColumnWidthDefault = 100;
  int rowHeight = 0, margin = 0;
  gGetFontDescent("osaka", 12, rowHeight, margin);
  vMargin = margin;
  hMargin = 2;
}

void ListBoxEx::RedimArrays(int rowUpper, int columnUpper) {
  (void)rowUpper;
  size_t n = static_cast<size_t>(std::max(0, columnUpper + 1));
  ColumnWidth.resize(n, 0);
  tAlign.resize(n, 0);
  tAlignOff.resize(n, 0);
  tAlignOffA.resize(n, false);
  tColors.resize(n, Color{});
  myBold.resize(n, false);
  myItalic.resize(n, false);
  myUnderline.resize(n, false);
  myCellKind.resize(n, 0);
}

void ListBoxEx::CalcColWidth() {
  totWidth = 0;
  int n = std::min(ColumnCount(), static_cast<int>(ColumnWidth.size()));
  for (int i = 0; i < n; ++i) totWidth += ColumnWidth[i];
}

void ListBoxEx::ResetScroll() {
  if (!hScroll) return;
  double maximum = std::max(0.0, static_cast<double>(totWidth) - Width() + 16);
  hScroll->SetMaximum(static_cast<int>(maximum));
  double barWidth = hScroll->Width();
  // A grid without width cannot arise in use; a full page then keeps the bar sane.
  double page = totWidth > 0 ? barWidth * (barWidth / totWidth) : barWidth;
  hScroll->SetPageStep(static_cast<int>(page));
}

int ListBoxEx::PeriodOffset(int digits) {
  if (digits == 0) return 0;
  // The width of "5" is measured once per font, not once per column.
  if (measuredFont_ != FontDefault || measuredSize_ != FontSizeDefault) {
    fw::Picture picture(100, 100);
    fw::Graphics& g = picture.Graphics();
    g.TextFont = FontDefault;
    g.TextSize = FontSizeDefault;
    digitWidth_ = static_cast<int>(g.StringWidth("5"));
    measuredFont_ = FontDefault;
    measuredSize_ = FontSizeDefault;
  }
  return -((digits + 1) * digitWidth_ + hMargin);
}

void ListBoxEx::DrawList() {
  if (tAlignOff.empty()) return;
  SetTextFont(FontDefault);
  SetTextSize(FontSizeDefault);
  // Column attributes are applied column-wide: every cell ends as if set one by one,
  // at the cost of one step per column.
  int n = std::min(ColumnCount(), static_cast<int>(tAlignOff.size()));
  for (int c = 0; c < n; ++c) {
    int offset = PeriodOffset(tAlignOff[c]);
    if (myCellKind[c] == 1) {
      SetColumnType(c, TypeCheckBox);
    } else {
      SetColumnType(c, TypeDefault);
      SetColumnAlignment(c, tAlign[c] + 1);
      SetColumnAlignmentOffset(c, offset);
      SetColumnBold(c, myBold[c]);
      SetColumnItalic(c, myItalic[c]);
      SetColumnUnderline(c, myUnderline[c]);
    }
    SetColumnBorderRight(c, CellBorderR);
    SetColumnBorderBottom(c, CellBorderB);
  }
  Refresh();
}
