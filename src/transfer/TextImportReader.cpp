#include "transfer/TextImportReader.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/TextDecoder.h"
#include "util/CsvFields.h"
#include "util/DebugConsole.h"
#include "util/Encodings.h"

namespace {

std::unique_ptr<fw::TextLineReader> OpenText(const std::string& path, const TextImportSettings& settings,
                                             fw::FileResult& why) {
  return fw::TextLineReader::Open(fw::FolderItem(path), gEncGet(settings.pEnc), &why);
}

// The fields of a run of rows in one buffer: `columns` cells a row.
struct FieldBlock {
  std::string text;
  std::vector<uint32_t> ends;
  std::vector<std::string> traces;  // the old rule's reduced lines, one a row
  size_t rows = 0;
  void Clear() {
    text.clear();
    ends.clear();
    traces.clear();
    rows = 0;
  }
  std::string_view Cell(size_t i) const {
    const uint32_t start = i == 0 ? 0 : ends[i - 1];
    return std::string_view(text).substr(start, ends[i] - start);
  }
};

constexpr size_t kBlockRows = 2048;
constexpr size_t kBlocksAhead = 8;

// Blocks handed from the thread that reads and cuts the lines to the one that takes
// the rows, in order, with at most kBlocksAhead waiting, so that memory stays small
// however large the file. Used blocks go back for reuse.
class BlockQueue {
 public:
  std::unique_ptr<FieldBlock> TakeEmpty() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return full_.size() < kBlocksAhead; });
    if (empty_.empty()) return std::make_unique<FieldBlock>();
    auto block = std::move(empty_.back());
    empty_.pop_back();
    block->Clear();
    return block;
  }
  void Push(std::unique_ptr<FieldBlock> block) {
    std::lock_guard lock(mutex_);
    full_.push_back(std::move(block));
    changed_.notify_all();
  }
  void Finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }
  // The next block in order; nullptr once the producer has finished and all are taken.
  std::unique_ptr<FieldBlock> Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !full_.empty() || finished_; });
    if (full_.empty()) return nullptr;
    auto block = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return block;
  }
  void Recycle(std::unique_ptr<FieldBlock> block) {
    std::lock_guard lock(mutex_);
    empty_.push_back(std::move(block));
  }
 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<FieldBlock>> full_, empty_;
  bool finished_ = false;
};

// Cuts one line into `fields`; under the old rule also gives the console's line.
using LineCutter = std::function<void(std::string_view line, std::vector<std::string>& fields, std::string* trace)>;

// One thread reads, decodes and cuts the lines while this one hands the rows on (and
// the old rule's reduced lines to the console, which belongs to this thread); the
// reading thread has ended when this returns.
fw::FileResult ReadPipelined(fw::TextLineReader& reader, size_t columns, bool traced, const LineCutter& cut,
                             bool heading, const ImportSink& sink) {
  BlockQueue queue;
  fw::FileResult failure;
  std::thread cutter([&] {
    std::vector<std::string> fields;
    std::string trace;
    std::unique_ptr<FieldBlock> block = queue.TakeEmpty();
    std::string_view line;
    while (reader.ReadLine(line)) {
      cut(line, fields, traced ? &trace : nullptr);
      if (traced) block->traces.push_back(trace);
      const size_t have = std::min(fields.size(), columns);
      for (size_t c = 0; c < columns; ++c) {
        if (c < have) block->text.append(fields[c]);
        block->ends.push_back(static_cast<uint32_t>(block->text.size()));
      }
      if (++block->rows == kBlockRows) {
        queue.Push(std::move(block));
        block = queue.TakeEmpty();
      }
    }
    if (block->rows > 0) queue.Push(std::move(block));
    failure = reader.Failure();
    queue.Finish();
  });
  std::vector<std::string> fields;
  std::vector<std::string_view> views(columns);
  while (std::unique_ptr<FieldBlock> block = queue.Pop()) {
    for (size_t r = 0, cell = 0; r < block->rows; ++r, cell += columns) {
      if (traced) {
        gDCRelease = true;
        RUNTRACE(block->traces[r]);
        gDCRelease = false;
      }
      if (!heading && sink.RowView) {
        for (size_t c = 0; c < columns; ++c) views[c] = block->Cell(cell + c);
        sink.RowView(views);
        continue;
      }
      fields.resize(columns);  // a sink may have taken the last row's
      for (size_t c = 0; c < columns; ++c) fields[c].assign(block->Cell(cell + c));
      if (heading) {
        heading = false;
        if (sink.Headings) sink.Headings(fields);
      } else if (sink.Row) {
        sink.Row(fields);
      }
    }
    queue.Recycle(std::move(block));
  }
  cutter.join();
  return failure;
}

}  // namespace

