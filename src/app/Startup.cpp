#include "app/Startup.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Menu.h"

int RunApplication(int argc, char** argv) {
  fw::Application app;
  auto bar = std::make_shared<fw::MenuBar>();
  auto* file = bar->Root().Append(std::make_unique<fw::MenuItem>("FileMenu", "ファイル"));
  auto* quit = file->Append(std::make_unique<fw::MenuItem>("FileQuit", "終了"));
  quit->Shortcut = "Ctrl+Q";
  quit->MenuRole = fw::MenuItem::Role::Quit;
  app.SetMenuBar(bar);
  std::vector<std::string> documents(argv + 1, argv + argc);
  return app.Run(documents);
}
