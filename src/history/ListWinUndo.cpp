// The document window's operation log: recording, the Undo and Redo items with their
// captions, the changed mark they leave, and the folder of the log's snapshots.
#include "history/ListWinUndo.h"

#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "history/UndoRecords.h"
#include "platform/Dialogs.h"
#include "platform/Strings.h"

namespace {

const char* const kUndoFolderLost =
    "取り消しに使う一時ファイルが削除されていたため、一部の操作は取り消し・やり直しができなくなりました。";

}  // namespace

ListWinUndo::ListWinUndo(ListWin& window) : win_(window) {
  log.Unreachable = [this](const std::string& record) { RemoveSnapshots(record); };
}

// ---- what the log asks of the window ----

void ListWinUndo::AddUndo(int32_t code, const std::string& payload) { win_.yyAddUndo(code, payload); }
std::string ListWinUndo::SaveCellText() {
  return win_.yyTextSave(win_.Focus().PosCellRow(), win_.Focus().PosCellCol());
}
bool ListWinUndo::CellHasFocus() const { return win_.Focus().CellGefFocus(); }
// The log counts states the cell shows: slots that keys which changed nothing opened are
// no step for Undo or Redo to take.
int32_t ListWinUndo::TextIndex() const { return win_.EditedTextHistory().ShownSlot(); }
int32_t ListWinUndo::TextLimit() const { return win_.EditedTextHistory().LastSlot(); }
void ListWinUndo::UndoTextStep() { win_.yyEditUndoText(); }
void ListWinUndo::RedoTextStep() { win_.yyEditRedoText(); }
bool ListWinUndo::UndoRecord() { return win_.yyEditUndoOp(); }
bool ListWinUndo::RedoRecord() { return win_.yyEditRedoOp(); }

void ListWinUndo::ShowChanged(bool changed) {
  // Not through wChanged: an unchanged mark from here is no save.
  win_.pChanged = changed;
  win_.SetWindowModified(win_, changed);
}

// ---- snapshots ----

bool ListWinUndo::KeepFolder() {
  if (pUndoTempFolder.Exists()) return false;
  bool lost = false;
  if (pUndoTempFolder.Vanished()) {
    const std::string gone = pUndoTempFolder.Item().AbsolutePath() + "/";
    auto inGone = [&gone](const std::string& record) {
      for (int n : SnapshotFields(UndoLog::CodeOf(record)))
        if (UndoLog::Field(record, n).compare(0, gone.size(), gone) == 0) return true;
      return false;
    };
    lost = log.ForgetLost(inGone);
    if (lost) fw::MsgBox(kUndoFolderLost);
  }
  // A new folder of its own, never the old name, which anyone may have taken since.
  // Quietly: a folder that cannot be made shows as the snapshot that cannot be.
  pUndoTempFolder.Create(false);
  return lost;
}

fw::FolderItem ListWinUndo::NewSnapshot() {
  KeepFolder();
  std::string failure;
  fw::FolderItem file = pUndoTempFolder.NewSnapshot(&failure);
  if (!file.IsValid()) Tell(failure);
  return file;
}

void ListWinUndo::Tell(const std::string& message) {
  if (!holding_) {
    fw::MsgBox(message);
  } else if (held_.empty()) {
    held_ = message;  // the first failure is the one that stopped the operation
  }
}

void ListWinUndo::TellHeld() {
  holding_ = false;
  if (held_.empty()) return;
  const std::string message = std::move(held_);
  held_.clear();
  fw::MsgBox(message);
}

void ListWinUndo::RemoveSnapshots(const std::string& record) const {
  const std::vector<int> fields = SnapshotFields(UndoLog::CodeOf(record));
  if (fields.empty() || !pUndoTempFolder.Item().IsValid()) return;
  const std::string folder = pUndoTempFolder.Item().AbsolutePath() + "/";
  for (int n : fields) {
    const std::string path = UndoLog::Field(record, n);
    if (path.compare(0, folder.size(), folder) != 0) continue;
    const std::string name = path.substr(folder.size());
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) continue;
    fw::FolderItem(path).Delete();
  }
}

std::vector<int> ListWinUndo::SnapshotFields(int32_t code) {
  switch (code) {
    case kUndoCellText:
    case kUndoDelAllRows:
    case kUndoDelAll:
    case kUndoClearAll:
    case kUndoBlockCut:
    case kUndoBlockClear:
      return {2};
    case kUndoBlockPaste:
      return {2, 3};  // the block before, the block after
    default:
      return {};
  }
}

bool ListWinUndo::HasItsSnapshots(int32_t code, const std::string& payload) {
  // Records without snapshots can be large (a removed column's values): not copied.
  const std::vector<int> fields = SnapshotFields(code);
  if (fields.empty()) return true;
  const std::string record = UndoLog::MakeRecord(code, payload);
  for (int n : fields)
    if (UndoLog::Field(record, n).empty()) return false;
  return true;
}

// ---- the window's side ----

void ListWin::InitUndo() {
  if (!undo) undo = std::make_unique<ListWinUndo>(*this);
  // Without a folder the window still opens; only the snapshots are lost.
  undo->pUndoTempFolder.Create();
  yyAddUndo(kUndoStart, UndoStart{}.Payload());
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
  if (!undo || undo->log.pUndoOpEnable) return;
  // A record that could not be replayed would stop every Undo before it. Operations
  // whose snapshots fail are refused before they get here; typing stays as it is,
  // unrecorded, after the user was told that its snapshot could not be written.
  if (!ListWinUndo::HasItsSnapshots(code, payload)) {
    undo->log.LoseCleanPoint();
    return;
  }
  undo->log.Add(code, payload);
}

void ListWin::ChangedUnrecorded() {
  wChanged(true);
  if (undo && !undo->log.pUndoOpEnable) undo->log.LoseCleanPoint();
}

bool ListWin::EditUndo_Action() {
  if (!undo) return true;
  // After a loss the request goes on only where the log still reaches.
  if (!undo->KeepFolder() || undo->log.pUndoEnblU) undo->log.Undo(*undo);
  return true;
}

bool ListWin::EditRedo_Action() {
  if (!undo) return true;
  if (!undo->KeepFolder() || undo->log.pUndoEnblR) undo->log.Redo(*undo);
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
