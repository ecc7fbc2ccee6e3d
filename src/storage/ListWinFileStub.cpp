// Stands in for the list-document reader and writer until they arrive: nothing can be
// read or saved yet, and saying so is safer than pretending.
#include "document/ListWin.h"

bool ListWin::LoadFile(std::string& why) {
  why = "このバージョンでは書類を読み込めません。";
  return false;
}

bool ListWin::SaveDoc(bool saveAs) {
  (void)saveAs;
  return false;
}
