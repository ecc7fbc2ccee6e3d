// A document window on generated documents of 100,000 and 1,000,000 rows, driven through
// its menu commands as a user would: open, save, numeric and text row sorts, deleting all
// rows, and the first row insert after opening. Opening reports the peak memory it took
// beside the size of the file; the round trip checks every byte of every cell.
//
// Run one size at a time, e.g. --benchmark_filter='/1000000/'. Files are written once to
// $TMPDIR and kept for later runs.
#include <malloc.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "BenchShell.h"
#include "GeneratedDocument.h"
#include "app/App.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/FolderItem.h"

namespace {


std::string GeneratedFile(size_t rows, size_t columns) {
  const std::string path =
      BenchFilePath("zelvo-bench-" + std::to_string(rows) + "x" + std::to_string(columns) + ".zlv");
  if (!fw::FolderItem(path).Exists()) WriteGeneratedDocument(path, rows, columns);
  return path;
}

std::shared_ptr<ListWin> OpenWindow(const std::string& path) {
  BenchShell();
  auto w = std::make_shared<ListWin>();
  w->pIdxPath = path;
  if (!w->InitApp()) return nullptr;
  return w;
}

void CloseWindow(std::shared_ptr<ListWin>& w) {
  if (w) w->Close();
  w.reset();
  malloc_trim(0);
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Open(benchmark::State& state) {
  const size_t rows = state.range(0), columns = state.range(1);
  const std::string path = GeneratedFile(rows, columns);
  const double fileMB = static_cast<double>(fw::FolderItem(path).Length()) / (1 << 20);
  double base = 0, peak = 0, after = 0, text = 0, heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    malloc_trim(0);
    base = StatusMegabytes("VmRSS");
    ResetPeakMemory();
    state.ResumeTiming();
    std::shared_ptr<ListWin> w = OpenWindow(path);
    state.PauseTiming();
    if (!w || w->ListBox1->ListCount() != static_cast<int>(rows)) state.SkipWithError("open failed");
    peak = StatusMegabytes("VmHWM");
    after = StatusMegabytes("VmRSS");
    heap = static_cast<double>(mallinfo2().uordblks) / (1 << 20);
    size_t bytes = 0;
    for (int r = 0; r < w->ListBox1->ListCount(); ++r)
      for (int c = 0; c < w->ListBox1->ColumnCount(); ++c) bytes += w->ListBox1->CellView(r, c).size();
    text = static_cast<double>(bytes) / (1 << 20);
    CloseWindow(w);
    state.ResumeTiming();
  }
  state.counters["file_MB"] = fileMB;
  state.counters["base_MB"] = base;
  state.counters["peak_MB"] = peak;
  state.counters["after_MB"] = after;
  state.counters["heap_MB"] = heap;
  state.counters["text_MB"] = text;
  // The aim: peak <= 1.5 x the file + the base the process had before.
  state.counters["peak_over_file"] = (peak - base) / fileMB;
  state.counters["after_over_file"] = (after - base) / fileMB;
}

void BM_Save(benchmark::State& state) {
  const size_t rows = state.range(0), columns = state.range(1);
  const std::string copy = BenchFilePath("zelvo-bench-save.zlv");
  fw::FolderItem(copy).Delete();
  {
    std::ifstream from(GeneratedFile(rows, columns), std::ios::binary);
    std::ofstream(copy, std::ios::binary) << from.rdbuf();
  }
  std::shared_ptr<ListWin> w = OpenWindow(copy);
  if (!w) state.SkipWithError("open failed");
  for (auto _ : state) {
    w->wChanged(true);
    BenchShell().ChooseMenuItem("FileSave");
  }
  state.counters["file_MB"] = static_cast<double>(fw::FolderItem(copy).Length()) / (1 << 20);
  CloseWindow(w);
  fw::FolderItem(copy).Delete();
}

// Column 3 holds prices (numeric sort), column 5 addresses (text sort). Each run sorts
// the other way round, so every run moves rows.
void BM_Sort(benchmark::State& state) {
  const size_t rows = state.range(0);
  const bool text = state.range(1) == 1;
  std::shared_ptr<ListWin> w = OpenWindow(GeneratedFile(rows, 10));
  if (!w) state.SkipWithError("open failed");
  bool ascending = true;
  for (auto _ : state) {
    w->ListBox1->myHeadingIndex = text ? 5 : 3;
    BenchShell().ChooseMenuItem(text ? (ascending ? "OpSortA" : "OpSortD")
                                     : (ascending ? "OpSortAn" : "OpSortDn"));
    ascending = !ascending;
  }
  CloseWindow(w);
}

void BM_DeleteAllRows(benchmark::State& state) {
  const size_t rows = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<ListWin> w = OpenWindow(GeneratedFile(rows, 10));
    if (!w) {
      state.SkipWithError("open failed");
      break;
    }
    state.ResumeTiming();
    BenchShell().ChooseMenuItem("TableDelAllRow");
    state.PauseTiming();
    if (w->ListBox1->ListCount() != 0) state.SkipWithError("rows left");
    CloseWindow(w);
    state.ResumeTiming();
  }
}

