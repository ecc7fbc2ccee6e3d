// Copy and paste through the Edit menu on 100,000 rows by 20 columns, as a user does
// them: cells are clicked (Shift held for the far corner of a block), the menu commands
// run through the application, and the free paste holds Alt as Ctrl+Alt+V does.
//
// Pasting one cell or a 10 x 10 block must stay under 50 ms and write snapshot data in
// proportion to the cells it changes (snapshot_KB); copying the whole grid, pasting it
// into an empty document of the same size, and undoing and redoing that paste must
// each stay under 2 s; so must a free paste of 100,000 plain-text lines of 20 fields.
#include <QApplication>
#include <QKeyEvent>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchShell.h"
#include "GeneratedDocument.h"
#include "app/App.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/Clipboard.h"
#include "platform/FolderItem.h"
#include "util/Globals.h"

namespace {

const int kRows = BenchRows(100000);
constexpr int kColumns = 20;

// A modifier key pressed or let go, as the keyboard reports it to the application.
void Modifier(Qt::Key key, bool down) {
  const Qt::KeyboardModifiers mods =
      down ? (key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::AltModifier) : Qt::NoModifier;
  QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, mods);
  QCoreApplication::sendEvent(qApp, &event);
}

void Choose(const char* item) { BenchShell().ChooseMenuItem(item); }

void ClickCell(ListWin& w, int row, int column) { w.ListBox1->Event_CellClick(row, column, 6, 4); }

void Highlight(ListWin& w, int r0, int c0, int r1, int c1) {
  ClickCell(w, r0, c0);
  Modifier(Qt::Key_Shift, true);
  ClickCell(w, r1, c1);
  Modifier(Qt::Key_Shift, false);
}

// The generated document of 100,000 x 20 realistic cells, opened from its file.
std::shared_ptr<ListWin> OpenGenerated() {
  BenchShell();
  const std::string path = BenchFilePath("zelvo-bench-" + std::to_string(kRows) + "x" +
                                         std::to_string(kColumns) + ".zlv");
  if (!fw::FolderItem(path).Exists()) WriteGeneratedDocument(path, kRows, kColumns);
  auto w = std::make_shared<ListWin>();
  w->pIdxPath = path;
  if (!w->InitApp() || w->ListBox1->ListCount() != kRows) return nullptr;
  return w;
}

// A new document of 100,000 x 20 empty text cells.
std::shared_ptr<ListWin> NewEmpty() {
  BenchShell();
  auto w = std::make_shared<ListWin>();
  w->InitApp();
  ListBoxEx& grid = *w->ListBox1;
  const std::string t = gUsep2;
  for (int c = w->DocColumnCount(); c < kColumns; ++c) {
    const std::string settings = "90" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
                                 "false" + t + "false" + t + "false" + t + "0" + t + "項目" + std::to_string(c);
    if (c == 0) grid.AddColumn0(settings, "");
    else grid.AddColumn(settings, "");
  }
  w->head->Column = true;
  grid.AddRows(kRows - grid.ListCount());
  grid.myRowHeight.assign(kRows, grid.DefaultRowHeight());
  w->SetDone();
  return w;
}

void Close(std::shared_ptr<ListWin>& w) {
  if (w) w->Close();
  w.reset();
}

// Bytes in the window's snapshot folder.
uintmax_t SnapshotBytes(ListWin& w) {
  uintmax_t bytes = 0;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(w.undo->pUndoTempFolder.Item().AbsolutePath(), error))
    if (entry.is_regular_file(error)) bytes += entry.file_size(error);
  return bytes;
}

