#include "transfer/TextImportReader.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/System.h"
#include "platform/TextDecoder.h"
#include "util/CsvFields.h"
#include "util/DebugConsole.h"
#include "util/Encodings.h"

uint64_t gImportPieceBytes = uint64_t(4) << 20;

namespace {

// The old rule's reduced lines of a run of rows, end to end.
struct TraceBatch {
  std::string text;
  std::vector<uint32_t> ends;
};

constexpr size_t kTraceBatchLines = 512;
constexpr int64_t kSampleLines = 256;
// Reduced lines waiting beyond the piece whose lines are being taken: pieces read ahead
// wait rather than hold more, so memory stays small however large the file.
constexpr size_t kTraceBytesAhead = size_t(16) << 20;

struct Piece {
  uint64_t offset = 0, length = 0;
  fw::ListRows rows;
  std::vector<std::string> heading;
  int32_t widest = 0;
  int64_t lines = 0;
  fw::FileResult failure;
  std::deque<TraceBatch> traces;
  bool done = false;
  // A quoted field was still open at the piece's end: where the next piece starts is
  // inside it, so what the next piece made does not stand unless the field runs on to
  // the file's end. The piece's rows are made as if it did.
  bool openAtEnd = false;
  // Lines read beyond the piece's own to close its last record.
  int64_t overrun = 0;
  // Read from a line inside a quoted field, as it is when a record of the pieces
  // before runs into it, one of the piece's lines ends that record. Where no later
  // piece does, a record left open at a piece's end is known to run to the file's end
  // without reading on.
  bool endsOpenRecord = false;
  // Some bytes read as no character. Each thread's reader tells only of the bytes it
  // read, so the pieces carry it out and the reading tells of the file once.
  bool unreadable = false;
};

// The lines of a piece, with what ended each, and the lines a record left open to the
// end of the file gave back to be read again one by one.
class PieceLines {
 public:
  explicit PieceLines(fw::TextLineReader& reader) : reader_(reader) {}

  bool Next(std::string_view& line, std::string_view& end) {
    if (again_.Next(line)) {
      end = again_.LineEnd();
      return true;
    }
    if (!reader_.ReadLine(line)) return false;
    end = reader_.LineEnd();
    if (inside_ && !gEscapeStringStaysOpen(line, separator_)) {
      inside_ = false;
      endsOpenRecord_ = true;
    }
    return true;
  }

  // Follows the lines as a record would that is inside a quoted field where they start.
  void FollowFromInside(std::string_view separator) {
    inside_ = true;
    separator_ = separator;
  }
  // Whether one of the lines ended that record.
  bool EndsOpenRecord() const { return endsOpenRecord_; }

  // Gives back the lines of `joined`, each with the end it had, after its first, to
  // be read again. Lines hold no line end, so cutting the text again gives them back
  // as they were read.
  void GiveBack(std::string& joined) {
    again_.Buffer().swap(joined);
    again_.Fed(true);
    std::string_view first;
    again_.Next(first);
  }

 private:
  fw::TextLineReader& reader_;
  fw::LineSplitter again_;
  bool inside_ = false, endsOpenRecord_ = false;
  std::string_view separator_;
};

enum class Want { Count, Rows };

// Large files in an encoding where an LF byte always ends a line are read in pieces,
// side by side.
bool ReadsInPieces(const fw::TextEncoding& encoding) {
  using Kind = fw::TextEncoding::Kind;
  return encoding.kind() == Kind::UTF8 || encoding.kind() == Kind::ShiftJIS || encoding.kind() == Kind::EUCJP;
}

class Pass {
 public:
  Pass(const std::string& path, const TextImportSettings& settings, Want want)
      : file_(path),
        encoding_(gEncGet(settings.pEnc)),
        settings_(settings),
        rows_(want == Want::Rows),
        traced_(want == Want::Rows && !settings.NewRule()),
        separator_(NewRuleSeparator(settings.pImportSep)) {}

