#include "app/App.h"
void App::ShowToolbarCustomDlg() {}
