// The changed mark, the window's caution dialogs, the refresh timer and closing.
#include "app/App.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/Controls.h"
#include "util/Caution.h"

void ListWin::wChanged(bool changed) {
  pChanged = changed;
  SetWindowModified(*this, changed);
  if (!undo || undo->log.pUndoOpEnable) return;
  // A change while the log still stands at the saved state added no record of its own
  // (operations record before they change the document): no undo can take it back.
  if (changed && undo->log.IsClean(undo->TextIndex(), undo->TextLimit())) undo->log.LoseCleanPoint();
  // Only a save marks the document unchanged this way: this is its saved state now.
  if (!changed) {
    if (focus_.CellGefFocus() && history_.HasSteps())
      undo->log.LoseCleanPoint();  // typing not recorded yet has no place in the log
    else
      undo->log.SetCleanPoint();
  }
}

void ListWin::SetWindowModified(fw::Window& window, bool changed) { window.SetModified(changed); }

void ListWin::SetDone() {
  ListBox1->DrawList();
  ShowDocumentSize(static_cast<int>(ListBox1->ColumnWidth.size()), ListBox1->ListCount());
  wChanged(true);
  ListBox1Refresh(-1, -1, 0, 0);
}

void ListWin::SetChanged(bool changed) {
  if (!changed) return;
  ListBox1->DrawList();
  ListBox1Refresh(-1, -1, 0, 0);
  head->DrawCanvas();
  wChanged(true);
}

void ListWin::pCautionDlg1(fw::Window* parent, const std::string& message,
                           const std::string& explanation) {
  // While our own sheet has the focus the info bar still paints as active.
  const bool own = parent == this;
  if (own) pActiveSheet = true;
  gCautionDlg1(parent, message, explanation);
  if (own) pActiveSheet = false;
}

int32_t ListWin::pCautionDlg(fw::Window* parent, int32_t buttons, const std::string& action,
                             const std::string& cancel, const std::string& alternate,
                             const std::string& message, const std::string& explanation) {
  const bool own = parent == this;
  if (own) pActiveSheet = true;
  const int32_t answer =
      gCautionDlg(parent, buttons, action, cancel, alternate, message, explanation);
  if (own) pActiveSheet = false;
  return answer;
}

void ListWin::Timer1_Action() {
  Canvas1->Refresh();
  head->Refresh();
  ListBox1->Refresh();
}

bool ListWin::CloseWin() {
  // The title bar's mark is what the user sees; wChanged keeps pChanged equal to it,
  // and the log's return to the start clears the mark alone.
  if (Modified()) {
    const int32_t answer =
        pCautionDlg(this, 3, "保存する", "キャンセル", "保存しない",
                    "「" + Title() + "」は内容が変更されています。保存しますか？",
                    "保存しないと、変更内容は失われます。");
    if (answer == 1) return true;
    if (answer == 2) {
      // A save that was cancelled or failed keeps the window and its changes, so
      // nothing is lost without the user choosing 保存しない.
      if (!SaveDoc(false)) return true;
      SaveFileRscs(true);
    } else {
      SaveFileRscs(false);
    }
  } else if (pDoc.Exists()) {
    SaveFileRscs(false);
  }
  RemoveTempFolder();
  App().MenuDelDoc(pNo);
  return false;
}

void ListWin::Event_Close() {
  // The object outlives the close (the Window menu's slots refer to it), so what it
  // held of the document goes now: the rows with their heights, the operation log and
  // its snapshots.
  ListBox1->DeleteAllRows();
  ListBox1->myRowHeight = std::vector<int>();
  RemoveTempFolder();
  ReleaseUndoLog();
  history_.Release();
}

bool ListWin::Event_CancelClose(bool appQuitting) {
  (void)appQuitting;
  return CloseWin();
}
