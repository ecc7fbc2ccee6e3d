// The edited cell's text history: one state of its text and caret per step, kept while
// the cell is edited and written to a snapshot when the editing moves on.
#include <algorithm>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "platform/TextStream.h"

void ListWin::yUndoInit() {
  pUndoTxStr.clear();
  pUndoTxCrt.clear();
  pUndoTxIndex = 0;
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

std::string ListWin::yyTextSave(int32_t row, int32_t column) {
  (void)row;
  (void)column;
  if (!undo) return "";
  fw::FolderItem file = NewUndoSnapshot();
  if (!file.IsValid()) return "";
  auto stream = fw::TextOutputStream::Create(file);
  if (!stream) {
    UndoSnapshotFailed();
    return "";
  }
  // A cell's text is one line: the reader takes slot texts and carets line by line.
  const int32_t last = std::min<int32_t>(pUndoTxLimit, static_cast<int32_t>(pUndoTxStr.size()) - 1);
  stream->WriteLine(fw::Str(last));
  for (int32_t i = 0; i <= last; ++i) stream->WriteLine(pUndoTxStr[i]);
  for (int32_t i = 0; i <= last; ++i) stream->WriteLine(fw::Str(pUndoTxCrt[i]));
  if (!stream->Close()) {
    UndoSnapshotFailed();
    return "";
  }
  return file.AbsolutePath();
}

bool ListWin::UndoReplaying() const { return undo && undo->log.pUndoOpEnable; }

void ListWin::SetUndoMode(int32_t mode) {
  if (undo) undo->log.pUndoMode = mode;
}
