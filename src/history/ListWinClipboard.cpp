// Copy, cut, clear and paste in a document window: of a highlighted block of cells, or
// of the text in the cell editor. A block goes through the clipboard as tab- and
// return-separated text with Zelvo's private mark beside it. Changes of blocks are
// recorded with snapshots of the block alone, so that their cost follows the block's
// size and not the document's.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ClipboardBlock.h"
#include "history/ListWinUndo.h"
#include "history/UndoRecords.h"
#include "history/SnapshotReader.h"
#include "history/SnapshotWriter.h"
#include "history/UndoFolder.h"
#include "platform/ChunkReader.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "util/Caution.h"
#include "util/Globals.h"

namespace {

const char* const kPasteNoCell = "ペースト先のセルを選択して下さい。";
const char* const kPasteNoCellWhy = "セルが選択されていないと、ペーストは行われません。";
const char* const kPasteCheckBox = "ペースト先にCheckBox列が含まれています。";
const char* const kPasteCheckBoxWhy = "CheckBox列へのペーストは行われません。";

// Fields of one line as a free paste counts them: a final empty field after a last tab counts.
int32_t FieldCount(std::string_view line) {
  return static_cast<int32_t>(std::count(line.begin(), line.end(), '\t')) + 1;
}

}  // namespace

// ---- Reading and writing cells as the user sees them.

namespace {

// The text of a cell, the edited one as its editor shows it.
std::string_view ShownCell(ListBoxEx& grid, int32_t row, int32_t column, std::string& editorText) {
  if (fw::CellEditor* editor = grid.ActiveCell())
    if (grid.EditRow() == row && grid.EditColumn() == column) {
      editorText = editor->Text();
      return editorText;
    }
  return grid.CellView(row, column);
}

}  // namespace

// ---- Block snapshots: the block's corner and size, then each cell's text, row by row.

