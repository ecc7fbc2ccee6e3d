// What the window adds to a press on the column header: the contextual menu, the
// double click that opens the column settings, moving a column by dragging its heading
// with a dotted ghost, the undo record of a border drag, and the horizontal scroll bar
// that grid and header share.
#include <string>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"
#include "platform/ScrollBar.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {
const char* const kMoveNeedsRows = "行がないと、入れ替えはできません。";
constexpr int kScrollEdge = 30;
constexpr int kScrollStep = 10;
}  // namespace

void ListWin::head_ResizeStart() {
  pPrevCW = ListBox1->ColumnWidths();
  pPrevCWflg = true;
}

bool ListWin::head_MouseDown(int32_t x, int32_t y) {
  (void)y;
  int32_t c = ListBox1->myHeadingIndex;
  if (c < 0) return false;
  // The contextual menu takes the release of the press that opened it, so the flag of
  // that press is left behind; each press starts afresh.
  pContext = false;
  if (fw::Keyboard::IsContextualClick()) {
    ShowHeaderMenu(c);
    pContext = true;
  }
  int32_t left = 0;
  for (int32_t i = 0; i < c && i < static_cast<int32_t>(ListBox1->ColumnWidth.size()); ++i)
    left += ListBox1->ColumnWidth[i];
  pXdif = x - left;
  pXdwn = x;
  pXscr = hscrollbar->Value();
  // The widths before anything of this press changes them, for the undo of a drag.
  pPrevCW = ListBox1->ColumnWidths();
  pPrevCWflg = true;
  return true;
}

void ListWin::ShowHeaderMenu(int32_t c) {
  fw::MenuItem& root = ContextualMenu1.Root();
  while (root.Count() > 0) root.Remove(root.Child(0));
  ContextualMenu1.AddItem("列設定...");
  if (CellKind(c) != 1) {
    for (const char* item : {"自動挿入...", "列の値を合計", "-", "昇順にソート", "昇順にソート（数値）",
                             "降順にソート", "降順にソート（数値）"})
      ContextualMenu1.AddItem(item);
  } else {
    ContextualMenu1.AddItem("全てチェックする");
    ContextualMenu1.AddItem("全てクリアする");
  }
  if (fw::MenuItem* chosen = ContextualMenu1.Popup()) ContextualMenu1_Action(chosen->Text);
}

void ListWin::head_MouseDrag(int32_t x, int32_t y) {
  (void)y;
  if (x > head->Width() - kScrollEdge) hscrollbar->SetValue(hscrollbar->Value() + kScrollStep);
  if (x < kScrollEdge) hscrollbar->SetValue(hscrollbar->Value() - kScrollStep);
  int32_t c = ListBox1->myHeadingIndex;
  if (x != pXdwn && !head->ResizeMode && c >= 0 && c < static_cast<int32_t>(ListBox1->ColumnWidth.size())) {
    pColMov = true;
    CanvasHmov->SetBounds(x - pXdif - pXscr, head->Top(), ListBox1->ColumnWidth[c], head->Height());
    CanvasHmov->Refresh();
  }
  if (!pPrevCWflg) {
    pPrevCW = ListBox1->ColumnWidths();
    pPrevCWflg = true;
  }
}

void ListWin::head_MouseUp(int32_t x, int32_t y) {
  // The release of a contextual press is no half of a double click.
  if (!pContext && gDblClick(x, y, head->prevx, head->prevy)) {
    if (ListBox1->myHeadingIndex >= 0) ShowColPrefDlg();
  } else if (!head->ResizeColumn && !pContext) {
    int32_t t = GetListColNo(x);
    if (t >= 0 && t != ListBox1->myHeadingIndex) ListMoveCol(ListBox1->myHeadingIndex, t);
  }
  if (head->resized) {
    yyAddUndo(kUndoDragWidths, UndoDragWidths{fw::ReplaceAll(pPrevCW, ",", gUsep2),
                                              fw::ReplaceAll(ListBox1->ColumnWidths(), ",", gUsep2)}.Payload());
    ListBox1Refresh(-1, -1, 0, 0);
    wChanged(true);
  }
  pPrevCWflg = pColMov = pContext = false;
  CanvasHmov->Refresh();
  EnableToolbarItems();
}

void ListWin::CanvasHmov_Paint(fw::Graphics& g) {
  if (!pColMov) return;
  g.ForeColor = fw::Color{64, 64, 64};
  int w = CanvasHmov->Width(), h = CanvasHmov->Height();
  for (int i = 0; i <= w; i += 3) {
    g.DrawLine(i, 0, i + 1, 0);
    g.DrawLine(i, h - 1, i + 1, h - 1);
  }
  for (int i = 0; i <= h; i += 3) {
    g.DrawLine(0, i, 0, i + 1);
    g.DrawLine(w - 1, i, w - 1, i + 1);
  }
}

void ListWin::hscrollbar_Open() { ListBox1->hScroll = hscrollbar.get(); }

void ListWin::hscrollbar_ValueChanged() {
  ListBox1->SetScrollPositionX(hscrollbar->Value());
  head->DrawCanvas();
}

void ListWin::ListMoveCol(int32_t source, int32_t target) {
  if (source < 0) {
    pCautionDlg1(this, kSelectColumn, "");
    return;
  }
  if (ListBox1->ListCount() <= 0) {
    pCautionDlg1(this, kMoveNeedsRows, "");
    return;
  }
  int32_t n = DocColumnCount();
  if (source >= n || target < 0 || target >= n) return;
  yyAddUndo(kUndoMoveCol, UndoMoveCol{source, target}.Payload());
  DmyField->SetFocus();
  ListBox1->SetListIndex(-1);
  if (block_.Shown()) {
    block_.Clear();
    ListBox1Refresh(-1, -1, 0, 0);
  }
  ListBox1->MoveColumn(source, target);
  ListBox1->myHeadingIndex = -1;
  head->DrawCanvas();
  SetDone();
}
