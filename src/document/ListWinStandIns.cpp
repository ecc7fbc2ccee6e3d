// Stands in for the window methods that other areas define, until they arrive: the
// header gestures, sorting, the settings
// dialogs and the toolbar. Each does nothing, which is what the window did before
// those areas existed; an area that lands removes its lines here.
#include "document/ListWin.h"

// Header gestures and horizontal scrolling.
bool ListWin::head_MouseDown(int32_t, int32_t) { return false; }
void ListWin::head_MouseUp(int32_t, int32_t) {}
void ListWin::head_MouseDrag(int32_t, int32_t) {}
void ListWin::hscrollbar_ValueChanged() {}
void ListWin::hscrollbar_Open() {}
void ListWin::CanvasHmov_Paint(fw::Graphics&) {}

// Sorting, checking a whole column, the settings dialogs and the toolbar.
bool ListWin::ListBox1_CompareRows(int32_t, int32_t, int32_t, int32_t&) { return false; }
void ListWin::SortA(bool) {}
void ListWin::SortD(bool) {}
void ListWin::CheckAllCell(bool) {}
void ListWin::ShowColPrefDlg() {}
void ListWin::ShowAutoInsDlg() {}
void ListWin::EnableToolbarItems() {}
void ListWin::InitToolbarStat() {}
bool ListWin::ToolbarShown() { return false; }
