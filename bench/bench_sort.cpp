// Working out the order of a row sort on 100,000 rows: one permutation, found once,
// whatever the number of comparisons; then the same sorts, and inserting a row, chosen
// in a document window of 100,000 rows by 20 columns, redraw included.
#include <benchmark/benchmark.h>


#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchShell.h"
#include "app/App.h"
#include "app/MenuBar1.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "controls/TextInputDlg.h"
#include "document/ListWin.h"
#include "platform/Modal.h"
#include "platform/WindowModal.h"
#include "document/SortOrder.h"
#include "util/Globals.h"

namespace {

const int kRows = BenchRows(100000);

std::vector<std::string> Cells(bool numeric) {
  std::mt19937 rng(7);
  std::vector<std::string> cells(kRows);
  for (std::string& c : cells) {
    unsigned v = rng();
    c = numeric ? std::to_string(v % 1000000) + "." + std::to_string(v % 100)
                : "名前" + std::to_string(v % 50000) + (v & 1 ? "abc" : "ABD");
  }
  return cells;
}

void BM_NumericRowOrder(benchmark::State& state) {
  std::vector<std::string> cells = Cells(true);
  for (auto _ : state) {
    std::vector<double> keys(kRows);
    for (int r = 0; r < kRows; ++r) keys[r] = NumericSortKey(cells[r]);
    benchmark::DoNotOptimize(NumericRowOrder(keys, true));
  }
}
BENCHMARK(BM_NumericRowOrder)->Unit(benchmark::kMillisecond);

void BM_TextRowOrder(benchmark::State& state) {
  std::vector<std::string> cells = Cells(false);
  std::vector<std::string_view> views(cells.begin(), cells.end());
  for (auto _ : state) benchmark::DoNotOptimize(TextRowOrder(views, false));
}
BENCHMARK(BM_TextRowOrder)->Unit(benchmark::kMillisecond);

// 100,000 rows by 20 columns: column 0 numbers, column 1 Japanese texts, the rest short
// texts; column `sortBy` selected.
std::shared_ptr<ListWin> MakeWindow(int sortBy) {
  BenchShell();
  auto w = std::make_shared<ListWin>();
  w->InitApp();
  ListBoxEx& grid = *w->ListBox1;
  const std::string t = gUsep2;
  for (int c = 0; c < 20; ++c) {
    const std::string settings = "80" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
                                 "false" + t + "false" + t + "false" + t + "0" + t + "列" + std::to_string(c);
    if (c == 0) grid.AddColumn0(settings, "");
    else grid.AddColumn(settings, "");
  }
  grid.AddRows(kRows);
  grid.myRowHeight.assign(kRows, grid.DefaultRowHeight());
  std::vector<std::string> numbers = Cells(true), names = Cells(false);
  for (int r = 0; r < kRows; ++r) {
    grid.SetCell(r, 0, numbers[r]);
    grid.SetCell(r, 1, names[r]);
    for (int c = 2; c < 20; ++c) grid.SetCell(r, c, std::to_string((r * 31 + c) % 997));
  }
  w->head->Column = true;
  w->SetDone();
  grid.myHeadingIndex = sortBy;
  return w;
}

// Each run sorts the other way round, so every run moves rows.
void BM_WindowSort(benchmark::State& state) {
  const bool text = state.range(0) == 1;
  std::shared_ptr<ListWin> w = MakeWindow(text ? 1 : 0);
  bool ascending = true;
  for (auto _ : state) {
    w->ListBox1->myHeadingIndex = text ? 1 : 0;
    BenchShell().ChooseMenuItem(text ? (ascending ? "OpSortA" : "OpSortD") : (ascending ? "OpSortAn" : "OpSortDn"));
    ascending = !ascending;
  }
  w->Close();
}
BENCHMARK(BM_WindowSort)->Arg(0)->Arg(1)->ArgNames({"text"})->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowInsertRow(benchmark::State& state) {
  std::shared_ptr<ListWin> w = MakeWindow(0);
  auto change = std::exchange(w->ListBox1->Change, nullptr);  // keeps the row selected
  for (auto _ : state) {
    w->ListBox1->SetListIndex(kRows / 2);
    BenchShell().ChooseMenuItem("TableInsRow");
  }
  w->ListBox1->Change = change;
  w->Close();
}
BENCHMARK(BM_WindowInsertRow)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The count dialog answered with 9999, as a user types it.
void BM_WindowGenerateRows(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<ListWin> w = MakeWindow(0);
    fw::Modal::SetAnswerer([](fw::ModalDialog& d) {
      auto& dlg = static_cast<class TextInputDlg&>(static_cast<fw::WindowModal&>(d).window);
      dlg.EditField1.SetText("9999");
      dlg.PushButton2_Action();
      d.answered = true;
    });
    state.ResumeTiming();
    BenchShell().ChooseMenuItem("TableGenRow");
    state.PauseTiming();
    fw::Modal::SetAnswerer(nullptr);
    w->Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowGenerateRows)->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Removing a column and deleting all rows (with the snapshot it writes first).
void BM_WindowRemoveColumnOrAllRows(benchmark::State& state) {
  const char* item = state.range(0) == 0 ? "TableDelCol" : "TableDelAllRow";
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<ListWin> w = MakeWindow(5);
    state.ResumeTiming();
    BenchShell().ChooseMenuItem(item);
    state.PauseTiming();
    w->Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowRemoveColumnOrAllRows)->Arg(0)->Arg(1)->ArgNames({"allRows"})->Iterations(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
