// Page setup belongs to the application: it can be run with or without a document,
// and what the user confirmed holds for every print until the program quits.
#include "app/App.h"
#include "platform/Printing.h"
#include "util/Globals.h"

void App::SetupPrinter() {
  fw::PrinterSetup setup;
  if (!gPgSet.empty()) setup.SetSetupString(gPgSet);
  if (setup.PageSetupDialog(nullptr)) gPgSet = setup.SetupString();
}
