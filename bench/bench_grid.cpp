// The document grid at 100,000 rows by 64 columns: pushing column attributes, adding a
// row, a border-drag step, painting a 1,200 × 800 view, the column operations, a
// numeric row sort, and the memory of 100,000 × 20 cells of short Japanese text.
#include <benchmark/benchmark.h>


#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

#include "BenchShell.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "platform/Picture.h"
#include "platform/ScrollBar.h"
#include "platform/Strings.h"
#include "platform/Window.h"

namespace {

const std::string kTab = "\t";
const char* const kWords[] = {"東京都", "大阪", "名古屋市", "札幌", "福岡県", "横浜", "神戸", "京都府"};

// A grid in a window, with its header and scroll bar, set up and filled by the constructor and
// painted once at the end.
struct Doc {
  fw::Window window;
  // Members are made in declaration order, so the window exists before the controls that take it.
  ListBoxEx grid{window};
  CanvasHeader head{window};
  fw::ScrollBar bar{window};

  Doc(int rows, int columns, bool numbers = false) {
    grid.SetBounds(0, 40, 1200, 800);
    head.SetBounds(0, 20, 1200, 20);
    bar.SetBounds(0, 840, 1184, 16);
    grid.InitApp();
    grid.RedimArrays(-1, -1);
    grid.FontDefault = "Osaka";
    grid.FontSizeDefault = 12;
    grid.SetDefaultRowHeight(17);
    grid.hScroll = &bar;
    head.mylist = &grid;
    head.Column = true;
    grid.AddRows(rows);
    // One row height per row is kept by hand, as BM_AppendRow does for each row it adds.
    grid.myRowHeight.assign(rows, 17);
    for (int c = 0; c < columns; ++c) {
      // Settings vary by column. Column 5 gets 80, 1, 2, false, 0, 0, 0, true, false, false, 1 and
      // the heading 列5, joined by tabs.
      std::string settings = "80" + kTab + std::to_string(c % 4) + kTab + std::to_string(c % 3) +
                             kTab + "false" + kTab + "0" + kTab + "0" + kTab + "0" + kTab +
                             (c % 2 ? "true" : "false") + kTab + "false" + kTab + "false" + kTab +
                             (c % 16 == 5 ? "1" : "0") + kTab + "列" + std::to_string(c);
      if (c == 0) grid.AddColumn0(settings, "");
      else grid.AddColumn(settings, "");
    }
    std::mt19937 random(7);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        // Column 0 holds numbers under 1,000,000 only for the numeric sort. Other cells cycle
        // through the eight words, so row 3, column 6 gets kWords[1].
        if (numbers && c == 0) grid.SetCell(r, c, std::to_string(random() % 1000000));
        else grid.SetCell(r, c, kWords[(r + c) % 8]);
      }
    grid.DrawList();
  }
};

// Made once and kept, so every benchmark calling it shares one grid and sees what earlier ones
// left.
Doc& Big() {
  static Doc* doc = Kept(std::make_shared<Doc>(BenchRows(100000), 64));
  return *doc;
}

void BM_DrawList(benchmark::State& state) {
  Doc& d = Big();
  for (auto _ : state) d.grid.DrawList();
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMillisecond);

void BM_AppendRow(benchmark::State& state) {
  Doc& d = Big();
  for (auto _ : state) {
    d.grid.AddRow();
    d.grid.myRowHeight.push_back(d.grid.DefaultRowHeight());
    int r = d.grid.LastIndex();
    for (int c = 0; c < d.grid.ColumnCount(); ++c) d.grid.SetCell(r, c, "追加");
  }
  while (d.grid.ListCount() > BenchRows(100000)) d.grid.RemoveRow(d.grid.ListCount() - 1);
  // Trims the heights along with the rows removed above, so later benchmarks see the original
  // size.
  d.grid.myRowHeight.resize(BenchRows(100000));
}
BENCHMARK(BM_AppendRow)->Unit(benchmark::kMillisecond);

void BM_BorderDragStep(benchmark::State& state) {
  Doc& d = Big();
  const int border = d.grid.ColumnWidth[0];  // the right border of the first column
  d.head.Event_MouseMove(border, 5);
  d.head.Event_MouseDown(border, 5);
  if (!d.head.ResizeMode) state.SkipWithError("no border under the pointer");
  int x = border;
  for (auto _ : state) {
    // Alternates between the border and 10 px past it, so each step changes the width without it
    // growing from run to run.
    x = x == border ? border + 10 : border;
    d.head.Event_MouseDrag(x, 5);
  }
}
BENCHMARK(BM_BorderDragStep)->Unit(benchmark::kMillisecond);

