// Find over a whole document of 100,000 rows by 64 columns when the text is in no
// cell: every cell is examined once. The search texts are a Japanese word and a Latin
// one, since letter case is ignored for both.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "BenchShell.h"
#include "app/FindWin.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/Dialogs.h"
#include "platform/Modal.h"
#include "util/Globals.h"

namespace {

const int kRows = BenchRows(100000);
constexpr int kColumns = 64;

// Cell texts of the kinds a list holds: names and places of varied length, kana, Latin
// words, numbers, dates and empty cells, chosen by a fixed sequence.
std::string CellText(uint32_t& seed) {
  static const char* const kWords[] = {"東京都千代田区", "大阪", "名古屋市中区栄", "さっぽろ", "ふくおか",
                                       "ヨコハマ", "神戸市", "京都府京都市左京区", "Tokyo Station",
                                       "Shinjuku", "株式会社サンプル", "やまだ たろう", "備考：特になし",
                                       "未着手", "完了", "確認中です。明日までに返答します。"};
  seed = seed * 1664525u + 1013904223u;
  const uint32_t pick = seed >> 24;
  switch (pick % 8) {
    case 0: return {};
    case 1: return std::to_string(seed % 1000000);
    case 2: return "20" + std::to_string(10 + seed % 16) + "/" + std::to_string(1 + seed % 12) + "/" +
                   std::to_string(1 + seed % 28);
    default: return kWords[(seed >> 8) % 16];
  }
}

ListWin& LargeDocument() {
  static ListWin* window = Kept([] {
    BenchShell();
    auto w = std::make_shared<ListWin>();
    w->InitApp();
    ListBoxEx& grid = *w->ListBox1;
    const std::string t = gUsep2;
    for (int c = 0; c < kColumns; ++c) {
      const std::string settings = "80" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
                                   "false" + t + "false" + t + "false" + t + "0" + t + "列" + std::to_string(c);
      if (c == 0) grid.AddColumn0(settings, "");
      else grid.AddColumn(settings, "");
    }
    grid.AddRows(kRows);
    grid.myRowHeight.assign(kRows, grid.DefaultRowHeight());
    uint32_t seed = 12345;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) grid.SetCell(r, c, CellText(seed));
    w->head->Column = true;
    w->SetDone();
    return w;
  }());
  return *window;
}

void BM_FindAbsentText(benchmark::State& state, const char* text) {
  ListWin& doc = LargeDocument();
  doc.Show();
  class FindWin& find = FindWin();
  find.EditField1.SetText(text);
  int notFound = 0;
  fw::Modal::SetAnswerer([&notFound](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    notFound += m.Message == "検索文字列は、見つかりませんでした。";
    m.Press(m.ActionButton);
  });
  for (auto _ : state) find.DoFind();
  fw::Modal::SetAnswerer(nullptr);
  if (notFound != static_cast<int>(state.iterations())) state.SkipWithError("the text was found or no search ran");
  state.counters["cells"] = static_cast<double>(kRows) * kColumns;
  find.Close();
}

BENCHMARK_CAPTURE(BM_FindAbsentText, japanese, "該当なし")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindAbsentText, latin, "osaka")->Unit(benchmark::kMillisecond);

}  // namespace
