// Printing large documents to PDF with grid lines on, in both print modes: 10,000 rows
// by 10 columns, and 1,000 rows by 64 columns of 200 points (25 strips a page) in
// layout mode. Peak memory is reported with each run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchShell.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Modal.h"
#include "platform/Printing.h"
#include "util/Globals.h"

namespace {

// Ten entries, so every index taken modulo 10 below stays in range; the seventh entry is empty and
// gives empty cells wherever it is picked.
const char* const kWords[] = {"東京都千代田区", "おおさか", "名古屋", "さっぽろ市中央区北一条西", "福岡",
                              "ヨコハマ", "", "神戸市", "京都府京都市左京区", "なは"};

// Cell text by column kind: words of varied length, numbers, dates, empty cells.
std::string CellFor(int r, int c) {
  // The column kind comes from c % 5. For example, c = 7 is kind 2, a date, and r = 13 gives
  // "2026/" + (13 % 12 + 1) + "/" + ((39 + 7) % 28 + 1), which is "2026/2/19".
  switch (c % 5) {
    case 0: return kWords[(r * 7 + c) % 10];
    case 1: return std::to_string((r * 7919 + c * 31) % 100000);
    case 2: return "2026/" + std::to_string(r % 12 + 1) + "/" + std::to_string((r * 3 + c) % 28 + 1);
    // Every fourth row is empty in kind-3 columns. The other rows join two words with ・.
    case 3: return r % 4 == 0 ? "" : std::string(kWords[(r + c) % 10]) + "・" + kWords[(r * 3 + 1) % 10];
    default: return std::to_string(r % 1000) + "." + std::to_string(r % 100);
  }
}

// Columns are added before CalcColWidth and before the rows. The first column goes through
// AddColumn0 and the rest through AddColumn, each with the same `width` in its leading setting.
std::shared_ptr<ListWin> MakeWindow(int rows, int columns, int width) {
  BenchShell();
  auto w = std::make_shared<ListWin>();
  w->InitApp();
  ListBoxEx& grid = *w->ListBox1;
  const std::string t = gUsep2;
  for (int c = 0; c < columns; ++c) {
    const std::string settings = std::to_string(width) + t + std::to_string(c % 4) + t + "2" + t + "false" + t +
                                 "0" + t + "0" + t + "0" + t + (c % 7 == 0 ? "true" : "false") + t + "false" +
                                 t + "false" + t + "0" + t + "列" + std::to_string(c);
    if (c == 0) grid.AddColumn0(settings, "");
    else grid.AddColumn(settings, "");
  }
  grid.CalcColWidth();
  grid.AddRows(rows);
  // One height per row, sized to the count just added, so every row has an entry.
  grid.myRowHeight.assign(rows, grid.DefaultRowHeight());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid.SetCell(r, c, CellFor(r, c));
  w->head->Column = true;
  w->SetDone();
  return w;
}

// The window is built before the timed loop, so only PrintFile is measured.
void PrintToPdf(benchmark::State& state, int rows, int columns, int width, int mode) {
  auto w = MakeWindow(rows, columns, width);
  // mkdtemp fills the XXXXXX in place, so `folder` then holds the real path. If it fails, the run
  // is skipped before printing.
  char folder[] = "/tmp/zelvo-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string pdf = std::string(folder) + "/out.pdf";
  // Every modal is marked answered, and a print dialog is sent to `pdf`. The lambda holds `pdf` by
  // reference, which is why the answerer is cleared before the function returns.
  fw::Modal::SetAnswerer([&](fw::ModalDialog& d) {
    if (auto* p = dynamic_cast<fw::PrintDialog*>(&d)) p->ChoosePdf(pdf);
    d.answered = true;
  });
  gPgSet.clear();
  // `mode` goes into gPref[29]; the other values are fixed so that each benchmark prints with the
  // same settings.
  gPref[27] = 111, gPref[28] = 1, gPref[29] = mode, gPref[30] = 0;
  for (auto _ : state) w->PrintFile();
  fw::Modal::SetAnswerer(nullptr);
  // Only the file of the last iteration is measured. If it is missing, the size stays 0.
  FILE* f = std::fopen(pdf.c_str(), "rb");
  long size = 0;
  if (f) {
    std::fseek(f, 0, SEEK_END);
    size = std::ftell(f);
    std::fclose(f);
  }
  std::remove(pdf.c_str());
  rmdir(folder);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["pdf_MB"] = size / 1e6;
  // ru_maxrss is the process's highest resident size so far, in kilobytes, so it can include
  // earlier benchmarks in the same run. pdf_MB, by contrast, uses decimal megabytes.
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void BM_PrintQuality10000x10(benchmark::State& state) { PrintToPdf(state, BenchRows(10000), 10, 100, 1); }
void BM_PrintLayout10000x10(benchmark::State& state) { PrintToPdf(state, BenchRows(10000), 10, 100, 0); }
void BM_PrintLayout1000x64Wide(benchmark::State& state) { PrintToPdf(state, BenchRows(1000), 64, 200, 0); }
BENCHMARK(BM_PrintQuality10000x10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PrintLayout10000x10)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_PrintLayout1000x64Wide)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
