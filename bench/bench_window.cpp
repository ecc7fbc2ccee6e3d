// Painting the document window's grid with the window's own cell painting (row
// colouring, the highlighted block, column colours) at 100 and at 100,000 rows by 64
// columns: the cost must not grow with the rows, and must stay within the grid's own
// figures for a 1,200 × 800 view.
#include <benchmark/benchmark.h>


#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/MenuBar1.h"
#include "BenchShell.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Picture.h"
#include "util/Globals.h"

namespace {

const char* const kWords[] = {"東京都", "大阪", "名古屋市", "札幌", "福岡県", "横浜", "神戸", "京都府"};

// A document window as the shell makes it, filled with rows × 64 columns of short
// Japanese text, every sixteenth column of checkboxes, coloured rows and a block.
std::shared_ptr<ListWin> MakeWindow(int rows) {
  BenchShell();
  auto w = std::make_shared<ListWin>();
  w->InitApp();
  w->SetSize(1200, 900);
  ListBoxEx& grid = *w->ListBox1;
  grid.SetBounds(-1, 40, 1202, 800);
  const std::string t = gUsep2;
  for (int c = 0; c < 64; ++c) {
    const std::string settings = "80" + t + std::to_string(c % 3) + t + "0" + t + "false" + t +
                                 std::to_string(c * 3 % 200) + t + "0" + t + "0" + t + "false" +
                                 t + "false" + t + "false" + t + (c % 16 == 5 ? "1" : "0") + t +
                                 "列" + std::to_string(c);
    if (c == 0) grid.AddColumn0(settings, "");
    else grid.AddColumn(settings, "");
  }
  grid.AddRows(rows);
  grid.myRowHeight.assign(rows, grid.DefaultRowHeight());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 64; ++c) grid.SetCell(r, c, kWords[(r + c) % 8]);
  w->head->Column = true;
  w->pPref[17] = 1;
  w->pPref[19] = 0xEEF4FF;
  w->SetDone();
  w->SetHighLight(rows / 2, 2, rows / 2 + 20, 6);
  grid.SetScrollPosition(rows / 2);
  return w;
}

void BM_PaintWindowGrid(benchmark::State& state) {
  static ListWin* small = Kept(MakeWindow(100));
  static ListWin* big = Kept(MakeWindow(BenchRows(100000)));
  ListWin& w = state.range(0) == 100 ? *small : *big;
  fw::Picture view(1200, 800);
  for (auto _ : state) w.ListBox1->DrawInto(view);
}
BENCHMARK(BM_PaintWindowGrid)->Arg(100)->Arg(BenchRows(100000))->Unit(benchmark::kMillisecond);

// The info bar and the header repaint with the grid on every refresh.
void BM_PaintInfoBarAndHeader(benchmark::State& state) {
  static ListWin* w = Kept(MakeWindow(BenchRows(100000)));
  fw::Picture bar(1200, 20);
  for (auto _ : state) {
    w->Canvas1_Paint(bar.Graphics());
    w->head->DrawCanvas();
  }
}
BENCHMARK(BM_PaintInfoBarAndHeader)->Unit(benchmark::kMillisecond);

}  // namespace
