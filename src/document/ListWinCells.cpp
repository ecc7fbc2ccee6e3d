// Clicking cells, the cell editor's focus and text, checkbox toggles, ending a cell,
// the editor's alignment and caret, decimal digits after an edit, and link cells.
#include <algorithm>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/GridGeometry.h"
#include "document/LinkAddress.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"
#include "platform/ListBox.h"
#include "platform/Picture.h"
#include "platform/ScrollBar.h"
#include "platform/Strings.h"
#include "platform/System.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

constexpr int32_t kKindText = 0, kKindCheck = 1, kKindLink = 2;
constexpr int kMaxFractionDigits = 63;

}  // namespace

int32_t ListWin::CellKind(int32_t column) const {
  const auto& kinds = ListBox1->myCellKind;
  return column >= 0 && column < static_cast<int32_t>(kinds.size()) ? kinds[column] : -1;
}

bool ListWin::ListBox1_CellClick(int32_t row, int32_t column, int32_t x, int32_t y) {
  ListBoxEx& grid = *ListBox1;
  if (pRCsel) {
    pRCsel = false;
    return true;
  }
  if (column >= grid.ColumnCount()) return true;
  pRow = row;
  pColumn = column;
  if (fw::Keyboard::AsyncShiftKey()) {
    pHighLight = true;
    SetHighLight(pPosRow, pPosCol, row, column);
  } else {
    if (pHighLight) {
      pHighLight = false;
      ListBox1Refresh(-1, -1, 0, 0);
    }
    switch (CellKind(column)) {
      case kKindText:
        pCheckBox = false;
        // EditCell raises the focus event while the text history still holds the
        // previous cell's edit, which it records before yUndoInit starts afresh.
        grid.EditCell(row, column);
        SetCellProp(row, column, x, y);
        pEditCell = true;
        pMultiCheck = -1;
        yUndoInit();
        SetUndoMode(1);
        break;
      case kKindCheck:
        pCheckBox = true;
        ListBox1Refresh(-1, -1, 0, 0);
        break;
      case kKindLink:
        pCheckBox = false;
        pMultiCheck = -1;
        if (fw::Keyboard::AsyncOptionKey()) {
          ExecInetAction(row, column);
        } else {
          grid.EditCell(row, column);
          SetCellProp(row, column, x, y);
          pEditCell = true;
          // A link is typed like any text: its own history, stepped by Undo and Redo.
          yUndoInit();
          SetUndoMode(1);
        }
        break;
      default:
        break;
    }
    hscrollbar->SetValue(grid.ScrollPositionX());
    head->DrawCanvas();
    pPosRow = pPosCellRow = row;
    pPosCol = pPosCellCol = column;
  }
  grid.SetListIndex(-1);
  return CellKind(column) != kKindCheck;
}

void ListWin::ListBox1_CellGotFocus(int32_t row, int32_t column) {
  if (!UndoReplaying()) {
    // The history of the cell edited before, up to the state it shows now.
    if (pUndoTxIndex > 0) yyAddUndo(kUndoCellText, UndoCellText{yyTextSave(row, column)}.Payload());
    yyAddUndo(kUndoCellFocus, UndoCellFocus{row, column}.Payload());
  }
  pCellGefFocus = true;
}

void ListWin::ListBox1_CellLostFocus(int32_t row, int32_t column) {
  SetPeriodExpansion(column);
  ListBox1->SetCellType(row, column, fw::ListBox::TypeDefault);
  pEditCell = false;
}

void ListWin::ListBox1_CellAction(int32_t row, int32_t column) {
  ListBoxEx& grid = *ListBox1;
  const bool check = CellKind(column) == kKindCheck;
  const bool block = pMultiCheck == column && pHighStRow <= row && row <= pHighEdRow;
  if (check) {
    const bool state = grid.CellCheck(row, column);
    UndoCellCheck record{.row = row, .column = column, .value = state};
    if (block) {
      // The click sets the whole block: one record holds the block's rows and their
      // boxes before it, so one Undo puts all of them back.
      const int32_t first = std::max(pHighStRow, 0), last = std::min(pHighEdRow, grid.ListCount() - 1);
      record.block = true;
      record.first = first;
      record.last = last;
      for (int32_t i = first; i <= last; ++i) record.before.push_back(i == row ? !state : grid.CellCheck(i, column));
    }
    yyAddUndo(kUndoCellCheck, record.Payload());
    wChanged(true);
  }
  ListBox1Refresh(-1, -1, 0, 0);
  // A toggle inside a one-column block of checkboxes is copied to the block's rows once.
  if (block) {
    const bool value = grid.CellCheck(row, column);
    for (int32_t i = std::max(pHighStRow, 0); i <= pHighEdRow && i < grid.ListCount(); ++i)
      grid.SetCellCheck(i, column, value);
    wChanged(true);
  }
  pMultiCheck = -1;
}

void ListWin::ListBox1_CellTextChange(int32_t row, int32_t column) {
  (void)row;
  (void)column;
  // Text the program puts into the editor (a text step, a replay) is no typing.
  if (pEditorSync) return;
  if (UndoReplaying()) {
    wChanged(true);
    return;
  }
  if (undo) undo->log.TypedOverTextRecord();
  fw::CellEditor* editor = ListBox1->ActiveCell();
  if (editor && editor->SelLength() > 0) {
    yUndoAppend();
    yUndo();
  } else if (pUndoTxEnable) {
    yUndo();
  }
  ChangedUnrecorded();
}

