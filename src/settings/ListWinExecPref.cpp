// The document settings run of the settings object: the dialog works on the object's
// own copies of the settings; a save applies font, size, borders and header fill to the
// grid and header and records one undo entry.
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/UndoLog.h"
#include "history/UndoRecords.h"
#include "platform/Strings.h"
#include "settings/ListWinExec.h"
#include "settings/ListWinPref.h"
#include "util/Convert.h"
#include "util/FieldEscape.h"
#include "util/Globals.h"

void ListWinExec::ShowPrefDlg() {
  pDone = false;
  ListWinPref& dlg = TheListWinPref();
  dlg.Fill(DocumentLook::FromDocument(pPref, pPrefS));
  dlg.ShowModalWithin(*pListWin);
  if (dlg.pReturn) {
    const std::string before = pListWin->ShowDocPrefDlgUndoXX();
    dlg.Read().ToDocument(pPref, pPrefS);
    ListBoxEx& grid = *ListBoxS;
    grid.FontDefault = pPrefS[0];
    grid.FontSizeDefault = pPref[50];
    int32_t height = 0, offset = 0;
    gGetFontDescent(pPrefS[0], pPref[50], height, offset);
    grid.SetDefaultRowHeight(height);
    grid.vMargin = offset;
    pHead->BgImage = pPref[20];
    grid.CellBorderB = pPref[15];
    grid.CellBorderR = pPref[16];
    pListWin->yyAddUndo(kUndoDocPrefs, UndoDocPrefs{before, ShowPrefDlgU()}.Payload());
    pDone = true;
    grid.DrawList();
  }
  dlg.Close();
}

std::string ListWinExec::ShowPrefDlgU() const {
  std::string text;
  for (size_t i = 0; i < pPref.size(); ++i) {
    if (i > 0) text += gUsep2;
    text += fw::Str(pPref[i]);
  }
  for (const std::string& value : pPrefS) text += gUsep2 + EscapeListValue(value);
  return text;
}
