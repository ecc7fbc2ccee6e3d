// The document window's find items: both hand over to the one find window.
#include "app/FindWin.h"
#include "document/ListWin.h"

bool ListWin::OpFind_Action() {
  FindWin().Show();
  return false;
}

// The find window stays where it is: the step runs on this window, and a hit leaves
// this window in front with the cell open for editing.
bool ListWin::OpFindNext_Action() {
  FindWin().DoFindNext();
  return false;
}