void ListWin::ListBox1_Change() {
  if (!UndoReplaying() && ListBox1->ListIndex() != -1) ListBox1->SetListIndex(-1);
}

void ListWin::ListBox1_Open() { head->mylist = ListBox1.get(); }

void ListWin::SetCellProp(int32_t row, int32_t column, int32_t x, int32_t y) {
  fw::CellEditor* editor = ListBox1->ActiveCell();
  if (!editor) return;
  editor->SetAlignment(SetCellAlign(column));
  // The caret goes before the character under the click, measured in the cell's own
  // font with the editor's alignment.
  (void)y;
  editor->SetSelStart(CaretAtX(row, column, x));
  editor->SetSelLength(0);
  SetCellPropClear();
}

int32_t ListWin::CaretAtX(int32_t row, int32_t column, int32_t x) {
  ListBoxEx& grid = *ListBox1;
  const std::string text = grid.Cell(row, column);
  if (text.empty() || x <= 0) return 0;
  fw::Picture scratch(4, 4);
  fw::Graphics& g = scratch.Graphics();
  g.TextFont = grid.TextFont();
  g.TextSize = grid.TextSize();
  const int width = column < static_cast<int32_t>(grid.ColumnWidth.size()) ? grid.ColumnWidth[column] : 100;
  const double full = g.StringWidth(text);
  const int margin = grid.hMargin;
  double start = margin;
  switch (SetCellAlign(column)) {
    case fw::ListBox::AlignCenter: start = (width - full) / 2; break;
    case fw::ListBox::AlignRight: start = width - margin - full; break;
    default: break;
  }
  // The caret goes before the character whose middle lies right of the click.
  const int32_t length = fw::Len(text);
  double left = start;
  for (int32_t i = 0; i < length; ++i) {
    const double w = g.StringWidth(fw::Mid(text, i + 1, 1));
    if (x < left + w / 2) return i;
    left += w;
  }
  return length;
}

int32_t ListWin::SetCellAlign(int32_t column) {
  const auto& align = ListBox1->tAlign;
  const int32_t a = column >= 0 && column < static_cast<int32_t>(align.size()) ? align[column] : -1;
  switch (a) {
    case 0: return fw::ListBox::AlignLeft;
    case 1: return fw::ListBox::AlignCenter;
    case 2: return fw::ListBox::AlignRight;
    case 3: return fw::ListBox::AlignRight;
    default: return fw::ListBox::AlignDefault;
  }
}

void ListWin::SetCellPropClear() {
  DmyField->SetBounds(DmyField->Left(), DmyField->Top(), 12, 10);
  DmyField->SetText("");
  DmyField->SetAlignment(0);
}

void ListWin::UnselectCell(bool clearHeading) {
  if (pCellGefFocus) {
    if (pUndoTxIndex > 0 && !UndoReplaying()) {
      yyAddUndo(kUndoCellText, UndoCellText{yyTextSave(pPosCellRow, pPosCellCol)}.Payload());
      // Recorded: the next cell's focus must not record this history a second time.
      pUndoTxIndex = pUndoTxLimit = 0;
    }
    yyAddUndo(kUndoCellLeave, UndoCellLeave{pPosCellRow, pPosCellCol}.Payload());
    pCellGefFocus = false;
  }
  UnselectCell2(clearHeading);
}

void ListWin::UnselectCell2(bool clearHeading) {
  ListBoxEx& grid = *ListBox1;
  if (clearHeading) {
    grid.myHeadingIndex = -1;
    head->DrawCanvas();
  }
  if (pPosCellRow >= 0 && pPosCellCol >= 0) {
    if (CellKind(pPosCellCol) != kKindCheck)
      grid.SetCellType(pPosCellRow, pPosCellCol, fw::ListBox::TypeDefault);
    pPosRow = pPosCol = pPosCellRow = pPosCellCol = -1;
    pCellSst = 0;
  }
  DmyField->SetFocus();
  grid.SetListIndex(-1);
  if (pHighLight || pCheckBox) {
    pHighLight = false;
    pCheckBox = false;
    grid.xHighLight = -1;
    ListBox1Refresh(-1, -1, 0, 0);
  }
  EnableToolbarItems();
}

void ListWin::SetPeriodExpansion(int32_t column) {
  ListBoxEx& grid = *ListBox1;
  if (column < 0 || column >= static_cast<int32_t>(grid.tAlign.size()) || grid.tAlign[column] != 3)
    return;
  const int32_t before = grid.tAlignOff[column];
  int most = 0;
  for (int32_t r = 0; r < grid.ListCount(); ++r)
    most = std::max(most, FractionBytes(grid.CellView(r, column)));
  if (most > kMaxFractionDigits) {
    pCautionDlg1(this, "小数点以下が63桁を超えたので、左揃えに変更します。", "");
    grid.tAlign[column] = 0;
    grid.tAlignOff[column] = 0;
    grid.DrawList();
    grid.ResetScroll();
    ListBox1Refresh(-1, -1, 0, 0);
  } else if (grid.tAlignOffA[column]) {
    grid.tAlignOff[column] = most;
    grid.DrawList();
    grid.ResetScroll();
    if (most != before) ListBox1Refresh(-1, -1, 0, 0);
  }
}

void ListWin::ExecInetAction(int32_t row, int32_t column) {
  // Only a well-formed web or mail address ever reaches the desktop's opener, which
  // starts no shell.
  if (auto address = LinkAddress(ListBox1->Cell(row, column))) fw::OpenURL(*address);
}
