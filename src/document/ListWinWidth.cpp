// Giving every column one width ("列幅をリセット...") and putting recorded widths back
// for the undo of a reset or of a border drag.
#include <optional>
#include <string>
#include <vector>

#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "document/WidthReset.h"
#include "platform/Strings.h"
#include "settings/ListWinColW.h"
#include "util/Globals.h"

// The dialog opens with the selected column's width, or 100 when no column is selected, and
// pActiveSheet stays true only while it is modal. A cancelled dialog changes nothing.
void ListWin::ResetColWidth() {
  pActiveSheet = true;
  ListWinColW& dlg = TheListWinColW();
  int32_t c = SelectedColumn();
  dlg.EditField1.SetText(c < 0 ? std::string("100") : fw::Str(ListBox1->ColumnWidth[c]));
  dlg.EditField1.SelectAll();
  dlg.ShowModalWithin(*this);
  bool confirmed = dlg.pReturn;
  std::string text = dlg.EditField1.Text();
  dlg.Close();
  pActiveSheet = false;
  if (!confirmed) return;
  // A typed width that ParseResetWidth refuses gets a caution and changes nothing, so only an
  // accepted text reaches ResetColWidth2 and its undo record.
  if (!ParseResetWidth(text)) {
    pCautionDlg1(this, kResetWidthRefused, "");
    return;
  }
  ResetColWidth2(text);
}

// Only as many widths are copied as both the list and the grid hold. The grid then takes the whole
// list, recalculates its widths and resets its scroll, and the header is redrawn to match.
void ListWin::ApplyColumnWidths(const std::vector<int32_t>& widths) {
  for (size_t i = 0; i < widths.size() && i < ListBox1->ColumnWidth.size(); ++i)
    ListBox1->ColumnWidth[i] = widths[i];
  ListBox1->SetColumnWidths(JoinWidths(widths, ","));
  ListBox1->CalcColWidth();
  ListBox1->ResetScroll();
  head->DrawCanvas();
  SetDone();
}

std::vector<int32_t> ListWin::CurrentColumnWidths() const {
  int32_t n = DocColumnCount();
  std::vector<int32_t> widths;
  for (int32_t i = 0; i < n && i < static_cast<int32_t>(ListBox1->ColumnWidth.size()); ++i)
    widths.push_back(ListBox1->ColumnWidth[i]);
  return widths;
}

void ListWin::ResetColWidth2(const std::string& width) {
  // Redo passes the recorded text back; it was checked when it was typed.
  std::optional<int32_t> w = ParseResetWidth(width);
  if (!w) return;
  std::vector<int32_t> old = CurrentColumnWidths();
  // The record keeps the typed text for redo and every column's old width joined by gUsep2, so
  // undoing puts back each column's own width through ResetColWidth3.
  yyAddUndo(kUndoResetWidths, UndoResetWidths{width, JoinWidths(old, gUsep2)}.Payload());
  ApplyColumnWidths(std::vector<int32_t>(old.size(), *w));
}

// The recorded list is read against the current widths before it is applied.
void ListWin::ResetColWidth3(const std::string& widths) {
  ApplyColumnWidths(WidthsFromList(widths, CurrentColumnWidths()));
}
