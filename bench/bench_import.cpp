// Importing large delimited text files into a new document window, timed until the
// window's first frame is painted: 1,000,000 rows × 10 columns of mixed Japanese text
// (about 190 MB as UTF-8, quoted fields) under the new rule as UTF-8 and as Shift-JIS,
// the UTF-8 one also with quoted fields that run over line ends, and a smaller file
// under the old rule with its console logging; and a file whose every line closes one
// quoted field and opens the next, beside the same file without quotes.
//
// The import reads on several threads, so the times are wall-clock times.
// Run one benchmark per process (--benchmark_filter=…) for peak figures that are the
// import's own: peak_MB is the process's peak, after_MB what it holds after the import.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchShell.h"
#include "app/App.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/FolderItem.h"
#include "platform/Picture.h"
#include "transfer/TextImport.h"
#include "util/DebugConsole.h"
#include "util/Encodings.h"
#include "util/Globals.h"

namespace {

constexpr int kColumns = 10;

// A small fixed generator, so that every run imports the same bytes.
struct Lcg {
  uint64_t state = 0x2545F4914F6CDD1DULL;
  uint32_t Next(uint32_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>((state >> 33) % bound);
  }
};

const char* const kWords[] = {"東京都", "大阪府", "名古屋", "品名", "見出し", "住所", "備考", "データ", "かな",
                              "カタカナ", "漢字交じり", "ｶﾀｶﾅ", "ﾃﾞｰﾀ", "株式会社", "営業部", "担当者"};

const char* const kLineBreaks[] = {"\r\n", "\n", "\r"};

enum class Style { Plain, Quoted, LineBreaks };

// One field: words of varied length, half-width kana, numbers, dates, empty cells, and
// quoted text holding the separator or a doubled quote, and in the last style now and
// then a line break as a text export writes a cell of several lines.
void AppendField(std::string& line, Lcg& rng, Style style) {
  const bool quotedStyle = style != Style::Plain;
  if (style == Style::LineBreaks && rng.Next(40) == 0) {
    line += "\"";
    line += kWords[rng.Next(16)];
    line += kLineBreaks[rng.Next(3)];
    line += std::to_string(rng.Next(1000)) + "、" + kWords[rng.Next(16)];
    if (rng.Next(3) == 0) line += std::string(kLineBreaks[rng.Next(3)]) + "\"\"" + kWords[rng.Next(16)] + "\"\",";
    line += "\"";
    return;
  }
  switch (rng.Next(10)) {
    case 0:
      break;  // empty
    case 1:
      line += std::to_string(rng.Next(1000000));
      break;
    case 2:
      line += "20" + std::to_string(10 + rng.Next(20)) + "/" + std::to_string(1 + rng.Next(12)) + "/" +
              std::to_string(1 + rng.Next(28));
      break;
    case 3:
      line += std::to_string(rng.Next(100000)) + "." + std::to_string(rng.Next(100));
      break;
    case 4:
      if (quotedStyle) {
        line += "\"";
        line += kWords[rng.Next(16)];
        line += "、";
        line += kWords[rng.Next(16)];
        line += rng.Next(2) ? "," : "\"\"";
        line += kWords[rng.Next(16)];
        line += "\"";
        break;
      }
      [[fallthrough]];
    default: {
      const int words = 1 + static_cast<int>(rng.Next(4));
      if (quotedStyle) line += "\"";
      for (int w = 0; w < words; ++w) line += kWords[rng.Next(16)];
      if (quotedStyle) line += "\"";
    }
  }
}

// The file for these settings, written by the first benchmark that needs it.
std::string GeneratedFile(const std::string& name, int rows, bool sjis, Style style) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string path =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvo-bench-" + name + "-" + std::to_string(rows) + ".csv";
  if (fw::FolderItem(path).Exists()) return path;
  std::ofstream out(path, std::ios::binary);
  Lcg rng;
  std::string chunk;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (c) chunk += ',';
      AppendField(chunk, rng, style);
    }
    chunk += "\r\n";
    if (chunk.size() > (1 << 20) || r + 1 == rows) {
      const std::string bytes = sjis ? gEncText(chunk, "UTF-8", "Shift-JIS") : chunk;
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      chunk.clear();
    }
  }
  return path;
}

double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kb = 0;
  while (status >> key) {
    if (key == "VmHWM:") status >> kb;
  }
  return kb / 1024.0;
}

double CurrentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kb = 0;
  while (status >> key) {
    if (key == "VmRSS:") status >> kb;
  }
  return kb / 1024.0;
}

