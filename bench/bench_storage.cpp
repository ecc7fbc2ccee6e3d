// Saving and opening a large list document: 100,000 rows of 20 columns of short
// Japanese text, about 28 MB on disk.
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchShell.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/FolderItem.h"
#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"

namespace {

const size_t kRows = BenchRows(100000);
constexpr size_t kColumns = 20;

const ListDocument& LargeDocument() {
  static const ListDocument doc = [] {
    const char* words[] = {"東京", "データ", "品名", "かな", "見出し", "住所", "備考"};
    ListDocument d;
    d.prefS[0] = "Osaka";
    for (size_t c = 0; c < kColumns; ++c) d.columns.push_back({100 << 16, "列" + std::to_string(c), 0});
    d.rowHeights.assign(kRows, 18);
    for (size_t r = 0; r < kRows; ++r)
      for (size_t c = 0; c < kColumns; ++c)
        d.AppendCell(words[(r + c) % 7] + std::to_string(r % 1000));
    return d;
  }();
  return doc;
}

std::string BenchPath() {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvo-bench-large-" + std::to_string(kRows) + ".zlv";
}

// The large document on disk, written by the first benchmark that needs it.
std::string SavedLargeDocument() {
  const std::string path = BenchPath();
  if (!fw::FolderItem(path).Exists())
    fw::AtomicFile::WriteFile(fw::FolderItem(path), ListDocumentBytes(LargeDocument()));
  return path;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_SaveLargeDocument(benchmark::State& state) {
  const ListDocument& doc = LargeDocument();
  const fw::FolderItem file(BenchPath());
  for (auto _ : state) {
    if (!SaveListDocument(file, doc)) state.SkipWithError("save failed");
  }
  state.counters["MB"] = static_cast<double>(file.Length()) / (1 << 20);
}
BENCHMARK(BM_SaveLargeDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// Run alone (--benchmark_filter=Open) for a peak that is the opening's own.
void BM_OpenLargeDocument(benchmark::State& state) {
  const std::string path = SavedLargeDocument();
  for (auto _ : state) {
    ListDocumentRead read = LoadListDocument(path);
    if (!read || read.document.RowCount() != kRows) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(read);
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_OpenLargeDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole opening as the window does it: read, fill the grid, apply the columns.
void BM_OpenLargeDocumentIntoWindow(benchmark::State& state) {
  const std::string path = SavedLargeDocument();
  for (auto _ : state) {
    state.PauseTiming();
    auto window = std::make_unique<ListWin>();
    window->pIdxPath = path;
    state.ResumeTiming();
    if (!window->InitApp() || window->ListBox1->ListCount() != static_cast<int>(kRows))
      state.SkipWithError("open failed");
    state.PauseTiming();
    window->Close();
    window.reset();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_OpenLargeDocumentIntoWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving from the window: the grid gathered into a document, then written.
void BM_SaveLargeDocumentFromWindow(benchmark::State& state) {
  const std::string path = SavedLargeDocument();
  auto window = std::make_unique<ListWin>();
  window->pIdxPath = path;
  if (!window->InitApp()) state.SkipWithError("open failed");
  fw::FolderItem copy(path + ".saved");
  for (auto _ : state) {
    if (!window->SaveContent(copy, false)) state.SkipWithError("save failed");
  }
  state.counters["MB"] = static_cast<double>(copy.Length()) / (1 << 20);
  window->Close();
  copy.Delete();
}
BENCHMARK(BM_SaveLargeDocumentFromWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
