// Benchmark entry point: an offscreen Qt application, as the tests have, so that the
// benchmarks of windows and grids measure the same drawing code.
#include <QApplication>
#include <QFont>

#include <cstdlib>

#include <benchmark/benchmark.h>

#include "BenchShell.h"
#include "app/Startup.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QApplication::setFont(QFont("IPAGothic", 12));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The windows the benchmarks made go while the Qt application still runs.
  ReleaseWindows();
  ReleaseKept();
  return 0;
}