void RunImport(benchmark::State& state, const std::string& path, TextImportSettings settings, int rows) {
  BenchShell();
  gEncInit();
  const double fileMB = static_cast<double>(fw::FolderItem(path).Length()) / (1 << 20);
  double after = 0;
  for (auto _ : state) {
    std::shared_ptr<ListWin> window = ImportTextIntoNewWindow(path, settings);
    if (!window || window->ListBox1->ListCount() != rows) {
      state.SkipWithError("import failed");
      break;
    }
    fw::Picture frame(1200, 800);
    window->ListBox1->DrawInto(frame);
    state.PauseTiming();
    after = CurrentMegabytes();
    window->Close();
    window.reset();
    gIwinS.resize(1);
    if (gDebugConsole) gDebugConsole->Close();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = fileMB;
  state.counters["MB_per_s"] = benchmark::Counter(fileMB, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = PeakMegabytes();
  state.counters["after_MB"] = after;
}

void BM_ImportNewRuleUtf8(benchmark::State& state) {
  const int rows = BenchRows(1000000);
  const std::string path = GeneratedFile("import-utf8", rows, false, Style::Quoted);
  RunImport(state, path, TextImportSettings{}, rows - 1);
}
BENCHMARK(BM_ImportNewRuleUtf8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportNewRuleShiftJis(benchmark::State& state) {
  const int rows = BenchRows(1000000);
  const std::string path = GeneratedFile("import-sjis", rows, true, Style::Quoted);
  TextImportSettings settings;
  settings.pEnc = "Shift-JIS";
  RunImport(state, path, settings, rows - 1);
}
BENCHMARK(BM_ImportNewRuleShiftJis)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// One field in forty runs over one or two line ends (CR LF, LF or CR).
void BM_ImportNewRuleUtf8LineBreaks(benchmark::State& state) {
  const int rows = BenchRows(1000000);
  const std::string path = GeneratedFile("import-utf8-breaks", rows, false, Style::LineBreaks);
  RunImport(state, path, TextImportSettings{}, rows - 1);
}
BENCHMARK(BM_ImportNewRuleUtf8LineBreaks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// A file whose every line closes one quoted field and opens the next: `"x`, then lines of
// `word","word`, the last one leaving its quote open to the end of the file, so that
// the lines after the first read as rows of their own once the end shows that nothing
// closes it. Beside it the same file with spaces for its quotes, of the same size and
// lines, in which no field is quoted.
std::string ChainFile(int lines, bool quoted) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelvo-bench-import-chain" +
                           (quoted ? "-quoted-" : "-plain-") + std::to_string(lines) + ".csv";
  if (fw::FolderItem(path).Exists()) return path;
  std::ofstream out(path, std::ios::binary);
  const char quote = quoted ? '"' : ' ';
  Lcg rng;
  std::string chunk = std::string(1, quote) + "x\n";
  for (int r = 0; r < lines; ++r) {
    chunk += kWords[rng.Next(16)];
    chunk += quote;
    chunk += ',';
    chunk += quote;
    chunk += kWords[rng.Next(16)];
    chunk += kLineBreaks[rng.Next(2)];
    if (chunk.size() > (1 << 20) || r + 1 == lines) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  return path;
}

void BM_ImportQuotedChain(benchmark::State& state) {
  const int lines = BenchRows(1000000);
  RunImport(state, ChainFile(lines, true), TextImportSettings{}, lines);
}
BENCHMARK(BM_ImportQuotedChain)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportQuotedChainPlain(benchmark::State& state) {
  const int lines = BenchRows(1000000);
  RunImport(state, ChainFile(lines, false), TextImportSettings{}, lines);
}
BENCHMARK(BM_ImportQuotedChainPlain)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// About 100 MB of Shift-JIS; run under `taskset -c 0,1` for the two-core figure.
void BM_ImportNewRuleShiftJis100MB(benchmark::State& state) {
  const int rows = BenchRows(770000);
  const std::string path = GeneratedFile("import-sjis-100mb", rows, true, Style::Quoted);
  TextImportSettings settings;
  settings.pEnc = "Shift-JIS";
  RunImport(state, path, settings, rows - 1);
}
BENCHMARK(BM_ImportNewRuleShiftJis100MB)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The old rule, every reduced line logged to the console; figures in MB_per_s.
void BM_ImportOldRule(benchmark::State& state) {
  const int rows = BenchRows(300000);
  const std::string path = GeneratedFile("import-old", rows, false, Style::Plain);
  TextImportSettings settings;
  settings.pImportMode = 0;
  RunImport(state, path, settings, rows - 1);
}
BENCHMARK(BM_ImportOldRule)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
