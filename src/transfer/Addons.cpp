// Text import as the menus call it; the import dialog is still to come.
#include "app/App.h"

void App::ShowImportDlg() {}