std::string ListWin::yyBlockSave(int32_t r0, int32_t r1, int32_t c0, int32_t c1) {
  fw::FolderItem file = NewUndoSnapshot();
  if (!file.IsValid()) return "";
  ListBoxEx& grid = *ListBox1;
  r1 = std::min(r1, grid.ListCount() - 1);
  c1 = std::min(c1, DocColumnCount() - 1);
  const int32_t rows = std::max(r1 - r0 + 1, 0), columns = std::max(c1 - c0 + 1, 0);
  SnapshotWriter out(file);
  out.WriteInt32(r0);
  out.WriteInt32(c0);
  out.WriteInt32(rows);
  out.WriteInt32(columns);
  std::string editorText;
  for (int32_t r = r0; out.Ok() && r < r0 + rows; ++r) {
    for (int32_t c = c0; c < c0 + columns; ++c) {
      const std::string_view value = ShownCell(grid, r, c, editorText);
      out.WriteValue(value);
    }
  }
  if (!out.Close()) {
    file.Delete();
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

namespace {

// The block's corner and size, as the snapshot's head gives them.
struct BlockHead {
  int32_t r0 = 0, c0 = 0, rows = 0, columns = 0;
  bool Read(SnapshotReader& reader) {
    return reader.ReadInt32(r0) && reader.ReadInt32(c0) && reader.ReadInt32(rows) && reader.ReadInt32(columns) &&
           rows >= 0 && columns >= 0;
  }
};

// Whether the block snapshot at `path` holds its head and exactly the values the head
// counts, as it was written; walked a row at a time, never held whole.
bool HoldsWholeBlock(const std::string& path) {
  std::unique_ptr<fw::ChunkReader> in = fw::ChunkReader::Open(fw::FolderItem(path));
  if (!in) return false;
  SnapshotReader reader(*in);
  BlockHead head;
  return head.Read(reader) && reader.HoldsRows(head.rows, head.columns);
}

}  // namespace

bool ListWin::yyBlockLoad(const std::string& path) {
  std::unique_ptr<fw::ChunkReader> in = OpenSnapshot(path);
  if (!in) return false;
  // A block cut short or run on is refused before any cell changes, as every snapshot
  // that cannot be read whole is: part of a block put back is a document that never was.
  if (!HoldsWholeBlock(path)) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
  // Undoing the paste of a whole grid never holds its snapshot whole.
  SnapshotReader reader(*in);
  BlockHead block;
  block.Read(reader);
  const int32_t r0 = block.r0, c0 = block.c0, columns = block.columns;
  // A block without columns holds no values, whatever its count of rows.
  const int32_t rows = columns > 0 ? block.rows : 0;
  ListBoxEx& grid = *ListBox1;
  const int32_t gridRows = grid.ListCount(), gridColumns = DocColumnCount();
  fw::CellEditor* editor = grid.ActiveCell();
  for (int64_t row = r0; row < int64_t{r0} + rows; ++row) {
    const std::vector<std::string_view>& values = reader.ReadRow(columns);
    if (row >= 0 && row < gridRows && c0 >= 0 && c0 < gridColumns) {
      const int32_t r = static_cast<int32_t>(row);
      const int32_t count = std::min(static_cast<int32_t>(values.size()), gridColumns - c0);
      grid.SetCells(r, c0, values.data(), count);
      if (editor && grid.EditRow() == r && grid.EditColumn() >= c0 && grid.EditColumn() < c0 + count) {
        focus_.SetEditorSync(true);
        editor->SetText(std::string(values[grid.EditColumn() - c0]));
        focus_.SetEditorSync(false);
      }
    }
    if (static_cast<int32_t>(values.size()) < columns) break;
  }
  ListBox1Refresh(-1, -1, 0, 0);
  if (reader.Failed()) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
  return true;
}

// ---- Copy, cut, clear.

bool ListWin::EditMenuCopy() {
  if (!block_.Shown()) {
    if (fw::CellEditor* editor = ListBox1->ActiveCell())
      if (editor->SelLength() > 0) fw::Clipboard::SetText(editor->SelText());
    block_.KeepTextSize();
    return true;
  }
  ListBoxEx& grid = *ListBox1;
  std::string editorText;
  const std::string text =
      ClipboardBlockText(grid.ListCount(), DocColumnCount(), block_.StRow(), block_.EdRow(), block_.StCol(),
                         block_.EdCol(), [&](int32_t r, int32_t c) { return ShownCell(grid, r, c, editorText); });
  fw::Clipboard::SetTextAndRawData(text, kClipboardBlockType, kClipboardBlockMark);
  block_.KeepSize();
  return true;
}

bool ListWin::EmptyHighlightedBlock(int32_t code, bool copyFirst) {
  const std::string before = yyBlockSave(block_.StRow(), block_.EdRow(), block_.StCol(), block_.EdCol());
  if (before.empty()) return false;
  if (copyFirst) EditMenuCopy();
  yyAddUndo(code, UndoBlockEmptied{before, block_.StRow(), block_.EdRow(), block_.StCol(), block_.EdCol()}.Payload());
  yyBlockEmpty(block_.StRow(), block_.EdRow(), block_.StCol(), block_.EdCol());
  wChanged(true);
  ListBox1Refresh(-1, -1, 0, 0);
  return true;
}

void ListWin::yyBlockEmpty(int32_t r0, int32_t r1, int32_t c0, int32_t c1) {
  ListBoxEx& grid = *ListBox1;
  r1 = std::min(r1, grid.ListCount() - 1);
  c1 = std::min(c1, DocColumnCount() - 1);
  c0 = std::max(c0, 0);
  if (c1 < c0) return;
  const std::vector<std::string_view> empty(static_cast<size_t>(c1 - c0 + 1));
  for (int32_t r = std::max(r0, 0); r <= r1; ++r) grid.SetCells(r, c0, empty.data(), c1 - c0 + 1);
}

bool ListWin::EditMenuCut() {
  if (block_.Shown()) {
    // The block's values go to the log first: a cut that could not be undone is not made.
    EmptyHighlightedBlock(kUndoBlockCut, true);
    return true;
  }
  fw::CellEditor* editor = ListBox1->ActiveCell();
  if (!editor) return true;
  if (editor->SelLength() > 0) fw::Clipboard::SetText(editor->SelText());
  focus_.SetEditorSync(true);
  editor->SetSelText("");
  focus_.SetEditorSync(false);
  block_.KeepTextSize();
  if (undo) undo->log.TypedInEditedCell();
  yUndoAppend();
  yUndo();
  ChangedUnrecorded();
  return true;
}

bool ListWin::EditMenuClear() {
  if (block_.Shown()) {
    if (EmptyHighlightedBlock(kUndoBlockClear, false)) {
      block_.KeepSize();
    }
    return true;
  }
  fw::CellEditor* editor = ListBox1->ActiveCell();
  if (!editor) return true;
  block_.KeepTextSize();
  // An empty editor has nothing to clear, and a step that changes nothing is none.
  if (editor->Text().empty()) return true;
  focus_.SetEditorSync(true);
  editor->SetText("");
  focus_.SetEditorSync(false);
  // A step of the cell's text, as a cut is: Undo gives the text back, Redo clears again.
  if (undo) undo->log.TypedInEditedCell();
  yUndoAppend();
  yUndo();
  ChangedUnrecorded();
  return true;
}

// ---- Paste.

bool ListWin::EditMenuPasteX() { return fw::Clipboard::HasText(); }

int32_t ListWin::EditMenuPasteRow(const std::string& text) {
  return focus_.PosRow() + static_cast<int32_t>(ClipboardLines(text, true).RowCount()) - 1;
}

int32_t ListWin::EditMenuPasteCol(const std::string& line) { return focus_.PosCol() + FieldCount(line) - 1; }

void ListWin::EditMenuPasteChecBox(int32_t firstColumn, int32_t lastColumn, const std::string& text) {
  if (lastColumn < 0) lastColumn = EditMenuPasteCol(text.substr(0, text.find('\r')));
  const int32_t columns = DocColumnCount();
  for (int32_t c = std::max(firstColumn, 0); c <= lastColumn && c < columns; ++c) {
    if (CellKind(c) == 1) {
      gCautionDlg1(this, kPasteCheckBox, kPasteCheckBoxWhy);
      return;
    }
  }
}

bool ListWin::EditMenuPaste() {
  if (!focus_.EditCell()) {
    pCautionDlg1(this, kPasteNoCell, kPasteNoCellWhy);
    return true;
  }
  if (!fw::Clipboard::HasText()) return true;
  std::string text = fw::Clipboard::Text();
  const bool block = fw::Clipboard::HasRawData(kClipboardBlockType) &&
                     fw::Clipboard::RawData(kClipboardBlockType) == kClipboardBlockMark;
  const bool free = fw::Keyboard::AsyncOptionKey();
  ListBoxEx& grid = *ListBox1;
  fw::CellEditor* editor = grid.ActiveCell();

  if (!block && !free) {
    if (!editor) return true;
    // Another program's lines may end in LF or CR LF as well as CR.
    const std::string line = text.substr(0, text.find_first_of("\r\n"));
    focus_.SetEditorSync(true);
    editor->SetSelText(line);
    focus_.SetEditorSync(false);
    block_.KeepTextSize();
    if (undo) undo->log.TypedInEditedCell();
    yUndoAppend();
    yUndo();
    ChangedUnrecorded();
    ListBox1Refresh(-1, -1, 0, 0);
    return true;
  }

  // The block starts where its first field goes: the cell being edited.
  if (editor) {
    focus_.SetAnchor(grid.EditRow(), grid.EditColumn());
  }
  const int32_t r0 = focus_.PosRow(), c0 = focus_.PosCol();
  const ClipboardLines lines(std::move(text), block);
  const int32_t r1 = r0 + static_cast<int32_t>(lines.RowCount()) - 1;
  // A block's shape is the text's own: as many columns as its first line has fields.
  const int32_t blockWidth = lines.RowCount() == 0 ? 1 : static_cast<int32_t>(lines.FieldCount(0));
  int32_t widest = blockWidth;
  if (free)
    for (size_t r = 0; r < lines.RowCount(); ++r) widest = std::max(widest, static_cast<int32_t>(lines.FieldCount(r)));
  EditMenuPasteChecBox(c0, c0 + blockWidth - 1, "");

  const std::string before = yyBlockSave(r0, r1, c0, c0 + widest - 1);
  if (before.empty()) return true;

  const int32_t rows = grid.ListCount(), columns = DocColumnCount();
  std::vector<bool> isCheck(std::max(columns, 0));
  for (int32_t c = 0; c < columns; ++c) isCheck[c] = CellKind(c) == 1;
  // Each row's cells are set in one step; checkbox columns keep what they hold.
  std::vector<std::string_view> fields, values;
  const int32_t first = std::max(c0, 0);
  for (int32_t r = std::max(r0, 0); r <= r1 && r < rows; ++r) {
    lines.Fields(static_cast<size_t>(r - r0), fields);
    const int32_t c1 = std::min(free ? c0 + static_cast<int32_t>(fields.size()) - 1 : c0 + blockWidth - 1, columns - 1);
    if (c1 < first) continue;
    values.clear();
    for (int32_t c = first; c <= c1; ++c) {
      const size_t j = static_cast<size_t>(c - c0);
      values.push_back(isCheck[c] ? grid.CellView(r, c) : j < fields.size() ? fields[j] : std::string_view());
    }
    grid.SetCells(r, first, values.data(), static_cast<int32_t>(values.size()));
    if (editor && grid.EditRow() == r && grid.EditColumn() >= first && grid.EditColumn() <= c1 &&
        !isCheck[grid.EditColumn()]) {
      focus_.SetEditorSync(true);
      editor->SetText(std::string(values[grid.EditColumn() - first]));
      focus_.SetEditorSync(false);
    }
  }
  // A paste that could not be undone and redone is not made: the block is put back as
  // it was before the user hears why.
  undo->HoldMessages();
  const std::string after = yyBlockSave(r0, r1, c0, c0 + widest - 1);
  if (after.empty()) {
    yyBlockLoad(before);
    fw::FolderItem(before).Delete();
    undo->TellHeld();
    return true;
  }
  undo->TellHeld();
  yyAddUndo(kUndoBlockPaste, UndoBlockPaste{before, after}.Payload());
  wChanged(true);
  ListBox1Refresh(-1, -1, 0, 0);
  return true;
}
