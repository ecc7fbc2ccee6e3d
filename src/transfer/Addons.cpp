// Add-ons and text import as the menus call them; discovery, running add-ons and the
// import dialog are still to come. Without add-ons the Add-on menu keeps "＜なし＞".
#include "app/App.h"

void App::InitPlugins() { pAcnt = 0; }

void App::Plugins(int32_t index) { (void)index; }

void App::ShowAddonInfo() {}

void App::ShowImportDlg() {}