namespace {

// The widest line and the number of lines of what the reader gives.
struct Counted {
  int32_t largest = 0;
  int64_t lines = 0;
};

Counted CountLines(fw::TextLineReader& reader, const TextImportSettings& settings) {
  Counted counted;
  std::string_view line;
  if (settings.NewRule()) {
    const std::string separator = NewRuleSeparator(settings.pImportSep);
    for (; reader.ReadLine(line); ++counted.lines)
      counted.largest = std::max(counted.largest, NewRuleFieldCount(line, separator));
  } else {
    OldRuleLine old(settings);
    for (; reader.ReadLine(line); ++counted.lines) {
      old.Reduce(line);
      counted.largest = std::max(counted.largest, old.FieldCount());
    }
  }
  return counted;
}

// Large files in an encoding where an LF byte always ends a line are counted in
// pieces, side by side; the widest line and the sum of lines do not depend on order.
constexpr uint64_t kPieceBytes = 16 << 20;

bool CountsInPieces(const fw::TextEncoding& encoding) {
  using Kind = fw::TextEncoding::Kind;
  return encoding.kind() == Kind::UTF8 || encoding.kind() == Kind::ShiftJIS || encoding.kind() == Kind::EUCJP;
}

}  // namespace

int32_t CountImportColumns(const std::string& path, const TextImportSettings& settings, fw::FileResult& why,
                           int64_t* lines) {
  const fw::FolderItem file(path);
  const fw::TextEncoding encoding = gEncGet(settings.pEnc);
  auto reader = fw::TextLineReader::Open(file, encoding, &why);
  if (!reader) return 0;
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<uint64_t> starts{0};
  if (CountsInPieces(encoding) && threads > 1 && file.Length() >= static_cast<int64_t>(2 * kPieceBytes))
    starts = fw::LineStarts(file, threads);
  Counted total;
  if (starts.size() <= 2) {
    total = CountLines(*reader, settings);
    total.largest = std::max(total.largest, settings.NewRule() ? 1 : 0);
    why = reader->Failure();
  } else {
    reader.reset();
    const size_t pieces = starts.size() - 1;
    std::vector<Counted> counted(pieces);
    std::vector<fw::FileResult> results(pieces);
    std::vector<std::thread> workers;
    for (size_t k = 0; k < pieces; ++k) {
      workers.emplace_back([&, k] {
        auto piece = fw::TextLineReader::OpenRange(file, encoding, starts[k], starts[k + 1] - starts[k], &results[k]);
        if (!piece) return;
        counted[k] = CountLines(*piece, settings);
        results[k] = piece->Failure();
      });
    }
    for (std::thread& worker : workers) worker.join();
    total.largest = settings.NewRule() ? 1 : 0;
    for (size_t k = 0; k < pieces; ++k) {
      if (!results[k] && why) why = results[k];
      total.largest = std::max(total.largest, counted[k].largest);
      total.lines += counted[k].lines;
    }
  }
  if (lines) *lines = total.lines;
  return why ? total.largest : 0;
}

fw::FileResult ReadImportText(const std::string& path, const TextImportSettings& settings, int32_t columns,
                              const ImportSink& sink) {
  fw::FileResult why;
  auto reader = OpenText(path, settings, why);
  if (!reader) return why;
  const size_t n = static_cast<size_t>(std::max(columns, 0));
  if (settings.NewRule()) {
    const std::string separator = NewRuleSeparator(settings.pImportSep);
    return ReadPipelined(
        *reader, n, false,
        [&](std::string_view line, std::vector<std::string>& out, std::string*) {
          gEscapeStringInto(line, separator, settings.pCutZ, out);
        },
        settings.pImportHead, sink);
  }
  // The old rule shows every reduced line on the console, which a console it creates
  // for this lies off screen.
  OldRuleLine old(settings);
  return ReadPipelined(
      *reader, n, true,
      [&](std::string_view line, std::vector<std::string>& out, std::string* trace) {
        old.Reduce(line);
        *trace = old.Shown();
        old.Fields(static_cast<int32_t>(n), out);
      },
      settings.pImportHead, sink);
}

ImportedTable ReadImportTable(const std::string& path, const TextImportSettings& settings) {
  ImportedTable table;
  table.columns = CountImportColumns(path, settings, table.result);
  if (!table.result) return table;
  ImportSink sink;
  sink.Headings = [&](std::vector<std::string>& fields) { table.headings = std::move(fields); };
  sink.Row = [&](std::vector<std::string>& fields) { table.rows.push_back(std::move(fields)); };
  table.result = ReadImportText(path, settings, table.columns, sink);
  return table;
}
