// Undo and redo of each record code: the bodies that the log's replay frame runs for
// the record at its index. They repeat the window's own operations (which record
// nothing while a replay runs), or put back states the record carries or names.
#include <algorithm>
#include <string>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "history/UndoRecords.h"
#include "platform/Controls.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "settings/ListWinExec.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

// Reopens the editor on a cell for a replay; checkbox columns (kind 1) count as cells that cannot
// be opened, so they too leave the editor closed.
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
    // The editor takes the column's alignment and starts with no text selected.
    editor->SetAlignment(SetCellAlign(column));
    editor->SetSelLength(0);
    focus_.Editing();
    // A reopened cell keeps its own text history, never the one of the cell before.
    BeginTextHistory();
  }
}

// Closes the editor, clears both focus flags and the focus state, then gives the keyboard to
// DmyField so no cell editor keeps it.
void ListWin::LeaveCellForReplay() {
  ListBox1->CloseEditor();
  focus_.SetCellGefFocus(false);
  focus_.SetEditCell(false);
  focus_.Leave();
  DmyField->SetFocus();
}

// The code is unused: focus and leave records are undone alike, by restoring whatever state came
// before the current record.
void ListWin::yyEditUndoOp2(int32_t code) {
  (void)code;
  const UndoLog& log = undo->log;
  // The focus state before this record is the one the nearest earlier focus record left.
  for (int32_t i = log.pUndoOpIndex - 1; i >= 0; --i) {
    const int32_t found = log.CodeAt(i);
    if (found == kUndoCellFocus) {
      const UndoCellFocus focus = UndoCellFocus::Read(log.pUndoOp[i]);
      OpenCellForReplay(focus.row, focus.column);
      break;
    }
    // A leave record or the log's start means no cell was open. If the scan runs out with neither
    // found, the editor is left as it is.
    if (found == kUndoCellLeave || found == kUndoStart) {
      LeaveCellForReplay();
      break;
    }
  }
  ListBox1->SetListIndex(-1);
}

// Redo reads the current record itself: a focus record opens its cell, and any other code closes
// the editor.
void ListWin::yyEditRedoOp2(int32_t code) {
  if (code == kUndoCellFocus) {
    const UndoCellFocus focus = UndoCellFocus::Read(undo->log.Current());
    OpenCellForReplay(focus.row, focus.column);
  } else {
    LeaveCellForReplay();
  }
  ListBox1->SetListIndex(-1);
}

