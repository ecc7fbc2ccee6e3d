// The edited cell's text history: one state of its text and caret per step, kept while
// the cell is edited and written to a snapshot when the editing moves on.
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/ListBox.h"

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
