// Makes the Qt application and hands control to the program's application object.
#include <QApplication>

#include "app/Startup.h"
#include "platform/Translations.h"

int main(int argc, char** argv) {
  QApplication qtApp(argc, argv);
  fw::InstallJapaneseTranslations();
  return RunApplication(argc, argv);
}