// The first insert right after opening, and then the mean of ten more.
void BM_FirstInsertRow(benchmark::State& state) {
  const size_t rows = state.range(0);
  double later = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<ListWin> w = OpenWindow(GeneratedFile(rows, 10));
    if (!w) {
      state.SkipWithError("open failed");
      break;
    }
    auto change = std::exchange(w->ListBox1->Change, nullptr);  // keeps the row selected
    w->ListBox1->SetListIndex(static_cast<int>(rows / 2));
    state.ResumeTiming();
    BenchShell().ChooseMenuItem("TableInsRow");
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
      w->ListBox1->SetListIndex(static_cast<int>(rows / 3));
      BenchShell().ChooseMenuItem("TableInsRow");
    }
    later = Seconds(start) * 1000 / 10;
    if (w->ListBox1->ListCount() != static_cast<int>(rows + 11)) state.SkipWithError("not inserted");
    w->ListBox1->Change = change;
    CloseWindow(w);
    state.ResumeTiming();
  }
  state.counters["later_ms"] = later;
}

// Every cell as generated, compared byte for byte; the first difference fails the run.
bool SameAsGenerated(ListWin& w, size_t rows, size_t columns, benchmark::State& state) {
  if (w.ListBox1->ListCount() != static_cast<int>(rows)) {
    state.SkipWithError("row count differs");
    return false;
  }
  for (size_t r = 0; r < rows; ++r)
    for (size_t c = 0; c < columns; ++c)
      if (w.ListBox1->CellView(static_cast<int>(r), static_cast<int>(c)) != GeneratedCell(r, c)) {
        state.SkipWithError(("cell " + std::to_string(r) + "," + std::to_string(c) + " differs").c_str());
        return false;
      }
  return true;
}

// Open, check, save under another name, open that, check again.
void BM_RoundTrip(benchmark::State& state) {
  const size_t rows = state.range(0), columns = 10;
  const std::string copy = BenchFilePath("zelvo-bench-roundtrip.zlv");
  for (auto _ : state) {
    std::shared_ptr<ListWin> w = OpenWindow(GeneratedFile(rows, columns));
    if (!w || !SameAsGenerated(*w, rows, columns, state)) break;
    if (!w->SaveContent(fw::FolderItem(copy), false)) {
      state.SkipWithError("save failed");
      break;
    }
    CloseWindow(w);
    w = OpenWindow(copy);
    if (!w || !SameAsGenerated(*w, rows, columns, state)) break;
    CloseWindow(w);
  }
  state.counters["cells"] = static_cast<double>(rows * columns);
  fw::FolderItem(copy).Delete();
}

BENCHMARK(BM_Open)->Args({BenchRows(100000), 10})->Args({BenchRows(100000), 20})->Args({BenchRows(1000000), 10})
    ->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Args({BenchRows(100000), 10})->Args({BenchRows(100000), 20})->Args({BenchRows(1000000), 10})
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sort)->Args({BenchRows(100000), 0})->Args({BenchRows(100000), 1})->Args({BenchRows(1000000), 0})->Args({BenchRows(1000000), 1})
    ->ArgNames({"rows", "text"})->Iterations(2)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeleteAllRows)->Arg(BenchRows(100000))->Arg(BenchRows(1000000))->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstInsertRow)->Arg(BenchRows(100000))->Arg(BenchRows(1000000))->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RoundTrip)->Arg(BenchRows(1000000))->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
