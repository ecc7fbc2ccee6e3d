#include "BenchShell.h"

#include <memory>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "util/Globals.h"

class App& BenchShell() {
  static std::unique_ptr<class App> app = [] {
    InitVal();
    auto a = std::make_unique<class App>();
    a->SetMenuBar(BuildMenuBar1());
    return a;
  }();
  return *app;
}
