// The edited cell's text history: one state of its text and caret per step, kept while
// the cell is edited, written to a snapshot when the editing moves on, and stepped
// through by Undo and Redo. A history belongs to the cell it was taken from.
#include <algorithm>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "history/SnapshotWriter.h"
#include "history/UndoFolder.h"
#include "platform/Dialogs.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "platform/TextStream.h"
#include "storage/StoredNumber.h"
#include "util/FieldEscape.h"

void ListWin::yUndoInit() {
  pUndoTxStr.clear();
  pUndoTxCrt.clear();
  pUndoTxIndex = 0;
  pUndoTxRow = ListBox1->EditRow();
  pUndoTxCol = ListBox1->EditColumn();
  if (undo) undo->log.pUndoTxRecord = -1;
  yUndo();
}

void ListWin::yUndo() {
  std::string text;
  int32_t caret = 0;
  if (fw::CellEditor* editor = ListBox1->ActiveCell()) {
    text = editor->Text();
    caret = editor->SelStart();
  }
  if (pUndoTxIndex < static_cast<int32_t>(pUndoTxStr.size())) {
    pUndoTxStr[pUndoTxIndex] = text;
    pUndoTxCrt[pUndoTxIndex] = caret;
  } else {
    pUndoTxStr.push_back(text);
    pUndoTxCrt.push_back(caret);
  }
  SetCellPropClear();
  pUndoTxEnable = false;
  pUndoTxEnableJ = false;
  pUndoTxLimit = pUndoTxIndex;
}

void ListWin::yUndoAppend() {
  ++pUndoTxIndex;
  pUndoTxStr.push_back("");
  pUndoTxCrt.push_back(-1);
}

// The file: the last slot L, the texts of slots 0 to L (line breaks escaped, so each
// is one line), their carets, then the row and column of the cell.
std::string ListWin::yyTextSave(int32_t row, int32_t column) {
  if (!undo) return "";
  fw::FolderItem file = NewUndoSnapshot();
  if (!file.IsValid()) return "";
  SnapshotWriter out(file);
  // Up to the state the cell shows: states stepped back over are not part of the edit.
  const int32_t last = std::min<int32_t>(std::min(pUndoTxLimit, pUndoTxIndex),
                                         static_cast<int32_t>(pUndoTxStr.size()) - 1);
  out.WriteLine(fw::Str(last));
  for (int32_t i = 0; i <= last; ++i) out.WriteLine(EscapeLineValue(pUndoTxStr[i]));
  for (int32_t i = 0; i <= last; ++i) out.WriteLine(fw::Str(pUndoTxCrt[i]));
  out.WriteLine(fw::Str(pUndoTxRow >= 0 ? pUndoTxRow : row));
  out.WriteLine(fw::Str(pUndoTxRow >= 0 ? pUndoTxCol : column));
  if (!out.Close()) {
    file.Delete();
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

bool ListWin::yyTextLoad(const std::string& path) {
  fw::FolderItem file = UndoFolder::SnapshotAt(path);
  if (!file.IsValid()) return false;
  std::unique_ptr<fw::TextInputStream> in = fw::TextInputStream::Open(file);
  if (!in) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
  // Every slot takes a line of the file, so a damaged count cannot ask for more.
  const int64_t lines = std::clamp<int64_t>(file.Length(), 0, INT32_MAX - 1);
  const int32_t last = static_cast<int32_t>(std::clamp<int64_t>(StoredInt32(in->ReadLine()), 0, lines));
  pUndoTxStr.assign(last + 1, "");
  pUndoTxCrt.assign(last + 1, 0);
  for (int32_t i = 0; i <= last; ++i) pUndoTxStr[i] = UnescapeValue(in->ReadLine());
  for (int32_t i = 0; i <= last; ++i) pUndoTxCrt[i] = StoredInt32(in->ReadLine());
  pUndoTxLimit = last;
  const std::string row = in->ReadLine(), column = in->ReadLine();
  pUndoTxRow = row.empty() ? -1 : StoredInt32(row);
  pUndoTxCol = column.empty() ? -1 : StoredInt32(column);
  return true;
}

fw::CellEditor* ListWin::TextStackEditor() {
  auto open = [this]() -> fw::CellEditor* {
    fw::CellEditor* editor = ListBox1->ActiveCell();
    if (!editor) return nullptr;
    if (pUndoTxRow >= 0 && (ListBox1->EditRow() != pUndoTxRow || ListBox1->EditColumn() != pUndoTxCol))
      return nullptr;
    return editor;
  };
  fw::CellEditor* editor = open();
  // A replay opens the history's own cell rather than write into another one.
  if (!editor && UndoReplaying() && pUndoTxRow >= 0 && pUndoTxRow < ListBox1->ListCount() &&
      pUndoTxCol >= 0 && pUndoTxCol < ListBox1->ColumnCount()) {
    const int32_t row = pUndoTxRow, column = pUndoTxCol;
    std::vector<std::string> texts = pUndoTxStr;
    std::vector<int32_t> carets = pUndoTxCrt;
    const int32_t index = pUndoTxIndex, limit = pUndoTxLimit;
    OpenCellForReplay(row, column);
    // Opening starts a history of its own; the loaded one is the one to step through.
    pUndoTxStr = std::move(texts);
    pUndoTxCrt = std::move(carets);
    pUndoTxIndex = index;
    pUndoTxLimit = limit;
    pUndoTxRow = row;
    pUndoTxCol = column;
    editor = open();
  }
  return editor;
}

void ListWin::ShowTextState(fw::CellEditor& editor, int32_t slot) {
  pEditorSync = true;
  editor.SetText(pUndoTxStr[slot]);
  editor.SetSelStart(pUndoTxCrt[slot]);
  pEditorSync = false;
  pCheckBox = false;
  pEditCell = true;
  pMultiCheck = -1;
  wChanged(true);
}

void ListWin::yyEditUndoText() {
  fw::CellEditor* editor = TextStackEditor();
  if (!editor) {
    SetUndoMode(0);
    return;
  }
  const int32_t size = static_cast<int32_t>(pUndoTxCrt.size());
  // Keys that changed nothing opened slots above the last state, which is the one the
  // cell shows: the step goes to the state before it.
  if (pUndoTxIndex > pUndoTxLimit) pUndoTxIndex = pUndoTxLimit;
  do {
    --pUndoTxIndex;
  } while (pUndoTxIndex >= 0 && (pUndoTxIndex >= size || pUndoTxCrt[pUndoTxIndex] == -1));
  if (pUndoTxIndex < 0) {
    pUndoTxIndex = 0;
    SetUndoMode(0);
    return;
  }
  ShowTextState(*editor, pUndoTxIndex);
}

void ListWin::yyEditRedoText() {
  fw::CellEditor* editor = TextStackEditor();
  if (!editor) {
    SetUndoMode(0);
    return;
  }
  const int32_t size = static_cast<int32_t>(pUndoTxCrt.size());
  do {
    ++pUndoTxIndex;
  } while (pUndoTxIndex < size && pUndoTxCrt[pUndoTxIndex] == -1);
  if (pUndoTxIndex > pUndoTxLimit || pUndoTxIndex >= size) {
    SetUndoMode(0);
    return;
  }
  ShowTextState(*editor, pUndoTxIndex);
  if (pUndoTxIndex == pUndoTxLimit && !UndoReplaying()) undo->log.TextRedoReachedEnd();
}

bool ListWin::UndoReplaying() const { return undo && undo->log.pUndoOpEnable; }

void ListWin::SetUndoMode(int32_t mode) {
  if (undo) undo->log.pUndoMode = mode;
}