// Undoes the log's current record; false comes only from an operation that reports failure, and
// unknown codes succeed without change.
bool ListWin::ReplayUndo(int32_t code) {
  const std::string& record = undo->log.Current();
  ListBoxEx& grid = *ListBox1;
  // ListRemoveCol, ListInsCol and ListRemoveRow take no position, so the column or row they act on
  // is chosen first through these.
  auto selectColumn = [&](int32_t c) { grid.myHeadingIndex = c; };
  auto selectRow = [&](int32_t r) { grid.SetListIndex(r); };
  // The values a column had before an operation wrote over all of them.
  auto fillColumn = [&](int32_t column, const std::string& cells) {
    selectColumn(column);
    ListFillCol(cells);
    ListBox1Refresh(-1, -1, 0, 0);
    return true;
  };
  switch (code) {
    case kUndoStart:
      LeaveCellForReplay();
      return true;
    case kUndoCellText:
      // A snapshot that cannot be loaded fails the replay; otherwise the loaded history is stepped
      // back from its newest step, where Redo starts from its oldest.
      if (!yyTextLoad(UndoCellText::Read(record).snapshot)) return false;
      history_.ToLast();
      yyEditUndoText();
      return true;
    case kUndoCellFocus:
    case kUndoCellLeave:
      yyEditUndoOp2(code);
      return true;
    case kUndoCellCheck: {
      const UndoCellCheck check = UndoCellCheck::Read(record);
      if (check.block) {
        // A click that set a block's boxes: every row of the block gets its box back.
        for (int32_t i = check.first; i <= check.last; ++i) {
          const size_t k = static_cast<size_t>(i - check.first);
          // Entries missing from before count as unchecked: with first 3, last 5 and before
          // holding two flags, row 5 is cleared.
          grid.SetCellCheck(i, check.column, k < check.before.size() && check.before[k]);
        }
      }
      // Set after the loop, so the clicked box ends opposite to the recorded value even when its
      // row lies inside the block.
      grid.SetCellCheck(check.row, check.column, !check.value);
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    }
    case kUndoAddCol:
      selectColumn(grid.ColumnCount() - 1);
      return ListRemoveCol();
    case kUndoGenCols: {
      const int32_t n = UndoGenCols::Read(record).count;
      // Columns go from the end one at a time; a failure stops there, leaving earlier removals
      // made.
      for (int32_t i = 0; i < n; ++i) {
        selectColumn(grid.ColumnCount() - 1);
        if (!ListRemoveCol()) return false;
      }
      return true;
    }
    case kUndoInsCol:
      selectColumn(UndoInsCol::Read(record).position);
      return ListRemoveCol();
    case kUndoRemoveCol: {
      const UndoRemoveCol removed = UndoRemoveCol::Read(record);
      if (!head->Column) {
        // The document's only column went with all its rows: both come back.
        const int32_t rows = removed.RowCount();
        if (rows > 0) {
          // Rows and their heights come back first, so the restored column's cells have rows to
          // fill.
          grid.AddRows(rows);
          AppendRowHeights(rows);
        }
        return ListAddCol(removed.settings, removed.cells);
      }
      selectColumn(removed.column);
      return ListInsCol(removed.settings, removed.cells);
    }
    case kUndoAddRow:
      selectRow(grid.ListCount() - 1);
      return ListRemoveRow();
    case kUndoGenRows: {
      // Up to 9,999 rows: taken off the end together, with one redraw.
      const int32_t n = std::min(UndoGenRows::Read(record).count, grid.ListCount());
      if (n <= 0) return true;
      UnselectCell(false);
      for (int32_t i = 0; i < n; ++i) {
        grid.RemoveRow(grid.ListCount() - 1);
        // Heights are popped in step with the rows whenever the list holds any.
        if (!grid.myRowHeight.empty()) grid.myRowHeight.pop_back();
      }
      SetDone();
      return true;
    }
    case kUndoInsRow:
      selectRow(UndoInsRow::Read(record).position);
      return ListRemoveRow();
    case kUndoRemoveRow: {
      const UndoRemoveRow removed = UndoRemoveRow::Read(record);
      const int32_t r = removed.row;
      // A row recorded at or past the current end is appended instead of inserted; the saved
      // height goes back at the recorded index in either case.
      if (r > grid.ListCount() - 1) {
        ListAddRow(removed.cells);
      } else {
        selectRow(r);
        ListInsRow(removed.cells);
      }
      if (removed.height) grid.SetRowHeightAt(r, *removed.height);
      return true;
    }
    case kUndoDelAllRows:
      return yyColRowLoad(false, UndoDelAllRows::Read(record).snapshot);
    case kUndoDelAll:
      return yyColRowLoad(true, UndoDelAll::Read(record).snapshot);
    case kUndoDocPrefs:
      ShowDocPrefDlgUndo(UndoDocPrefs::Read(record).before);
      return true;
    case kUndoColPrefs: {
      const UndoColPrefs prefs = UndoColPrefs::Read(record);
      selectColumn(prefs.column);
      ShowColPrefDlgUndo(prefs.column, prefs.settingsBefore, prefs.cellsBefore);
      return true;
    }
    case kUndoAutoIns: {
      const UndoAutoIns inserted = UndoAutoIns::Read(record);
      return fillColumn(inserted.column, inserted.cells);
    }
    case kUndoClearCol: {
      const UndoClearCol cleared = UndoClearCol::Read(record);
      return fillColumn(cleared.column, cleared.cells);
    }
    case kUndoCheckAll: {
      const UndoCheckAll checked = UndoCheckAll::Read(record);
      return fillColumn(checked.column, checked.cells);
    }
    case kUndoSortCols:
      SortTagCol(UndoSortCols::Read(record).order);
      return true;
    // Undo puts back each column's recorded width; Redo below sets the single recorded width again
    // through ResetColWidth2.
    case kUndoResetWidths:
      ResetColWidth3(UndoResetWidths::Read(record).widths);
      return true;
    case kUndoSortRows: {
      const UndoSortRows sorted = UndoSortRows::Read(record);
      SortTagRow(sorted.column, sorted.order);
      return true;
    }
    case kUndoClearAll:
      return yyCellLoad(UndoClearAll::Read(record).snapshot);
    case kUndoMoveCol: {
      const UndoMoveCol moved = UndoMoveCol::Read(record);
      // Moving from target back to source reverses the move; Redo passes the two the other way
      // round.
      ListMoveCol(moved.target, moved.source);
      return true;
    }
    case kUndoBlockPaste:
      // Paste records name two block snapshots; undo loads the one taken before the paste.
      return yyBlockLoad(UndoBlockPaste::Read(record).before);
    case kUndoBlockCut:
    case kUndoBlockClear:
      // Cut and clear share one record form and undo the same way, by loading the block as it was
      // before it was emptied.
      return yyBlockLoad(UndoBlockEmptied::Read(record).snapshot);
    case kUndoDragWidths:
      // Dragged widths keep both lists, before and after; undo applies the first.
      ResetColWidth3(UndoDragWidths::Read(record).before);
      return true;
    default:
      return true;  // the marker and unknown codes replay nothing
  }
}

