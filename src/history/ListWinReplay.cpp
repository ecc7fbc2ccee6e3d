// Undo and redo of each record code: the bodies that the log's replay frame runs for
// the record at its index. They repeat the window's own operations (which record
// nothing while a replay runs), or put back states the record carries or names.
#include <algorithm>
#include <string>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "settings/ListWinExec.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

namespace {

bool IsTrue(const std::string& field) { return field == "true"; }

// Rows of a removed only column: the recorded count, or, in a record without one, as
// many as the column had values.
int32_t RemovedRowCount(const ListWinUndo& u) {
  if (!u.TextField(5).empty()) return u.NumberField(5);
  const std::string cells = u.TextField(4);
  return cells.empty() ? 0 : fw::CountFields(cells, gUsep2);
}

}  // namespace

void ListWin::OpenCellForReplay(int32_t row, int32_t column) {
  // A cell that is not there (its rows stayed gone after a replay that could not run)
  // is not opened: no cell is edited instead.
  if (row < 0 || row >= ListBox1->ListCount() || column < 0 || column >= DocColumnCount() ||
      CellKind(column) == 1) {
    LeaveCellForReplay();
    return;
  }
  focus_.Open(row, column);
  ListBox1->EditCell(row, column);
  if (fw::CellEditor* editor = ListBox1->ActiveCell()) {
    editor->SetAlignment(SetCellAlign(column));
    editor->SetSelLength(0);
    focus_.Editing();
    // A reopened cell keeps its own text history, never the one of the cell before.
    BeginTextHistory();
  }
}

void ListWin::LeaveCellForReplay() {
  ListBox1->CloseEditor();
  focus_.SetCellGefFocus(false);
  focus_.SetEditCell(false);
  focus_.Leave();
  DmyField->SetFocus();
}

void ListWin::yyEditUndoOp2(int32_t code) {
  (void)code;
  const UndoLog& log = undo->log;
  // The focus state before this record is the one the nearest earlier focus record left.
  for (int32_t i = log.pUndoOpIndex - 1; i >= 0; --i) {
    const int32_t found = log.CodeAt(i);
    if (found == kUndoCellFocus) {
      const std::string& record = log.pUndoOp[i];
      OpenCellForReplay(static_cast<int32_t>(fw::Val(UndoLog::Field(record, 2))),
                        static_cast<int32_t>(fw::Val(UndoLog::Field(record, 3))));
      break;
    }
    if (found == kUndoCellLeave || found == kUndoStart) {
      LeaveCellForReplay();
      break;
    }
  }
  ListBox1->SetListIndex(-1);
}

void ListWin::yyEditRedoOp2(int32_t code) {
  if (code == kUndoCellFocus)
    OpenCellForReplay(undo->NumberField(2), undo->NumberField(3));
  else
    LeaveCellForReplay();
  ListBox1->SetListIndex(-1);
}

