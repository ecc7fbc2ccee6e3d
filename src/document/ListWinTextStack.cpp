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
#include "platform/KeyCodes.h"
#include "platform/ListBox.h"
#include "platform/Strings.h"
#include "platform/TextStream.h"
#include "storage/StoredNumber.h"
#include "util/FieldEscape.h"

void ListWin::yUndoInit() {
  if (undo) undo->log.pUndoTxRecord = -1;
  BeginTextHistory();
}

void ListWin::BeginTextHistory() {
  history_.Begin(ListBox1->EditRow(), ListBox1->EditColumn());
  yUndo();
}

void ListWin::yUndo() {
  std::string text;
  int32_t caret = 0;
  if (fw::CellEditor* editor = ListBox1->ActiveCell()) {
    text = editor->Text();
    caret = editor->SelStart();
  }
  history_.Record(text, caret);
  SetCellPropClear();
}

void ListWin::yUndoAppend() { history_.Append(); }

// The file: the last slot L, the texts of slots 0 to L (line breaks escaped, so each
// is one line), their carets, then the row and column of the cell.
std::string ListWin::yyTextSave(int32_t row, int32_t column) {
  if (!undo) return "";
  fw::FolderItem file = NewUndoSnapshot();
  if (!file.IsValid()) return "";
  SnapshotWriter out(file);
  const TextHistory::Snapshot kept = history_.ToSnapshot(row, column);
  out.WriteLine(fw::Str(static_cast<int32_t>(kept.texts.size()) - 1));
  for (const std::string& text : kept.texts) out.WriteLine(EscapeLineValue(text));
  for (int32_t caret : kept.carets) out.WriteLine(fw::Str(caret));
  out.WriteLine(fw::Str(kept.row));
  out.WriteLine(fw::Str(kept.column));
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
  // Every line was written with its end, so a file cut short lacks lines or ends inside
  // one; either way it is not the history that was saved, and the cell keeps its own.
  const std::string bytes = in->ReadAll();
  fw::TextInputStream lines(bytes);
  bool whole = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
  auto next = [&]() {
    if (lines.EndOfFile()) whole = false;
    return whole ? lines.ReadLine() : std::string();
  };
  // Slots are made as their lines are read, so a damaged count asks for no more than
  // the file holds. A history holds at least one state, and nothing follows its cell.
  const int64_t last = StoredInt32(next());
  if (last < 0) whole = false;
  TextHistory::Snapshot loaded;
  for (int64_t i = 0; whole && i <= last; ++i) loaded.texts.push_back(UnescapeValue(next()));
  for (int64_t i = 0; whole && i <= last; ++i) loaded.carets.push_back(StoredInt32(next()));
  const std::string row = next(), column = next();
  if (!lines.EndOfFile()) whole = false;
  if (!whole) {
    fw::MsgBox(kTempStreamOpenFailed);
    return false;
  }
  loaded.row = row.empty() ? -1 : StoredInt32(row);
  loaded.column = column.empty() ? -1 : StoredInt32(column);
  history_.FromSnapshot(std::move(loaded));
  return true;
}

fw::CellEditor* ListWin::TextStackEditor() {
  auto open = [this]() -> fw::CellEditor* {
    fw::CellEditor* editor = ListBox1->ActiveCell();
    if (!editor) return nullptr;
    if (!history_.BelongsTo(ListBox1->EditRow(), ListBox1->EditColumn())) return nullptr;
    return editor;
  };
  fw::CellEditor* editor = open();
  // A replay opens the history's own cell rather than write into another one.
  if (!editor && UndoReplaying() && history_.HasCell() && history_.Row() < ListBox1->ListCount() &&
      history_.Column() >= 0 && history_.Column() < ListBox1->ColumnCount()) {
    const TextHistory loaded = history_;
    OpenCellForReplay(loaded.Row(), loaded.Column());
    // Opening starts a history of its own; the loaded one is the one to step through.
    history_.TakeStates(loaded);
    editor = open();
  }
  return editor;
}

void ListWin::ShowTextState(fw::CellEditor& editor, int32_t slot, const std::string* undone) {
  const std::string& text = history_.Texts()[slot];
  focus_.SetEditorSync(true);
  editor.SetText(text);
  // A state's caret is where its typing left it, or where the cell was clicked for the
  // first state: after Undo the caret goes where the change taken back was instead, with
  // what it brings back selected, so the next key goes where the undone one did and the
  // editor shows that place. A composition still open commits at the caret and would
  // write over a selection: it gets the caret after what came back.
  if (undone && *undone != text) {
    const TextHistory::Span span = TextHistory::ChangedSpan(text, *undone);
    const bool composing = fw::Keyboard::KeyScript() != 0;
    editor.SetSelStart(composing ? span.start + span.length : span.start);
    editor.SetSelLength(composing ? 0 : span.length);
  } else {
    editor.SetSelStart(history_.Carets()[slot]);
  }
  focus_.SetEditorSync(false);
  // A composition still open has no slot any more: its commit is new typing after the
  // state shown.
  history_.SetEnableJ(false);
  focus_.Editing();
  wChanged(true);
}

void ListWin::yyEditUndoText() {
  fw::CellEditor* editor = TextStackEditor();
  if (!editor) {
    SetUndoMode(0);
    return;
  }
  const std::string undone = editor->Text();
  if (!history_.StepBack()) {
    SetUndoMode(0);
    return;
  }
  ShowTextState(*editor, history_.Index(), &undone);
}

void ListWin::yyEditRedoText() {
  fw::CellEditor* editor = TextStackEditor();
  if (!editor) {
    SetUndoMode(0);
    return;
  }
  if (!history_.StepForward()) {
    SetUndoMode(0);
    return;
  }
  ShowTextState(*editor, history_.Index());
  if (history_.AtLast() && !UndoReplaying()) undo->log.TextRedoReachedEnd();
}

bool ListWin::UndoReplaying() const { return undo && undo->log.pUndoOpEnable; }

void ListWin::SetUndoMode(int32_t mode) {
  if (undo) undo->log.pUndoMode = mode;
}