  ImportedRows Run();

 private:
  void Work();
  void ReadPiece(size_t k, Piece& piece, fw::TextLineReader& reader, bool lastPiece, int64_t budget = -1,
                 int64_t fileEnd = -1);
  size_t ReadAgain(size_t k);
  bool EndsLater(size_t k) const;
  void PushTraces(size_t k, TraceBatch& batch);
  void KeepTraces();
  void PrintTraces();

  const fw::FolderItem file_;
  const fw::TextEncoding encoding_;
  const TextImportSettings& settings_;
  const bool rows_, traced_;
  const std::string separator_;
  std::vector<Piece> pieces_;
  std::unique_ptr<fw::TextLineReader> first_;  // the whole file, when it is one piece
  std::atomic<size_t> next_{0};
  std::atomic<bool> failed_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t printing_ = 0;  // the piece whose reduced lines are being taken
  size_t tracesAhead_ = 0;
  std::vector<TraceBatch> spare_;
  std::deque<TraceBatch> kept_;
  size_t keptLines_ = 0;
};

ImportedRows Pass::Run() {
  ImportedRows out;
  first_ = fw::TextLineReader::Open(file_, encoding_, &out.result);
  if (!first_) return out;
  const int processors = std::clamp(fw::UsableProcessors(), 1, 8);
  const uint64_t size = static_cast<uint64_t>(std::max<int64_t>(file_.Length(), 0));
  std::vector<uint64_t> starts{0, size};
  // A few pieces a processor keep every processor busy to the end; not more, as each
  // piece's rows start a fresh stretch of memory.
  const uint64_t pieceBytes = std::max<uint64_t>(gImportPieceBytes, 1);
  if (ReadsInPieces(encoding_) && processors > 1 && size >= 2 * pieceBytes)
    starts = fw::LineStarts(file_, static_cast<int>(std::min<uint64_t>(size / pieceBytes, 4 * processors)));
  pieces_.resize(std::max<size_t>(starts.size() - 1, 1));
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    pieces_[k].offset = starts[k];
    pieces_[k].length = starts[k + 1] - starts[k];
  }
  if (pieces_.size() > 1) first_.reset();

  // The console belongs to this thread, which takes the reduced lines while the others
  // read; otherwise this thread reads too.
  const size_t helpers = std::min<size_t>(pieces_.size(), static_cast<size_t>(processors)) - (traced_ ? 0 : 1);
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t t = 0; t < helpers; ++t) threads.emplace_back([this] { Work(); });
  if (traced_) KeepTraces();
  else Work();
  for (std::thread& thread : threads) thread.join();

  for (size_t k = 0; k + 1 < pieces_.size() && !failed_;)
    k = pieces_[k].openAtEnd ? ReadAgain(k) : k + 1;

  out.columns = settings_.NewRule() ? 1 : 0;
  size_t rowCount = 0;
  for (const Piece& piece : pieces_) {
    if (!piece.failure) {
      out.result = piece.failure;
      return out;
    }
    out.columns = std::max(out.columns, piece.widest);
    out.lines += piece.lines;
    out.unreadable = out.unreadable || piece.unreadable;
    rowCount += piece.rows.Count();
  }
  if (!rows_) return out;
  if (traced_ && out.columns > 0) PrintTraces();
  out.hasHeadings = settings_.pImportHead && out.lines > 0;
  if (out.hasHeadings) {
    out.headings = std::move(pieces_[0].heading);
    out.headings.resize(static_cast<size_t>(out.columns));
  }
  out.rows.Reserve(rowCount);
  for (Piece& piece : pieces_) out.rows.Append(std::move(piece.rows));
  return out;
}

