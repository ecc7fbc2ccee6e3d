/*
 * Makes the one application object, with its menu bar, on first call, and holds objects benchmarks
 * make once until ReleaseKept drops them, the latest kept first.
 */
#include "BenchShell.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "util/Globals.h"

namespace {
std::vector<std::shared_ptr<void>>& KeptObjects() {
  static std::vector<std::shared_ptr<void>> objects;
  return objects;
}
}  // namespace

class App& BenchShell() {
  static class App* app = Kept([] {
    InitVal();
    auto a = std::make_shared<class App>();
    a->SetMenuBar(BuildMenuBar1());
    return a;
  }());
  return *app;
}

void KeepToTheEnd(std::shared_ptr<void> object) { KeptObjects().push_back(std::move(object)); }

void ReleaseKept() {
  std::vector<std::shared_ptr<void>>& objects = KeptObjects();
  while (!objects.empty()) objects.pop_back();
}

int BenchRows(int full) {
  static const bool quick = std::getenv("ZELVO_BENCH_QUICK") != nullptr;
  // A quick run divides by 1,000 with a floor of 10: 100,000 gives 100, and 5,000 gives 10.
  return quick ? std::max(full / 1000, 10) : full;
}