bool ListWin::ReplayUndo(int32_t code) {
  ListWinUndo& u = *undo;
  ListBoxEx& grid = *ListBox1;
  auto selectColumn = [&](int32_t c) { grid.myHeadingIndex = c; };
  auto selectRow = [&](int32_t r) { grid.SetListIndex(r); };
  switch (code) {
    case kUndoStart:
      LeaveCellForReplay();
      return true;
    case kUndoCellText:
      if (!yyTextLoad(u.TextField(2))) return false;
      history_.ToLast();
      yyEditUndoText();
      return true;
    case kUndoCellFocus:
    case kUndoCellLeave:
      yyEditUndoOp2(code);
      return true;
    case kUndoCellCheck: {
      const int32_t r = u.NumberField(2), c = u.NumberField(3);
      if (!u.TextField(7).empty() || !u.TextField(5).empty()) {
        // A click that set a block's boxes: every row of the block gets its box back.
        const std::vector<std::string> before = fw::Split(u.TextField(7), gUsep2);
        const int32_t first = u.NumberField(5), last = u.NumberField(6);
        for (int32_t i = first; i <= last; ++i) {
          const size_t k = static_cast<size_t>(i - first);
          grid.SetCellCheck(i, c, k < before.size() && IsTrue(before[k]));
        }
      }
      grid.SetCellCheck(r, c, !IsTrue(u.TextField(4)));
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    }
    case kUndoAddCol:
      selectColumn(grid.ColumnCount() - 1);
      return ListRemoveCol();
    case kUndoGenCols:
      for (int32_t i = 0; i < u.NumberField(2); ++i) {
        selectColumn(grid.ColumnCount() - 1);
        if (!ListRemoveCol()) return false;
      }
      return true;
    case kUndoInsCol:
      selectColumn(u.NumberField(2));
      return ListRemoveCol();
    case kUndoRemoveCol:
      if (!head->Column) {
        // The document's only column went with all its rows: both come back.
        const int32_t rows = RemovedRowCount(u);
        if (rows > 0) {
          grid.AddRows(rows);
          AppendRowHeights(rows);
        }
        return ListAddCol(u.TextField(3), u.TextField(4));
      }
      selectColumn(u.NumberField(2));
      return ListInsCol(u.TextField(3), u.TextField(4));
    case kUndoAddRow:
      selectRow(grid.ListCount() - 1);
      return ListRemoveRow();
    case kUndoGenRows: {
      // Up to 9,999 rows: taken off the end together, with one redraw.
      const int32_t n = std::min(u.NumberField(2), grid.ListCount());
      if (n <= 0) return true;
      UnselectCell(false);
      for (int32_t i = 0; i < n; ++i) {
        grid.RemoveRow(grid.ListCount() - 1);
        if (!grid.myRowHeight.empty()) grid.myRowHeight.pop_back();
      }
      SetDone();
      return true;
    }
    case kUndoInsRow:
      selectRow(u.NumberField(2));
      return ListRemoveRow();
    case kUndoRemoveRow: {
      const int32_t r = u.NumberField(2);
      if (r > grid.ListCount() - 1) {
        ListAddRow(u.TextField(3));
      } else {
        selectRow(r);
        ListInsRow(u.TextField(3));
      }
      if (!u.TextField(4).empty()) grid.SetRowHeightAt(r, u.NumberField(4));
      return true;
    }
    case kUndoDelAllRows:
      return yyColRowLoad(false, u.TextField(2));
    case kUndoDelAll:
      return yyColRowLoad(true, u.TextField(2));
    case kUndoDocPrefs:
      ShowDocPrefDlgUndo(u.TextField(2));
      return true;
    case kUndoColPrefs:
      selectColumn(u.NumberField(2));
      ShowColPrefDlgUndo(u.NumberField(2), u.TextField(3), u.TextField(4));
      return true;
    case kUndoAutoIns:
    case kUndoClearCol:
    case kUndoCheckAll:
      selectColumn(u.NumberField(2));
      ListFillCol(u.TextField(4));
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    case kUndoSortCols:
      SortTagCol(u.TextField(4));
      return true;
    case kUndoResetWidths:
      ResetColWidth3(u.TextField(3));
      return true;
    case kUndoSortRows:
      SortTagRow(u.NumberField(2), u.TextField(5));
      return true;
    case kUndoClearAll:
      return yyCellLoad(u.TextField(2));
    case kUndoMoveCol:
      ListMoveCol(u.NumberField(3), u.NumberField(2));
      return true;
    case kUndoBlockPaste:
    case kUndoBlockCut:
    case kUndoBlockClear:
      return yyBlockLoad(u.TextField(2));
    case kUndoDragWidths:
      ResetColWidth3(u.TextField(2));
      return true;
    default:
      return true;  // the marker and unknown codes replay nothing
  }
}