// Redoes the current record: most codes run the window's operation again with the recorded
// parameters, while cell text, settings, pasted blocks and dragged widths are put back from saved
// states.
bool ListWin::ReplayRedo(int32_t code) {
  const std::string& record = undo->log.Current();
  ListBoxEx& grid = *ListBox1;
  auto selectColumn = [&](int32_t c) { grid.myHeadingIndex = c; };
  auto selectRow = [&](int32_t r) { grid.SetListIndex(r); };
  switch (code) {
    case kUndoCellText:
      if (!yyTextLoad(UndoCellText::Read(record).snapshot)) return false;
      history_.ToFirst();
      yyEditRedoText();
      return true;
    case kUndoCellFocus:
    case kUndoCellLeave:
      yyEditRedoOp2(code);
      return true;
    case kUndoCellCheck: {
      const UndoCellCheck check = UndoCellCheck::Read(record);
      // Every row of the block, then the clicked row, gets the recorded value.
      if (check.block)
        for (int32_t i = check.first; i <= check.last; ++i) grid.SetCellCheck(i, check.column, check.value);
      grid.SetCellCheck(check.row, check.column, check.value);
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    }
    case kUndoAddCol:
      // Redone columns and rows come back empty, with no settings or cells passed.
      return ListAddCol("", "");
    case kUndoGenCols: {
      const int32_t n = UndoGenCols::Read(record).count;
      // Stops at the first column that cannot be added, keeping those already added.
      for (int32_t i = 0; i < n; ++i)
        if (!ListAddCol("", "")) return false;
      return true;
    }
    case kUndoInsCol:
      selectColumn(UndoInsCol::Read(record).position);
      return ListInsCol("", "");
    case kUndoRemoveCol:
      selectColumn(UndoRemoveCol::Read(record).column);
      return ListRemoveCol();
    case kUndoAddRow:
      ListAddRow("");
      return true;
    case kUndoGenRows: {
      const int32_t n = UndoGenRows::Read(record).count;
      if (n > 0) {
        // Rows and heights grow together, the state that the undo above shrinks in step.
        grid.AddRows(n);
        AppendRowHeights(n);
        SetDone();
      }
      return true;
    }
    case kUndoInsRow:
      selectRow(UndoInsRow::Read(record).position);
      ListInsRow("");
      return true;
    case kUndoRemoveRow:
      selectRow(UndoRemoveRow::Read(record).row);
      return ListRemoveRow();
    case kUndoDelAllRows:
      ListDelAllRow();
      return true;
    case kUndoDelAll:
      ListDelAll();
      return true;
    case kUndoDocPrefs:
      ShowDocPrefDlgUndo(UndoDocPrefs::Read(record).after);
      return true;
    case kUndoColPrefs: {
      const UndoColPrefs prefs = UndoColPrefs::Read(record);
      selectColumn(prefs.column);
      ShowColPrefDlgUndo(prefs.column, prefs.settingsAfter, prefs.cellsAfter);
      return true;
    }
    case kUndoSortCols: {
      const UndoSortCols sorted = UndoSortCols::Read(record);
      // A column sort is redone from its ascending and numeric flags, where undo restored the
      // recorded order.
      SortCol(sorted.ascending, sorted.numeric);
      return true;
    }
    case kUndoResetWidths:
      ResetColWidth2(UndoResetWidths::Read(record).width);
      return true;
    case kUndoSortRows: {
      const UndoSortRows sorted = UndoSortRows::Read(record);
      selectColumn(sorted.column);
      if (sorted.ascending)
        SortA(sorted.textOrder);
      else
        SortD(sorted.textOrder);
      return true;
    }
    case kUndoClearCol:
      selectColumn(UndoClearCol::Read(record).column);
      ListClearCol();
      return true;
    case kUndoClearAll:
      ListClearAll();
      return true;
    case kUndoMoveCol: {
      const UndoMoveCol moved = UndoMoveCol::Read(record);
      ListMoveCol(moved.source, moved.target);
      return true;
    }
    case kUndoCheckAll: {
      const UndoCheckAll checked = UndoCheckAll::Read(record);
      selectColumn(checked.column);
      CheckAllCell(checked.value);
      return true;
    }
    case kUndoBlockPaste:
      return yyBlockLoad(UndoBlockPaste::Read(record).after);
    case kUndoBlockCut:
    case kUndoBlockClear: {
      const UndoBlockEmptied block = UndoBlockEmptied::Read(record);
      // Emptying needs no snapshot: yyBlockEmpty clips the recorded rectangle to the grid as it is
      // now.
      yyBlockEmpty(block.firstRow, block.lastRow, block.firstColumn, block.lastColumn);
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    }
    case kUndoDragWidths:
      ResetColWidth3(UndoDragWidths::Read(record).after);
      return true;
    case kUndoAutoIns:
      // The settings object runs the recorded insertion again.
      pLw->ShowRowInsDlgRedo(UndoAutoIns::Read(record).parameters);
      ListBox1Refresh(-1, -1, 0, 0);
      return true;
    default:
      // The start record is never redone; the marker and unknown codes replay nothing.
      return true;
  }
}
