// Working out the order of a row sort on 100,000 rows: one permutation, found once,
// whatever the number of comparisons.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "document/SortOrder.h"

namespace {

constexpr int kRows = 100000;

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

}  // namespace
