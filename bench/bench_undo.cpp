// Undoing and redoing the operations that take a whole document with them, on 100,000
// rows by 20 columns: deleting all rows (its rows come back from a snapshot file),
// removing a column (its values come back from the record) and clearing every cell
// (every value comes back from a snapshot file). Each of undo and redo must stay
// within 300 ms: rows are filled in one pass and the grid redraws once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchShell.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "util/Globals.h"

namespace {

const int kRows = BenchRows(100000);
constexpr int kColumns = 20;
constexpr int kCheckColumn = 7;

const char* const kWords[] = {"東京都千代田区丸の内", "大阪", "名古屋市中区", "ｶﾀｶﾅ", "ひらがなのメモ",
                              "札幌", "福岡県北九州市小倉北区", "横浜", "神戸", "京都府"};

// A deterministic mix of the cells of a real list: addresses and names of varied
// length, kana, whole numbers, amounts, dates and empty cells.
std::string CellText(uint32_t& seed, int column) {
  seed = seed * 1664525u + 1013904223u;
  const uint32_t v = seed >> 8;
  switch ((column + v) % 6) {
    case 0: return kWords[v % 10];
    case 1: return std::to_string(v % 100000);
    case 2: return std::to_string(2000 + v % 27) + "/" + std::to_string(1 + v % 12) + "/" + std::to_string(1 + v % 28);
    case 3: return "";
    case 4: return std::to_string(v % 1000) + "." + std::to_string(v % 100);
    default: return std::string(kWords[v % 10]) + kWords[(v >> 4) % 10];
  }
}

std::shared_ptr<ListWin> MakeDocument() {
  BenchShell();
  auto w = std::make_shared<ListWin>();
  w->InitApp();
  ListBoxEx& grid = *w->ListBox1;
  const std::string t = gUsep2;
  for (int c = 0; c < kColumns; ++c) {
    const std::string settings = "90" + t + std::to_string(c % 3) + t + "0" + t + "false" + t + "0" + t + "0" + t +
                                 "0" + t + "false" + t + "false" + t + "false" + t +
                                 (c == kCheckColumn ? "1" : "0") + t + "項目" + std::to_string(c);
    if (c == 0) grid.AddColumn0(settings, "");
    else grid.AddColumn(settings, "");
  }
  w->head->Column = true;
  grid.AddRows(kRows);
  grid.myRowHeight.assign(kRows, grid.DefaultRowHeight());
  uint32_t seed = 20261213;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      if (c == kCheckColumn) grid.SetCellCheck(r, c, (r * 7) % 3 == 0);
      else grid.SetCell(r, c, CellText(seed, c));
    }
  w->SetDone();
  return w;
}

ListWin& Document() {
  static ListWin* w = Kept(MakeDocument());
  return *w;
}

void DeleteAllRows(ListWin& w) { w.ListDelAllRow(); }
void RemoveColumn(ListWin& w) {
  w.ListBox1->myHeadingIndex = 5;
  w.ListRemoveCol();
}
void ClearAll(ListWin& w) { w.ListClearAll(); }

// The operation once, untimed; then each iteration times one Undo (or one Redo),
// putting the document back between iterations untimed.
template <void (*Operation)(ListWin&)>
void BM_Undo(benchmark::State& state) {
  ListWin& w = Document();
  Operation(w);
  for (auto _ : state) {
    w.EditUndo_Action();
    state.PauseTiming();
    w.EditRedo_Action();
    state.ResumeTiming();
  }
  w.EditUndo_Action();
}

template <void (*Operation)(ListWin&)>
void BM_Redo(benchmark::State& state) {
  ListWin& w = Document();
  Operation(w);
  w.EditUndo_Action();
  for (auto _ : state) {
    w.EditRedo_Action();
    state.PauseTiming();
    w.EditUndo_Action();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_Undo<DeleteAllRows>)->Name("BM_Undo/DeleteAllRows")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Redo<DeleteAllRows>)->Name("BM_Redo/DeleteAllRows")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Undo<RemoveColumn>)->Name("BM_Undo/RemoveColumn")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Redo<RemoveColumn>)->Name("BM_Redo/RemoveColumn")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Undo<ClearAll>)->Name("BM_Undo/ClearAll")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Redo<ClearAll>)->Name("BM_Redo/ClearAll")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
