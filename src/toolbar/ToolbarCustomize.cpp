// Running the customisation dialog and applying what it returns.
#include "app/App.h"
#include "app/MenuBar1.h"
#include "document/ListWin.h"
#include "toolbar/ToolIbarCustomDlg.h"
#include "util/Globals.h"

void App::ShowToolbarCustomDlg() {
  class ToolIbarCustomDlg& dlg = ToolIbarCustomDlg();
  dlg.ShowModal();
  if (dlg.pReturn) {
    pToolbarOrder = dlg.pToolbarOrder;
    gPref[24] = dlg.DisplayModeChosen();
    // For each visible document window entry whose gMenuStat row has 1 in its second field, the
    // window at gIwinS[gMenuStat[i][0]] rebuilds its toolbar with the new order and mode.
    // Out-of-range indexes are skipped.
    for (int32_t i = 0; i < pWcnt; ++i) {
      fw::MenuItem* item = WinDoc(i);
      if (!item || !item->Visible || i >= static_cast<int32_t>(gMenuStat.size()) || gMenuStat[i][1] != 1) continue;
      const int32_t index = gMenuStat[i][0];
      if (index < 0 || index >= static_cast<int32_t>(gIwinS.size()) || !gIwinS[index]) continue;
      gIwinS[index]->RefreshToolbar();
    }
  }
  dlg.Close();
}
