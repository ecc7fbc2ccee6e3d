// The about box, the home page and the read-me, as the menus call them; their windows
// are still to come.
#include "app/App.h"

void App::GenAboutPanel() {}

void App::ConnectHP() {}

bool App::HelpReadme_Action() { return true; }
