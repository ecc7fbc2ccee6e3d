// Stands in for the window methods that other areas define, until they arrive: the
// settings dialogs and the toolbar. Each does nothing, which is what the
// window did before those areas existed; an area that lands removes its lines here.
#include "document/ListWin.h"

// The settings dialogs.
void ListWin::ShowColPrefDlg() {}
void ListWin::ShowAutoInsDlg() {}

// The toolbar. Until the window has one, whether it shows is the window's own flag, so
// that the View item and the zoom follow what the user last chose.
void ListWin::EnableToolbarItems() {}
void ListWin::InitToolbarStat() {}
bool ListWin::ToolbarShown() { return pToolBarAppear; }
void ListWin::SetToolbarShown(bool shown) { pToolBarAppear = shown; }