void Pass::Work() {
  // One reader a thread, moved from piece to piece, so that its buffers are grown once.
  std::unique_ptr<fw::TextLineReader> reader;
  for (;;) {
    const size_t k = next_.fetch_add(1);
    if (k >= pieces_.size()) return;
    Piece& piece = pieces_[k];
    if (!failed_) {
      bool ready;
      if (first_) {
        reader = std::move(first_);
        ready = true;
      } else if (reader) {
        ready = reader->ReadRange(piece.offset, piece.length, &piece.failure);
      } else {
        reader = fw::TextLineReader::OpenRange(file_, encoding_, piece.offset, piece.length, &piece.failure);
        ready = reader != nullptr;
      }
      if (ready) ReadPiece(k, piece, *reader, k + 1 == pieces_.size());
      if (!piece.failure) failed_ = true;
    }
    std::lock_guard lock(mutex_);
    piece.done = true;
    changed_.notify_all();
  }
}

// A quoted field that a line leaves open goes on over the line ends, kept in the field as
// the file has them, until its closing quote. Should the file end first, the line reads
// as it stands and the lines after it are read again; no later line can then open a
// field that closes, so none is joined again.
//
// A `budget` of lines ends the reading at the first end of a record at or after it; a
// record still open after `fileEnd` lines reads as one that the file's end leaves open.
void Pass::ReadPiece(size_t k, Piece& piece, fw::TextLineReader& reader, bool lastPiece, int64_t budget,
                     int64_t fileEnd) {
  const bool newRule = settings_.NewRule();
  OldRuleLine old(settings_);
  PieceLines lines(reader);
  if (newRule && k > 0 && budget < 0) lines.FollowFromInside(separator_);
  std::string text;
  std::vector<uint32_t> ends;
  std::string joined;
  bool joins = newRule;
  TraceBatch batch;
  bool heading = k == 0 && settings_.pImportHead;
  uint64_t sampled = 0;
  bool reserved = false;
  std::string_view line, lineEnd;
  // The fields of a line or of the rest of a record by the new rule, after those
  // already made (made when rows are wanted, only counted otherwise).
  auto fields = [&](std::string_view record, size_t* open) {
    if (!rows_) return static_cast<int32_t>(gEscapeStringCount(record, separator_, open));
    return static_cast<int32_t>(gEscapeStringAppend(record, separator_, settings_.pCutZ, text, ends, open));
  };
  while ((budget < 0 || piece.lines < budget) && lines.Next(line, lineEnd)) {
    ++piece.lines;
    // Room for the piece's rows is made once its first lines tell how long a line is,
    // with a margin for text that decodes longer than its bytes; the rows are not
    // moved again and again as they grow.
    sampled += line.size() + 1;
    if (!reserved && piece.lines >= kSampleLines && rows_) {
      reserved = true;
      piece.rows.Reserve(piece.length / (sampled / static_cast<uint64_t>(piece.lines)) * 3 / 2);
    }
    int32_t count;
    if (newRule) {
      size_t open = std::string_view::npos;
      text.clear();
      ends.clear();
      count = fields(line, joins ? &open : nullptr);
      if (open != std::string_view::npos) {
        joined.assign(line);
        joined.append(lineEnd);
        const size_t firstSize = line.size();
        int64_t joinedLines = 1;
        // Fields are cut left to right, each knowing only where it starts, and only a
        // quoted field is ever left open: the fields before it are final. So each line
        // that closes the open field is cut from that field's quote on, which covers
        // only the lines since the last such line, and the fields are made once the
        // record is whole. Cutting and making the whole record again at every such
        // line took time that grew with the square of its length.
        if (rows_) {
          ends.pop_back();
          text.resize(ends.empty() ? 0 : ends.back());
        }
        const size_t first = open;
        int32_t made = count - 1;
        bool closed = false;
        std::string_view more;
        while (!closed && (fileEnd < 0 || piece.lines < fileEnd) && lines.Next(more, lineEnd)) {
          ++piece.lines;
          sampled += more.size() + 1;
          ++joinedLines;
          joined.append(more);
          if (gEscapeStringCloses(more)) {
            // The rest of the line may open another field.
            size_t reopened = std::string_view::npos;
            const auto cut = static_cast<int32_t>(
                gEscapeStringCount(std::string_view(joined).substr(open), separator_, &reopened));
            closed = reopened == std::string_view::npos;
            if (closed) {
              // The fields from the first open one on, made once the record is whole.
              const auto kept = static_cast<int32_t>(ends.size());
              count = rows_ ? kept + fields(std::string_view(joined).substr(first), nullptr) : made + cut;
            } else {
              made += cut - 1;
              open += reopened;
            }
          }
          if (!closed) joined.append(lineEnd);
        }
        if (!closed) {
          // Should the field run to the file's end, this is how the piece reads; the
          // pieces after it tell whether it does, once every piece has been read.
          if (!lastPiece && reader.Failure()) piece.openAtEnd = true;
          joins = false;
          text.clear();
          ends.clear();
          count = fields(std::string_view(joined).substr(0, firstSize), nullptr);
          piece.lines -= joinedLines - 1;
          lines.GiveBack(joined);
        }
      }
      piece.widest = std::max(piece.widest, count);
      if (!rows_) continue;
    } else {
      old.Reduce(line);
      count = old.FieldCount();
      piece.widest = std::max(piece.widest, count);
      if (!rows_) continue;
      text.clear();
      ends.clear();
      old.AppendFields(count, text, ends);
      old.AppendShown(batch.text);
      batch.ends.push_back(static_cast<uint32_t>(batch.text.size()));
      if (batch.ends.size() == kTraceBatchLines) PushTraces(k, batch);
    }
    if (heading) {
      heading = false;
      for (int32_t c = 0; c < count; ++c) {
        const uint32_t start = c ? ends[c - 1] : 0;
        piece.heading.emplace_back(text, start, ends[c] - start);
      }
      continue;
    }
    piece.rows.Append(text, ends.data(), count);
  }
  if (!batch.ends.empty()) PushTraces(k, batch);
  piece.failure = reader.Failure();
  // A piece read again goes on with the reader of the pieces before it, which they
  // have left behind: what that reader met stands for them too.
  piece.unreadable = reader.Lost();
  piece.endsOpenRecord = lines.EndsOpenRecord();
  if (budget >= 0) piece.overrun = std::max<int64_t>(piece.lines - budget, 0);
}

