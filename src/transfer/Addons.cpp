// Add-ons as the menus call them; discovery and running add-ons are still to come.
// Without add-ons the Add-on menu keeps "＜なし＞".
#include "app/App.h"

void App::InitPlugins() { pAcnt = 0; }

void App::Plugins(int32_t index) { (void)index; }

void App::ShowAddonInfo() {}
