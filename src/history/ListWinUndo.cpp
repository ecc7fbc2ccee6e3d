// The document window's operation log: recording, the Undo and Redo items with their
// captions, the replay of a record, and the folder of the log's snapshots.
#include "history/ListWinUndo.h"

#include "app/MenuBar1.h"
#include "document/ListWin.h"

// ---- what the log asks of the window ----
// The edited cell's text history is saved and counted by the window; stepping through
// it comes later, so for now a text step finds no further state, which ends the text
// mode, and the request goes on to the log.

void ListWinUndo::AddUndo(int32_t code, const std::string& payload) { win_.yyAddUndo(code, payload); }
std::string ListWinUndo::SaveCellText() { return win_.yyTextSave(win_.pPosCellRow, win_.pPosCellCol); }
int32_t ListWinUndo::TextIndex() const { return win_.pUndoTxIndex; }
int32_t ListWinUndo::TextLimit() const { return win_.pUndoTxLimit; }
void ListWinUndo::UndoTextStep() { log.pUndoMode = 0; }
void ListWinUndo::RedoTextStep() { log.pUndoMode = 0; }
void ListWinUndo::UndoRecord() { win_.yyEditUndoOp(); }
void ListWinUndo::RedoRecord() { win_.yyEditRedoOp(); }
void ListWinUndo::MarkUnchanged() { win_.SetModified(false); }

// ---- the window's side ----

void ListWin::InitUndo() {
  if (!undo) undo = std::make_unique<ListWinUndo>(*this);
  // Without a folder the window still opens; only the snapshots are lost.
  undo->pUndoTempFolder.Create();
  yyAddUndo(kUndoStart, "");
  undo->log.pUndoEnblU = false;
}

void ListWin::RemoveTempFolder() {
  if (undo) undo->pUndoTempFolder.Remove();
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

bool ListWin::EditUndo_Action() {
  if (undo) undo->log.Undo(*undo);
  return true;
}

bool ListWin::EditRedo_Action() {
  if (undo) undo->log.Redo(*undo);
  return true;
}

void ListWin::yyEditUndoOp() {
  undo->log.Replay(true, *undo, [this](int32_t code) {
    switch (code) {
      case kUndoStart:
        // Back at the start nothing is left to save.
        undo->MarkUnchanged();
        break;
      case kUndoDocPrefs:
      case kUndoColPrefs:
      case kUndoAutoIns:
        ReplaySettingsRecord(true, code);
        break;
      default:
        break;  // a code without a body replays nothing
    }
  });
}

void ListWin::yyEditRedoOp() {
  // The start record is never redone and the marker redoes nothing; every other code
  // brings its own body.
  undo->log.Replay(false, *undo, [this](int32_t code) {
    if (code == kUndoDocPrefs || code == kUndoColPrefs || code == kUndoAutoIns) ReplaySettingsRecord(false, code);
  });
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
