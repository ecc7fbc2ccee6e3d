// Cutting delimited lines under both import rules: a million lines of ten quoted
// fields each, as a large CSV import would feed them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchShell.h"
#include "platform/Strings.h"
#include "util/CsvFields.h"
#include "util/LineReduce.h"

namespace {

// Built once on first call and shared by both benchmarks, so making the lines stays outside every
// timed loop.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> out;
    const int lines = BenchRows(1000000);
    out.reserve(lines);
    for (int i = 0; i < lines; ++i) {
      std::string line;
      for (int f = 0; f < 10; ++f) {
        if (f) line += ',';
        line += "\"field " + std::to_string(i % 977 + f) + (f % 3 == 0 ? ", with \"\"quotes\"\"" : "") + "\"";
      }
      out.push_back(std::move(line));
    }
    return out;
  }();
  return lines;
}

int64_t TotalBytes() {
  int64_t n = 0;
  // Adds one byte per line for the line end that a file of these lines would carry.
  for (const auto& l : Lines()) n += static_cast<int64_t>(l.size()) + 1;
  return n;
}

void BM_CutNewRule(benchmark::State& state) {
  const auto& lines = Lines();
  for (auto _ : state) {
    size_t fields = 0;
    for (const auto& l : lines) fields += gEscapeString(l, ",", false).size();
    // Keeps the field count, and so the cutting, from being optimized away.
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_CutNewRule)->Unit(benchmark::kMillisecond);

void BM_CutOldRule(benchmark::State& state) {
  const auto& lines = Lines();
  const std::array<bool, 3> flags{true, false, false};
  for (auto _ : state) {
    size_t fields = 0;
    std::string sep;
    for (const auto& l : lines) fields += fw::Split(gReduceSpace(l, flags, sep, true), sep).size();
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes());
}
BENCHMARK(BM_CutOldRule)->Unit(benchmark::kMillisecond);

}  // namespace