// Copies a rows x columns block from near the top and pastes it further down, each
// iteration at another place; the counter is the snapshot data one paste wrote.
void BM_PasteBlock(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  std::shared_ptr<ListWin> w = OpenGenerated();
  if (!w) {
    state.SkipWithError("open failed");
    return;
  }
  Highlight(*w, 10, 3, 10 + size - 1, 3 + size - 1);
  Choose("EditCopy");
  uintmax_t written = 0;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int row = kRows / 2 + 37 * i++ % (kRows / 2 - size), column = 5;
    ClickCell(*w, row, column);
    const uintmax_t before = SnapshotBytes(*w);
    state.ResumeTiming();
    Choose("EditPaste2");
    state.PauseTiming();
    written = SnapshotBytes(*w) - before;
    if (w->ListBox1->CellView(row, column) != w->ListBox1->CellView(10, 3)) {
      state.SkipWithError("not pasted");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["snapshot_KB"] = static_cast<double>(written) / 1024;
  Close(w);
}

void BM_CopyAll(benchmark::State& state) {
  std::shared_ptr<ListWin> w = OpenGenerated();
  if (!w) {
    state.SkipWithError("open failed");
    return;
  }
  Highlight(*w, 0, 0, kRows - 1, kColumns - 1);
  for (auto _ : state) Choose("EditCopy");
  state.counters["text_MB"] = static_cast<double>(fw::Clipboard::Text().size()) / (1 << 20);
  Close(w);
}

// The whole grid copied, pasted into an empty document of the same size; then that
// paste undone and redone. Each iteration times the paste, the undo and the redo apart.
void BM_PasteAll(benchmark::State& state) {
  const int step = static_cast<int>(state.range(0));  // 0 paste, 1 undo, 2 redo
  std::shared_ptr<ListWin> from = OpenGenerated();
  if (!from) {
    state.SkipWithError("open failed");
    return;
  }
  Highlight(*from, 0, 0, kRows - 1, kColumns - 1);
  Choose("EditCopy");
  const std::string expected(from->ListBox1->CellView(kRows - 1, kColumns - 1));
  Close(from);
  std::shared_ptr<ListWin> w = NewEmpty();
  BenchShell().RefreshMenus();
  ClickCell(*w, 0, 0);
  uintmax_t written = 0;
  for (auto _ : state) {
    // Only the step being measured runs with the clock going.
    auto timed = [&](int which, const char* item) {
      if (step == which) state.ResumeTiming();
      Choose(item);
      if (step == which) state.PauseTiming();
    };
    state.PauseTiming();
    const uintmax_t before = SnapshotBytes(*w);
    timed(0, "EditPaste2");
    written = SnapshotBytes(*w) - before;
    if (w->ListBox1->CellView(kRows - 1, kColumns - 1) != expected) {
      state.SkipWithError("not pasted");
      break;
    }
    timed(1, "EditUndo");
    if (!w->ListBox1->CellView(kRows - 1, kColumns - 1).empty()) {
      state.SkipWithError("not undone");
      break;
    }
    timed(2, "EditRedo");
    if (w->ListBox1->CellView(kRows - 1, kColumns - 1) != expected) {
      state.SkipWithError("not redone");
      break;
    }
    Choose("EditUndo");
    state.ResumeTiming();
  }
  state.counters["snapshot_MB"] = static_cast<double>(written) / (1 << 20);
  Close(w);
}

// Another program's text of 100,000 lines of 20 fields each, pasted with Alt held.
void BM_FreePaste(benchmark::State& state) {
  std::string text;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (c) text += '\t';
      text += GeneratedCell(r, c);
    }
    text += '\n';
  }
  std::shared_ptr<ListWin> w = NewEmpty();
  const std::string expected = GeneratedCell(kRows - 1, kColumns - 1);
  for (auto _ : state) {
    state.PauseTiming();
    fw::Clipboard::SetText(text);
    BenchShell().RefreshMenus();
    ClickCell(*w, 0, 0);
    Modifier(Qt::Key_Alt, true);
    state.ResumeTiming();
    Choose("EditPaste2");
    state.PauseTiming();
    Modifier(Qt::Key_Alt, false);
    if (w->ListBox1->CellView(kRows - 1, kColumns - 1) != expected) {
      state.SkipWithError("not pasted");
      break;
    }
    Choose("EditUndo");
    state.ResumeTiming();
  }
  state.counters["text_MB"] = static_cast<double>(text.size()) / (1 << 20);
  Close(w);
}

BENCHMARK(BM_PasteBlock)->Arg(1)->Arg(10)->ArgName("size")->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyAll)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PasteAll)->Arg(0)->Arg(1)->Arg(2)->ArgName("paste_undo_redo")->Iterations(2)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FreePaste)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
