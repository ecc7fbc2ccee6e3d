// The document window's operation log: recording, the Undo and Redo items with their
// captions, the changed mark they leave, and the folder of the log's snapshots.
#include "history/ListWinUndo.h"

#include <cmath>
#include <limits>

#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "platform/Strings.h"

// ---- what the log asks of the window ----

void ListWinUndo::AddUndo(int32_t code, const std::string& payload) { win_.yyAddUndo(code, payload); }
std::string ListWinUndo::SaveCellText() { return win_.yyTextSave(win_.pPosCellRow, win_.pPosCellCol); }
bool ListWinUndo::CellHasFocus() const { return win_.pCellGefFocus; }
int32_t ListWinUndo::TextIndex() const { return win_.pUndoTxIndex; }
int32_t ListWinUndo::TextLimit() const { return win_.pUndoTxLimit; }
void ListWinUndo::UndoTextStep() { win_.yyEditUndoText(); }
void ListWinUndo::RedoTextStep() { win_.yyEditRedoText(); }
bool ListWinUndo::UndoRecord() { return win_.yyEditUndoOp(); }
bool ListWinUndo::RedoRecord() { return win_.yyEditRedoOp(); }

void ListWinUndo::ShowChanged(bool changed) {
  // Not through wChanged: an unchanged mark from here is no save.
  win_.pChanged = changed;
  win_.SetWindowModified(win_, changed);
}

int32_t ListWinUndo::NumberField(int n) const {
  double v = std::trunc(fw::Val(TextField(n)));
  if (!(v >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(v <= std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

// ---- the window's side ----

void ListWin::InitUndo() {
  if (!undo) undo = std::make_unique<ListWinUndo>(*this);
  // Without a folder the window still opens; only the snapshots are lost.
  undo->pUndoTempFolder.Create();
  yyAddUndo(kUndoStart, "");
  undo->log.pUndoEnblU = false;
  // A document as it was read, or a new empty one, is its own saved state.
  undo->log.SetCleanPoint();
}

void ListWin::RemoveTempFolder() {
  if (undo) undo->pUndoTempFolder.Remove();
}

void ListWin::ReleaseUndoLog() {
  if (undo) undo->log = UndoLog();
}

void ListWin::yyAddUndo(int32_t code, const std::string& payload) {
  // An operation on rows, columns or settings first finishes the cell being typed in,
  // so that the cell's own records come before it in the log.
  if (code > 10) UnselectCell(false);
  yyAddUndo2(code, payload);
}

void ListWin::yyAddUndo2(int32_t code, const std::string& payload) {
  if (undo) undo->log.Add(code, payload);
}

void ListWin::ChangedUnrecorded() {
  wChanged(true);
  if (undo && !undo->log.pUndoOpEnable) undo->log.LoseCleanPoint();
}

bool ListWin::EditUndo_Action() {
  if (undo) undo->log.Undo(*undo);
  return true;
}

bool ListWin::EditRedo_Action() {
  if (undo) undo->log.Redo(*undo);
  return true;
}

bool ListWin::yyEditUndoOp() {
  return undo->log.Replay(true, *undo, [this](int32_t code) { return ReplayUndo(code); });
}

bool ListWin::yyEditRedoOp() {
  return undo->log.Replay(false, *undo, [this](int32_t code) { return ReplayRedo(code); });
}

std::string ListWin::yyUndoLabel(int32_t offset) {
  if (!undo) return "";
  return undo->log.Label(offset, undo->TextIndex(), undo->TextLimit());
}

fw::MenuItem* ListWin::EditUndo() { return MenuBar1().Item("EditUndo"); }
fw::MenuItem* ListWin::EditRedo() { return MenuBar1().Item("EditRedo"); }

void ListWin::EnableUndoRedoItems() {
  if (!undo) return;
  const UndoLog& log = undo->log;
  bool captionChanged = false;
  auto set = [&](fw::MenuItem* item, bool enabled, const std::string& text) {
    if (!item) return;
    item->Enabled = enabled;
    if (item->Text != text) {
      item->Text = text;
      captionChanged = true;
    }
  };
  set(EditUndo(), log.pUndoEnblU, log.UndoMenuText(undo->TextIndex(), undo->TextLimit()));
  set(EditRedo(), log.pUndoEnblR, log.RedoMenuText(undo->TextIndex(), undo->TextLimit()));
  if (captionChanged) MenuBar1().Changed();
}
