// Text export of a generated 1,000,000-row document from its window's grid to a committed
// file, in UTF-8, Shift-JIS and UTF-16, normal, transposed and in one line. Reports the
// output's rate and how far the process's memory grew while writing.
//
// Run alone: --benchmark_filter=BM_Export. The document file is generated once into $TMPDIR.
#include <malloc.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchShell.h"
#include "GeneratedDocument.h"
#include "document/ListWin.h"
#include "platform/FolderItem.h"
#include "transfer/ExportWriter.h"
#include "transfer/GridExportSource.h"

namespace {

const size_t kRows = BenchRows(1000000), kColumns = 10;

ListWin& Document() {
  static ListWin* window = Kept([] {
    const std::string path = BenchFilePath("zelvo-bench-export-" + std::to_string(kRows) + "x10.zlv");
    if (!fw::FolderItem(path).Exists()) WriteGeneratedDocument(path, kRows, kColumns);
    BenchShell();
    auto w = std::make_shared<ListWin>();
    w->pIdxPath = path;
    if (!w->InitApp()) w.reset();
    return w;
  }());
  return *window;
}

// Args: encoding (0 UTF-8, 1 Shift-JIS, 2 UTF-16), layout (0 normal, 1 transposed, 2 one line).
void BM_Export(benchmark::State& state) {
  static const char* const kEncodings[] = {"UTF-8", "Shift-JIS", "UTF-16"};
  ListWin& w = Document();
  if (w.ListBox1->ListCount() != static_cast<int>(kRows)) {
    state.SkipWithError("the document did not open");
    return;
  }
  TextExportOptions options;
  options.encoding = kEncodings[state.range(0)];
  options.transpose = state.range(1) == 1;
  options.oneLine = options.trailingComma = state.range(1) == 2;
  fw::FolderItem out(BenchFilePath("zelvo-bench-export.txt"));
  const GridExportSource grid(w);
  malloc_trim(0);
  ResetPeakMemory();
  const double before = StatusMegabytes("VmRSS");
  for (auto _ : state)
    if (!WriteTextExport(grid, options, out).file) state.SkipWithError("export failed");
  const double grown = StatusMegabytes("VmHWM") - before;
  const double bytes = static_cast<double>(out.Length());
  state.counters["output_MB"] = bytes / (1 << 20);
  state.counters["MB_per_s"] = benchmark::Counter(bytes / (1 << 20), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["memory_grown_MB"] = grown;
  out.Delete();
}
BENCHMARK(BM_Export)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