// Whether a record left open at the end of piece k ends in a later piece.
bool Pass::EndsLater(size_t k) const {
  return std::any_of(pieces_.begin() + static_cast<std::ptrdiff_t>(k) + 1, pieces_.end(),
                     [](const Piece& piece) { return piece.endsOpenRecord; });
}

// Piece k ended inside a quoted field. When no later piece ends that record, it runs to
// the file's end, and the piece stands as it was read. Otherwise the piece is read
// again, on to the field's end, and every piece whose lines that took is dropped; the
// piece where the field ends is read again from the line after it. A piece that starts
// where a record starts stands as it was read. Rare, and each piece is read again at
// most once.
size_t Pass::ReadAgain(size_t k) {
  if (!EndsLater(k)) return k + 1;
  Piece again;
  again.offset = pieces_[k].offset;
  again.length = pieces_[k].length;
  std::unique_ptr<fw::TextLineReader> reader = fw::TextLineReader::OpenRange(
      file_, encoding_, again.offset, pieces_.back().offset + pieces_.back().length - again.offset, &again.failure);
  if (!reader) {
    failed_ = true;
    pieces_[k] = std::move(again);
    return pieces_.size();
  }
  ReadPiece(k, again, *reader, true, pieces_[k].lines);
  for (;;) {
    again.done = true;
    int64_t overrun = again.overrun;
    pieces_[k] = std::move(again);
    if (!pieces_[k].failure) {
      failed_ = true;
      return pieces_.size();
    }
    for (++k; k < pieces_.size() && overrun > 0 && overrun >= pieces_[k].lines; ++k) {
      overrun -= pieces_[k].lines;
      pieces_[k] = Piece();
      pieces_[k].done = true;
    }
    if (overrun == 0 || k == pieces_.size()) return k;
    again = Piece();
    again.length = pieces_[k].length;
    const int64_t rest = pieces_[k].lines - overrun;
    ReadPiece(k, again, *reader, true, rest, EndsLater(k) ? -1 : rest);
  }
}

