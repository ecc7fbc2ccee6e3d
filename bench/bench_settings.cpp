// The settings commands on 100,000 rows: an automatic insertion of dates, its undo and
// redo; a column made a checkbox column (clearing its texts) on 64 columns, its undo and
// redo; a decimal column sum; a document settings change with its redraw and one paint.
// Every dialog is answered as a user would answer it.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <random>
#include <string>

#include "BenchShell.h"
#include "app/App.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/WindowModal.h"
#include "settings/ListWinColIns.h"
#include "settings/ListWinColInfo.h"
#include "settings/ListWinPref.h"
#include "util/Globals.h"

namespace {

// Fixed once at static initialisation and shared by every window below.
const int kRows = BenchRows(100000);
const char* const kWords[] = {"東京都千代田区", "おおさか", "名古屋", "さっぽろ市中央区北一条", "福岡",
                              "ヨコハマ", "神戸市", "京都府京都市左京区", "", "仙台"};

// Text of varied length, kana, numbers, dates and empty cells, always the same.
std::string CellText(std::mt19937& rng, int column) {
  // Each call draws one value, so the cells depend on the order of calls. The kind comes from
  // (column + v) % 5: with v = 12, column 1 gives 3 (empty), and column 0 gives 2, "2024/" + (0 +
  // 1) + "/" + (12 + 1), which is "2024/1/13".
  const unsigned v = rng();
  switch ((column + v) % 5) {
    case 0: return kWords[v % 10];
    case 1: return std::to_string(v % 100000) + "." + std::to_string(v % 1000);
    case 2: return "2024/" + std::to_string(v % 12 + 1) + "/" + std::to_string(v % 28 + 1);
    case 3: return "";
    default: return std::string(kWords[v % 10]) + std::to_string(v % 97);
  }
}

// Every column has the same settings except column 1, whose second field is "3". The window is
// sized before any columns are added.
std::shared_ptr<ListWin> MakeWindow(int columns) {
  BenchShell();
  auto w = std::make_shared<ListWin>();
  w->InitApp();
  w->SetSize(1200, 900);
  ListBoxEx& grid = *w->ListBox1;
  const std::string t = gUsep2;
  for (int c = 0; c < columns; ++c) {
    const std::string settings = "90" + t + (c == 1 ? "3" : "0") + t + "0" + t + "false" + t + "0" + t + "0" + t +
                                 "0" + t + "false" + t + "false" + t + "false" + t + "0" + t + "列" + std::to_string(c);
    if (c == 0) grid.AddColumn0(settings, "");
    else grid.AddColumn(settings, "");
  }
  grid.AddRows(kRows);
  grid.myRowHeight.assign(kRows, grid.DefaultRowHeight());
  // A fixed seed, with cells filled row by row, gives each fresh window the same text.
  std::mt19937 rng(11);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < columns; ++c) grid.SetCell(r, c, CellText(rng, c));
  w->head->Column = true;
  w->SetDone();
  // Selects column 1, after SetDone, as the column the menu commands act on.
  grid.myHeadingIndex = 1;
  return w;
}

// Answers every dialog: a window through `fill`, every question with 実行 or OK.
void Answer(std::function<void(fw::Window&)> fill) {
  // A message dialog is pressed on its cancel button when that button reads 実行, and otherwise on
  // its action button. It returns without setting `answered` itself. Any other modal is treated as
  // a WindowModal, handed to `fill`, and then marked answered.
  fw::Modal::SetAnswerer([fill](fw::ModalDialog& d) {
    if (auto* m = dynamic_cast<fw::MessageDialog*>(&d)) {
      m->Press(m->CancelButton.Caption == "実行" ? m->CancelButton : m->ActionButton);
      return;
    }
    fill(static_cast<fw::WindowModal&>(d).window);
    d.answered = true;
  });
}

// Step 0 the command itself, 1 its undo, 2 its redo.
void RunStep(benchmark::State& state, int columns, const char* item, std::function<void(fw::Window&)> fill) {
  // Everything before the timed command runs paused. For step 2, for example, the command and its
  // undo run untimed and only the redo is measured.
  const int step = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<ListWin> w = MakeWindow(columns);
    Answer(fill);
    if (step > 0) BenchShell().ChooseMenuItem(item);
    if (step > 1) BenchShell().ChooseMenuItem("EditUndo");
    state.ResumeTiming();
    BenchShell().ChooseMenuItem(step == 0 ? item : step == 1 ? "EditUndo" : "EditRedo");
    state.PauseTiming();
    // Clearing the answerer and closing run untimed. A fresh window each iteration keeps undo
    // history from carrying over.
    fw::Modal::SetAnswerer(nullptr);
    w->Close();
    state.ResumeTiming();
  }
}

void BM_AutoInsertDates(benchmark::State& state) {
  RunStep(state, 20, "OpAutoIns", [](fw::Window& window) {
    // The fill assumes the dialog that OpAutoIns opens is a ListWinColIns. It sets the fields and
    // pushes Save, which is what ends the dialog.
    auto& d = static_cast<ListWinColIns&>(window);
    d.RadioButton3.SetValue(true);
    d.EditField21.SetText("2024");
    d.EditField23.SetText("1");
    d.EditField25.SetText("1");
    d.CheckBox2.SetValue(true);
    d.Save.Push();
  });
}
BENCHMARK(BM_AutoInsertDates)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"step"})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColumnToCheckboxes(benchmark::State& state) {
  RunStep(state, 64, "OpSetCol", [](fw::Window& window) {
    auto& d = static_cast<ListWinColInfo&>(window);
    d.RadioButton6.SetValue(true);
    d.Save.Push();
  });
}
BENCHMARK(BM_ColumnToCheckboxes)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"step"})->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecimalSum(benchmark::State& state) {
  // One window serves all iterations. The empty fill only marks window dialogs answered, while
  // message dialogs are still pressed as Answer does.
  std::shared_ptr<ListWin> w = MakeWindow(4);
  Answer([](fw::Window&) {});
  for (auto _ : state) BenchShell().ChooseMenuItem("OpCalc");
  fw::Modal::SetAnswerer(nullptr);
  w->Close();
}
BENCHMARK(BM_DecimalSum)->Unit(benchmark::kMillisecond);

void BM_DocumentSettings(benchmark::State& state) {
  std::shared_ptr<ListWin> w = MakeWindow(20);
  w->ListBox1->SetBounds(-1, 40, 1202, 800);
  fw::Picture view(1200, 800);
  int round = 0;
  // `round` is held by reference and rises before each command, so odd rounds choose 2, 1, 3 and
  // even rounds choose 4, 2, 4. Each run therefore changes the settings.
  Answer([&round](fw::Window& window) {
    auto& d = static_cast<ListWinPref&>(window);
    d.FontSize.SetListIndex(round % 2 ? 2 : 4);
    d.PopupMenu1.SetListIndex(round % 2 ? 1 : 2);
    d.PopupMenu2.SetListIndex(round % 2 ? 3 : 4);
    d.Save.Push();
  });
  for (auto _ : state) {
    ++round;
    BenchShell().ChooseMenuItem("OpSetDoc");
    // The paint falls inside the timed loop, so each measurement covers the settings change plus
    // one full draw into `view`.
    w->ListBox1->DrawInto(view);
  }
  fw::Modal::SetAnswerer(nullptr);
  w->Close();
}
// Ten iterations give five runs of each settings pair.
BENCHMARK(BM_DocumentSettings)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
