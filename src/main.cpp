// Makes the Qt application and hands control to the program's application object.
#include <QApplication>

#include "app/Startup.h"
#include "platform/Launch.h"
#include "platform/Translations.h"

int main(int argc, char** argv) {
  fw::Launch::TakeStartupId();
  QApplication qtApp(argc, argv);
  // A box with no title of its own is titled with the program's name as users know it,
  // not the executable's.
  QApplication::setApplicationName("Zelvo");
  fw::InstallJapaneseTranslations();
  fw::Launch::OwnStartupIdToFirstWindow();
  const int code = RunApplication(argc, argv);
  fw::Launch::EndStartupsLeft();
  return code;
}
