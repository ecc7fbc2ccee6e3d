// Page set-up as the File menu calls it; the dialog is still to come.
#include "app/App.h"

void App::SetupPrinter() {}