bool ListWin::ReplayRedo(int32_t code) {
  ListWinUndo& u = *undo;
  ListBoxEx& grid = *ListBox1;
  auto selectColumn = [&](int32_t c) { grid.myHeadingIndex = c; };
  auto selectRow = [&](int32_t r) { grid.SetListIndex(r); };
  switch (code) {
    case kUndoCellText:
      if (!yyTextLoad(u.TextField(2))) return false;
      history_.ToFirst();
      yyEditRedoText();
      return true;
    case kUndoCellFocus:
    case kUndoCellLeave:
      yyEditRedoOp2(code);
      return true;
    case kUndoCellCheck: {
      const bool value = IsTrue(u.TextField(4));
      const int32_t c = u.NumberField(3);
      if (!u.TextField(7).empty() || !u.TextField(5).empty())
        for (int32_t i = u.NumberField(5); i <= u.NumberField(6); ++i) grid.SetCellCheck(i, c, value);
      grid.SetCellCheck(u.NumberField(2), c, value);
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    }
    case kUndoAddCol:
      return ListAddCol("", "");
    case kUndoGenCols:
      for (int32_t i = 0; i < u.NumberField(2); ++i)
        if (!ListAddCol("", "")) return false;
      return true;
    case kUndoInsCol:
      selectColumn(u.NumberField(2));
      return ListInsCol("", "");
    case kUndoRemoveCol:
      selectColumn(u.NumberField(2));
      return ListRemoveCol();
    case kUndoAddRow:
      ListAddRow("");
      return true;
    case kUndoGenRows: {
      const int32_t n = u.NumberField(2);
      if (n > 0) {
        grid.AddRows(n);
        AppendRowHeights(n);
        SetDone();
      }
      return true;
    }
    case kUndoInsRow:
      selectRow(u.NumberField(2));
      ListInsRow("");
      return true;
    case kUndoRemoveRow:
      selectRow(u.NumberField(2));
      return ListRemoveRow();
    case kUndoDelAllRows:
      ListDelAllRow();
      return true;
    case kUndoDelAll:
      ListDelAll();
      return true;
    case kUndoDocPrefs:
      ShowDocPrefDlgUndo(u.TextField(3));
      return true;
    case kUndoColPrefs:
      selectColumn(u.NumberField(2));
      ShowColPrefDlgUndo(u.NumberField(2), u.TextField(5), u.TextField(6));
      return true;
    case kUndoSortCols:
      SortCol(IsTrue(u.TextField(2)), IsTrue(u.TextField(3)));
      return true;
    case kUndoResetWidths:
      ResetColWidth2(u.TextField(2));
      return true;
    case kUndoSortRows:
      selectColumn(u.NumberField(2));
      if (u.TextField(3) == "A")
        SortA(IsTrue(u.TextField(4)));
      else
        SortD(IsTrue(u.TextField(4)));
      return true;
    case kUndoClearCol:
      selectColumn(u.NumberField(2));
      ListClearCol();
      return true;
    case kUndoClearAll:
      ListClearAll();
      return true;
    case kUndoMoveCol:
      ListMoveCol(u.NumberField(2), u.NumberField(3));
      return true;
    case kUndoCheckAll:
      selectColumn(u.NumberField(2));
      CheckAllCell(IsTrue(u.TextField(3)));
      return true;
    case kUndoBlockPaste:
      return yyBlockLoad(u.TextField(3));
    case kUndoBlockCut:
    case kUndoBlockClear:
      yyBlockEmpty(u.NumberField(3), u.NumberField(4), u.NumberField(5), u.NumberField(6));
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    case kUndoDragWidths:
      ResetColWidth3(u.TextField(3));
      return true;
    case kUndoAutoIns:
      // The settings object runs the recorded insertion again.
      pLw->ShowRowInsDlgRedo(u.TextField(3));
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    default:
      // The start record is never redone; the marker and unknown codes replay nothing.
      return true;
  }
}
