// The toolbar item table and its order as start-up and quit call them; the table, the
// file "toolbaritem" and the customisation dialog are still to come.
#include "app/App.h"

void App::InitToolbarItem() { pToolbarItem.clear(); }

void App::InitToolbarOrder() { pToolbarOrder.assign(10, 0); }

void App::OpenToolbarItem() {}

void App::SaveToolbarItem() {}

void App::ShowToolbarCustomDlg() {}
