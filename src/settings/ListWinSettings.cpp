// The document window's settings commands: each marks the window as showing a sheet,
// lets the settings object run its dialog and marks the document changed when the
// object reports that the run changed it.
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "settings/ListWinExec.h"

namespace {
// The entries of the document settings that the dialog edits.
constexpr int kDocPrefIndices[] = {3, 15, 16, 17, 18, 19, 20, 21, 22, 50};
constexpr const char* kAutoInsNeedsRows = "行がないと、自動挿入はできません。";
}  // namespace

void ListWin::ShowColPrefDlg() {
  // The header's index outlives a removed rightmost column; such a column is gone.
  if (SelectedColumn() < 0) return;
  pActiveSheet = true;
  pLw->ShowRowInfoDlg();
  SetChanged(pLw->pDone);
  pActiveSheet = false;
}

void ListWin::ShowDocPrefDlg() {
  pActiveSheet = true;
  for (int i : kDocPrefIndices) pLw->pPref[i] = pPref[i];
  pLw->pPrefS[0] = pPrefS[0];
  pLw->ShowPrefDlg();
  for (int i : kDocPrefIndices) pPref[i] = pLw->pPref[i];
  pPrefS[0] = pLw->pPrefS[0];
  SetChanged(pLw->pDone);
  pActiveSheet = false;
}

void ListWin::ShowAutoInsDlg() {
  if (SelectedColumn() < 0) return;
  // A dialog offering rows 1 to 0 could only be refused.
  if (ListBox1->ListCount() <= 0) {
    pCautionDlg1(this, kAutoInsNeedsRows, "");
    return;
  }
  const int32_t first = block_.Shown() ? block_.StRow() : 0;
  const int32_t last = block_.Shown() ? block_.EdRow() : ListBox1->ListCount() - 1;
  pActiveSheet = true;
  pLw->ShowRowInsDlg(first, last);
  if (pLw->pDone) ListBox1Refresh(-1, -1, 0, 0);
  pActiveSheet = false;
  SetChanged(pLw->pDone);
}

bool ListWin::OpSetCol_Action() {
  ShowColPrefDlg();
  return true;
}

bool ListWin::OpAutoIns_Action() {
  ShowAutoInsDlg();
  return true;
}

bool ListWin::OpSetDoc_Action() {
  ShowDocPrefDlg();
  return true;
}

bool ListWin::OpCalc_Action() {
  pLw->Calc(block_.Shown(), block_.StRow(), block_.EdRow(), block_.StCol(), block_.EdCol());
  return true;
}