// Painting the same 1,200 × 800 view at 100 and at 100,000 rows should cost the same.
void BM_PaintView(benchmark::State& state) {
  static Doc& small = *Kept(std::make_shared<Doc>(100, 64));
  Doc& d = state.range(0) == 100 ? small : Big();
  // Scrolls to the middle of the list, so the big grid paints rows far from the first.
  d.grid.SetScrollPosition(d.grid.ListCount() / 2);
  d.grid.CellBackgroundPaint = [&](fw::Graphics& g, int r, int) {
    if (r % 2 == 0 && r < d.grid.ListCount()) {
      g.ForeColor = {240, 240, 255};
      g.FillRect(0, 0, g.Width(), g.Height());
    }
    return false;
  };
  d.grid.CellTextPaint = [&](fw::Graphics& g, int r, int c, int x, int y) {
    Color color = d.grid.tColors[c];
    g.ForeColor = {color.r, color.g, color.b};
    g.DrawString(d.grid.Cell(r, c), x, y);
    return true;
  };
  fw::Picture view(1200, 800);
  for (auto _ : state) d.grid.DrawInto(view);
  // The hooks capture d by reference, so they are cleared here and later benchmarks paint without
  // them.
  d.grid.CellBackgroundPaint = nullptr;
  d.grid.CellTextPaint = nullptr;
}
BENCHMARK(BM_PaintView)->Arg(100)->Arg(BenchRows(100000))->Unit(benchmark::kMillisecond);

void BM_InsertColumn(benchmark::State& state) {
  Doc& d = Big();
  for (auto _ : state) {
    // Only the insert is timed; the removal that restores 64 columns is not.
    d.grid.InsertColumn(0, "", "");
    state.PauseTiming();
    d.grid.RemoveColumn(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertColumn)->Unit(benchmark::kMillisecond);

void BM_RemoveColumn(benchmark::State& state) {
  Doc& d = Big();
  for (auto _ : state) {
    d.grid.RemoveColumn(0);
    state.PauseTiming();
    d.grid.InsertColumn(0, "", "");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RemoveColumn)->Unit(benchmark::kMillisecond);

void BM_MoveColumn(benchmark::State& state) {
  Doc& d = Big();
  bool forth = true;
  for (auto _ : state) {
    // Every second iteration puts column 0 back where it started.
    if (forth) d.grid.MoveColumn(0, 63);
    else d.grid.MoveColumn(63, 0);
    forth = !forth;
  }
}
BENCHMARK(BM_MoveColumn)->Unit(benchmark::kMillisecond);

void BM_SortColumn(benchmark::State& state) {
  Doc& d = Big();
  std::vector<int> order(64);
  // Filled through reverse iterators, order runs 63, 62, and so on down to 0.
  std::iota(order.rbegin(), order.rend(), 0);
  for (auto _ : state) d.grid.SortColumn(63, order);
}
BENCHMARK(BM_SortColumn)->Unit(benchmark::kMillisecond);

// A numeric sort as the window does it: the list box asks for every pair of rows.
void BM_SortRowsNumeric(benchmark::State& state) {
  // A grid of its own with numbers in column 0, so sorting does not reorder the shared one.
  static Doc& d = *Kept(std::make_shared<Doc>(BenchRows(100000), 64, true));
  d.grid.CompareRows = [&](int a, int b, int c, int& result) {
    auto key = [&](int r) { return static_cast<int>(fw::Val(d.grid.CellView(r, c))); };
    int ka = key(a), kb = key(b);
    // result is 1, 0 or -1 as row a's key is greater than, equal to or less than row b's.
    result = ka == kb ? 0 : ka > kb ? 1 : -1;
    return true;
  };
  int direction = 1;
  for (auto _ : state) {
    d.grid.SetColumnSortDirection(0, direction);
    d.grid.SetHeadingIndex(0);
    // Each iteration sorts the other way, so the rows are never already in the asked order.
    direction = -direction;
  }
}
BENCHMARK(BM_SortRowsNumeric)->Unit(benchmark::kMillisecond);

// Heap in use, so the figure does not depend on what earlier benchmarks freed.
double HeapMB() {
  struct mallinfo2 m = mallinfo2();
  // uordblks counts bytes in use on the main heap, and hblkhd counts those in separately mapped
  // blocks.
  return (static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd)) / (1024.0 * 1024.0);
}

void BM_Memory100kBy20(benchmark::State& state) {
  for (auto _ : state) {
    double before = HeapMB();
    auto d = std::make_unique<Doc>(BenchRows(100000), 20);
    // The difference is what the grid of 100,000 × 20 cells, at full size, holds on the heap.
    state.counters["MB"] = HeapMB() - before;
    benchmark::DoNotOptimize(d.get());
  }
}
BENCHMARK(BM_Memory100kBy20)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