void Pass::PushTraces(size_t k, TraceBatch& batch) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return k <= printing_ || tracesAhead_ < kTraceBytesAhead; });
  tracesAhead_ += batch.text.size();
  pieces_[k].traces.push_back(std::move(batch));
  batch = TraceBatch();
  if (!spare_.empty()) {
    batch = std::move(spare_.back());
    spare_.pop_back();
  }
  changed_.notify_all();
}

// Takes the reduced lines piece by piece in file order, keeping only the batches that
// hold the last lines: the console keeps its last kMaxLines and no more, so printing
// those alone leaves it as printing every line would.
void Pass::KeepTraces() {
  for (;;) {
    TraceBatch batch;
    std::unique_lock lock(mutex_);
    if (printing_ >= pieces_.size()) break;
    changed_.wait(lock, [&] { return !pieces_[printing_].traces.empty() || pieces_[printing_].done; });
    Piece& piece = pieces_[printing_];
    if (piece.traces.empty()) {
      ++printing_;
      changed_.notify_all();
      continue;
    }
    batch = std::move(piece.traces.front());
    piece.traces.pop_front();
    tracesAhead_ -= batch.text.size();
    keptLines_ += batch.ends.size();
    kept_.push_back(std::move(batch));
    while (keptLines_ - kept_.front().ends.size() >= StatListBox::kMaxLines) {
      // Batches no longer needed go back to the readers, their room with them.
      keptLines_ -= kept_.front().ends.size();
      kept_.front().text.clear();
      kept_.front().ends.clear();
      spare_.push_back(std::move(kept_.front()));
      kept_.pop_front();
    }
    changed_.notify_all();
  }
}

// A file without columns gets its message instead and leaves the console as it was.
void Pass::PrintTraces() {
  size_t skip = keptLines_ - std::min(keptLines_, StatListBox::kMaxLines);
  std::string line;
  // Each batch goes as soon as it is printed, so the lines are not held twice.
  for (; !kept_.empty(); kept_.pop_front()) {
    const TraceBatch& batch = kept_.front();
    for (size_t i = 0, start = 0; i < batch.ends.size(); start = batch.ends[i++]) {
      if (skip > 0) {
        --skip;
        continue;
      }
      line.assign(batch.text, start, batch.ends[i] - start);
      gDCRelease = true;
      RUNTRACE(line);
      gDCRelease = false;
    }
  }
  keptLines_ = 0;
}

}  // namespace

ImportedRows ReadImportRows(const std::string& path, const TextImportSettings& settings) {
  return Pass(path, settings, Want::Rows).Run();
}

int32_t CountImportColumns(const std::string& path, const TextImportSettings& settings, fw::FileResult& why) {
  ImportedRows counted = Pass(path, settings, Want::Count).Run();
  why = counted.result;
  return why ? counted.columns : 0;
}

ImportedTable ReadImportTable(const std::string& path, const TextImportSettings& settings) {
  ImportedTable table;
  ImportedRows read = ReadImportRows(path, settings);
  table.result = read.result;
  if (!table.result) return table;
  table.columns = read.columns;
  table.headings = std::move(read.headings);
  for (size_t r = 0; r < read.rows.Count(); ++r) {
    std::vector<std::string>& row = table.rows.emplace_back();
    for (int32_t c = 0; c < read.columns; ++c) row.emplace_back(read.rows.Cell(r, c));
  }
  return table;
}
