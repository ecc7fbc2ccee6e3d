#include "platform/TextDecoder.h"
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

namespace fw {

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class Seq { Valid, Invalid, Incomplete };

// The UTF-8 sequence starting at p (whose first byte is not ASCII): valid with its
// length, invalid with the length of its longest well-formed start (at least 1, as
// U+FFFD replaces it), or a well-formed start that the n bytes end in.
Seq CheckSequence(const unsigned char* p, size_t n, size_t& len) {
  const unsigned char b = p[0];
  size_t need;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    need = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    need = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    need = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    len = 1;
    return Seq::Invalid;
  }
  for (size_t k = 1; k < need; ++k) {
    if (k >= n) {
      len = n;
      return Seq::Incomplete;
    }
    const unsigned char c = p[k];
    const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
    if (!ok) {
      len = k;
      return Seq::Invalid;
    }
  }
  len = need;
  return Seq::Valid;
}

void ToUnicodeReplacing(const void* context, UConverterToUnicodeArgs* args, const char*, int32_t,
                        UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  *static_cast<bool*>(const_cast<void*>(context)) = true;
  static const UChar kReplacement = 0xFFFD;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

const char* IcuSourceName(TextEncoding e) {
  switch (e.kind()) {
    case TextEncoding::Kind::UTF16: return "UTF-16";  // reads the mark, drops it
    case TextEncoding::Kind::ShiftJIS: return "windows-31j";
    case TextEncoding::Kind::EUCJP: return "EUC-JP";
    case TextEncoding::Kind::ISO2022JP: return "ISO-2022-JP";
    case TextEncoding::Kind::UTF8: break;
  }
  return "UTF-8";
}

// Shift-JIS (windows-31j) is decoded by table: every byte alone and every lead byte
// with each byte after it was decoded once through ICU, with the same replacement of
// malformed bytes, so the table gives exactly what ICU gives, only faster. The
// encoding has no state, and a byte that cannot follow a lead byte never leads one
// itself, so a pair decodes the same wherever it stands; the table checks this of ICU
// as it is built and is not used should it not hold.
class ShiftJisTable {
 public:
  struct Entry {
    uint8_t size;
    bool lost;
    char utf8[6];
  };
  static const ShiftJisTable* Get() {
    static const ShiftJisTable* table = Build();
    return table;
  }
  bool IsLead(unsigned char b) const { return leadIndex_[b] >= 0; }
  // Whether eight bytes are all ASCII that stands for itself.
  bool PlainAscii(uint64_t word) const {
    if (!fastAscii_ || (word & 0x8080808080808080ULL)) return false;
    for (size_t k = 0; k < odd_; ++k) {
      const uint64_t x = word ^ (0x0101010101010101ULL * oddAscii_[k]);
      if ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) return false;
    }
    return true;
  }
  // The byte alone: for a lead byte, one that the text ends with.
  const Entry& Single(unsigned char b) const { return single_[b]; }
  const Entry& Pair(unsigned char lead, unsigned char next) const {
    return pairs_[static_cast<size_t>(leadIndex_[lead]) * 256 + next];
  }

 private:
  static std::string Convert(UConverter* from, UConverter* to, std::string_view bytes, bool flush, bool& lost) {
    ucnv_resetToUnicode(from);
    ucnv_resetFromUnicode(to);
    lost = false;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setToUCallBack(from, ToUnicodeReplacing, &lost, nullptr, nullptr, &err);
    char out[64];
    char* target = out;
    const char* src = bytes.data();
    UChar pivot[32];
    UChar* pivotSource = pivot;
    UChar* pivotTarget = pivot;
    ucnv_convertEx(to, from, &target, out + sizeof out, &src, bytes.data() + bytes.size(), pivot, &pivotSource,
                   &pivotTarget, pivot + 32, true, flush, &err);
    if (U_FAILURE(err) || src != bytes.data() + bytes.size()) {
      lost = true;
      target = out;
    }
    return std::string(out, static_cast<size_t>(target - out));
  }

  static bool Fill(Entry& entry, const std::string& utf8, bool lost) {
    if (utf8.size() > sizeof entry.utf8) return false;
    entry.size = static_cast<uint8_t>(utf8.size());
    entry.lost = lost;
    std::memcpy(entry.utf8, utf8.data(), utf8.size());
    return true;
  }

  static const ShiftJisTable* Build() {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* from = ucnv_open("windows-31j", &err);
    UConverter* to = ucnv_open("UTF-8", &err);
    auto table = std::make_unique<ShiftJisTable>();
    bool ok = U_SUCCESS(err) && from && to;
    int leads = 0;
    for (int b = 0; ok && b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      bool lost = false;
      // A lead byte waits for the byte after it.
      table->leadIndex_[b] = Convert(from, to, one, false, lost).empty() && !lost ? leads++ : -1;
      const std::string alone = Convert(from, to, one, true, lost);
      ok = Fill(table->single_[b], alone, lost);
      // ASCII bytes that stand for themselves are copied eight at a time; the few that
      // do not (ICU's table swaps some control codes) are looked for in each eight.
      if (b < 0x80 && !(alone.size() == 1 && alone[0] == static_cast<char>(b) && !lost)) {
        if (table->odd_ < table->oddAscii_.size()) table->oddAscii_[table->odd_++] = static_cast<uint8_t>(b);
        else table->fastAscii_ = false;
      }
      ok = ok && (b >= 0x80 || table->leadIndex_[b] < 0);
    }
    table->pairs_.resize(static_cast<size_t>(leads) * 256);
    for (int l = 0; ok && l < 256; ++l) {
      if (table->leadIndex_[l] < 0) continue;
      for (int n = 0; ok && n < 256; ++n) {
        std::string two{static_cast<char>(l), static_cast<char>(n)};
        bool lost = false;
        const std::string pair = Convert(from, to, two, true, lost);
        ok = Fill(table->pairs_[static_cast<size_t>(table->leadIndex_[l]) * 256 + n], pair, lost);
        // The pair is one unit: what follows it decodes on its own.
        bool lostAfter = false;
        ok = ok && Convert(from, to, two + "\x81\x40", true, lostAfter) == pair + "\xE3\x80\x80";
      }
    }
    if (from) ucnv_close(from);
    if (to) ucnv_close(to);
    return ok && leads > 0 ? table.release() : nullptr;
  }

  std::array<int16_t, 256> leadIndex_{};
  std::array<uint8_t, 4> oddAscii_{};
  size_t odd_ = 0;
  bool fastAscii_ = true;
  std::array<Entry, 256> single_{};
  std::vector<Entry> pairs_;
};

}  // namespace

// A streaming ICU conversion: the converters and the pivot keep what a piece left
// unfinished until the next piece.
struct TextDecoder::Icu {
  UConverter* from = nullptr;
  UConverter* to = nullptr;
  std::array<UChar, 8192> pivot{};
  UChar* pivotSource = pivot.data();
  UChar* pivotTarget = pivot.data();
  bool reset = true;
  ~Icu() {
    if (from) ucnv_close(from);
    if (to) ucnv_close(to);
  }
};

TextDecoder::TextDecoder(TextEncoding source, bool atStart) : source_(source), started_(!atStart) {
  if (source.kind() == TextEncoding::Kind::UTF8) return;
  icu_ = std::make_unique<Icu>();
  UErrorCode err = U_ZERO_ERROR;
  icu_->from = ucnv_open(IcuSourceName(source), &err);
  icu_->to = ucnv_open("UTF-8", &err);
  ucnv_setToUCallBack(icu_->from, ToUnicodeReplacing, &lost_, nullptr, nullptr, &err);
}

TextDecoder::~TextDecoder() = default;

void TextDecoder::Reset(bool atStart) {
  pending_.clear();
  started_ = !atStart;
  lost_ = false;
  if (icu_) {
    if (icu_->from) ucnv_reset(icu_->from);
    if (icu_->to) ucnv_reset(icu_->to);
    icu_->pivotSource = icu_->pivotTarget = icu_->pivot.data();
    icu_->reset = true;
  }
}

char* TextDecoder::Scratch(size_t bytes) {
  if (scratchSize_ < bytes) {
    scratch_.reset(new char[bytes]);
    scratchSize_ = bytes;
  }
  return scratch_.get();
}

void TextDecoder::Decode(std::string_view bytes, bool last, std::string& out) {
  if (!icu_) {
    DecodeUtf8(bytes, last, out);
    return;
  }
  if (source_.kind() == TextEncoding::Kind::ShiftJIS && ShiftJisTable::Get()) {
    DecodeShiftJis(bytes, last, out);
    return;
  }
  if (!icu_->from || !icu_->to) {  // no converter: the bytes as they are
    out.append(bytes);
    return;
  }
  const char* src = bytes.data();
  const char* srcLimit = bytes.data() + bytes.size();
  // Decoded into a buffer of our own first: growing `out` by the most a piece could
  // decode to would clear all of that room each time.
  const size_t room = bytes.size() * 3 + 64;
  char* const buffer = Scratch(room);
  for (;;) {
    char* target = buffer;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_convertEx(icu_->to, icu_->from, &target, buffer + room, &src, srcLimit, icu_->pivot.data(),
                   &icu_->pivotSource, &icu_->pivotTarget, icu_->pivot.data() + icu_->pivot.size(), icu_->reset,
                   last, &err);
    icu_->reset = false;
    out.append(buffer, static_cast<size_t>(target - buffer));
    if (err == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_FAILURE(err)) lost_ = true;
    break;
  }
}

void TextDecoder::DecodeShiftJis(std::string_view input, bool last, std::string& out) {
  const ShiftJisTable& table = *ShiftJisTable::Get();
  // Each byte gives at most three bytes of UTF-8, and a pair at most six; a lead byte
  // held from the last piece adds one more.
  char* const buffer = Scratch(input.size() * 3 + 16);
  char* w = buffer;
  auto put = [&](const ShiftJisTable::Entry& e) {
    std::memcpy(w, e.utf8, sizeof e.utf8);  // the whole entry; only e.size bytes count
    w += e.size;
    lost_ |= e.lost;
  };
  const auto* p = reinterpret_cast<const unsigned char*>(input.data());
  const size_t n = input.size();
  size_t i = 0;
  if (!pending_.empty()) {
    const auto lead = static_cast<unsigned char>(pending_[0]);
    pending_.clear();
    if (n > 0) {
      put(table.Pair(lead, p[0]));
      i = 1;
    } else if (last) {
      put(table.Single(lead));
    } else {
      pending_.push_back(static_cast<char>(lead));
    }
  }
  while (i < n) {
    // Eight ASCII bytes at a time, which are themselves in UTF-8.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (!table.PlainAscii(word)) break;
      std::memcpy(w, &word, 8);
      w += 8;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = p[i];
    if (!table.IsLead(b)) {
      put(table.Single(b));
      ++i;
    } else if (i + 1 < n) {
      put(table.Pair(b, p[i + 1]));
      i += 2;
    } else if (last) {
      put(table.Single(b));
      ++i;
    } else {
      pending_.push_back(static_cast<char>(b));
      ++i;
    }
  }
  out.append(buffer, static_cast<size_t>(w - buffer));
}

void TextDecoder::DecodeUtf8(std::string_view input, bool last, std::string& out) {
  std::string joined;
  if (!started_ || !pending_.empty()) {
    // The start of the text, or a character cut at the last piece's end: joined with
    // this piece so that the mark or the character is seen whole.
    joined = pending_;
    joined.append(input);
    pending_.clear();
    input = joined;
    if (!started_) {
      if (!last && input.size() < kUtf8Bom.size() && kUtf8Bom.substr(0, input.size()) == input) {
        pending_.assign(input);
        return;
      }
      started_ = true;
      if (input.substr(0, kUtf8Bom.size()) == kUtf8Bom) input.remove_prefix(kUtf8Bom.size());
    }
  }
  const auto* p = reinterpret_cast<const unsigned char*>(input.data());
  const size_t n = input.size();
  out.reserve(out.size() + n);
  size_t run = 0, i = 0;  // bytes [run, i) are valid and not yet copied
  while (i < n) {
    // Eight ASCII bytes at a time.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= n) break;
    const unsigned char b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    // Kana and kanji are three bytes whose lead needs no check of its second byte's
    // range; they are most of a Japanese file, and come in runs.
    if (b >= 0xE1 && b <= 0xEF && b != 0xED) {
      size_t k = i;
      while (k + 2 < n) {
        const unsigned char lead = p[k];
        if (lead < 0xE1 || lead > 0xEF || lead == 0xED || ((p[k + 1] & 0xC0) | ((p[k + 2] & 0xC0) >> 2)) != 0xA0)
          break;
        k += 3;
      }
      if (k > i) {
        i = k;
        continue;
      }
    }
    size_t len = 0;
    switch (CheckSequence(p + i, n - i, len)) {
      case Seq::Valid:
        i += len;
        break;
      case Seq::Invalid:
        out.append(input.substr(run, i - run));
        out.append(kReplacementUtf8);
        lost_ = true;
        i += len;
        run = i;
        break;
      case Seq::Incomplete:
        out.append(input.substr(run, i - run));
        if (last) {
          out.append(kReplacementUtf8);
          lost_ = true;
        } else {
          pending_.assign(input.substr(i));
        }
        return;
    }
  }
  out.append(input.substr(run, n - run));
}

void LineSplitter::Reset() {
  buffer_.clear();
  pos_ = 0;
  last_ = false;
  end_ = {};
  nextCr_ = nextLf_ = kUnknown;
}

void LineSplitter::Feed(std::string_view text, bool last) {
  Buffer().append(text);
  Fed(last);
}

std::string& LineSplitter::Buffer() {
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  nextCr_ = nextLf_ = kUnknown;
  return buffer_;
}

size_t LineSplitter::Find(char c, size_t& cache) const {
  if (cache == kUnknown || cache < pos_) {
    const void* hit = std::memchr(buffer_.data() + pos_, c, buffer_.size() - pos_);
    cache = hit ? static_cast<size_t>(static_cast<const char*>(hit) - buffer_.data()) : buffer_.size();
  }
  return cache;
}

bool LineSplitter::Next(std::string_view& line) {
  const size_t size = buffer_.size();
  if (pos_ >= size) return false;
  const char* base = buffer_.data();
  // Each of CR and LF is looked for once per occurrence, so a file that uses only one
  // of them is not scanned to its end for the other at every line.
  const size_t end = std::min(Find('\r', nextCr_), Find('\n', nextLf_));
  if (end == size) {
    if (!last_) return false;  // the line may go on in the next piece
    line = std::string_view(base + pos_, size - pos_);
    pos_ = size;
    end_ = {};
    return true;
  }
  size_t next = end + 1;
  if (base[end] == '\r') {
    if (next == size && !last_) return false;  // an LF may follow in the next piece
    if (next < size && base[next] == '\n') ++next;
  }
  line = std::string_view(base + pos_, end - pos_);
  pos_ = next;
  end_ = next - end == 2 ? std::string_view("\r\n") : base[end] == '\r' ? std::string_view("\r") : std::string_view("\n");
  return true;
}

size_t TextLineReader::BlockSize = 256 << 10;

TextLineReader::TextLineReader(int fd, TextEncoding encoding, bool atStart, uint64_t length)
    : fd_(fd), decoder_(encoding, atStart), length_(length) {}

TextLineReader::~TextLineReader() {
  if (fd_ >= 0) close(fd_);
}

namespace {

int OpenForReading(const FolderItem& file, FileResult& result) {
  // A FIFO or a device chosen by mistake would block or never end.
  int fd = file.IsValid() ? OpenRegularFile(file.AbsolutePath()) : -1;
  if (fd < 0) result = FileResult::Failure(file.IsValid() ? errno : EINVAL, "ファイルを開けません");
  return fd;
}

}  // namespace

std::unique_ptr<TextLineReader> TextLineReader::Open(const FolderItem& file, TextEncoding encoding,
                                                     FileResult* why) {
  FileResult result;
  const int fd = OpenForReading(file, result);
  if (why) *why = result;
  if (fd < 0) return nullptr;
  return std::unique_ptr<TextLineReader>(new TextLineReader(fd, encoding, true, UINT64_MAX));
}

std::unique_ptr<TextLineReader> TextLineReader::OpenRange(const FolderItem& file, TextEncoding encoding,
                                                          uint64_t offset, uint64_t length, FileResult* why) {
  FileResult result;
  int fd = OpenForReading(file, result);
  if (fd >= 0 && lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    result = FileResult::Failure(errno, "ファイルを読めません");
    close(fd);
    fd = -1;
  }
  if (why) *why = result;
  if (fd < 0) return nullptr;
  return std::unique_ptr<TextLineReader>(new TextLineReader(fd, encoding, offset == 0, length));
}

bool TextLineReader::ReadRange(uint64_t offset, uint64_t length, FileResult* why) {
  FileResult result;
  if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) result = FileResult::Failure(errno, "ファイルを読めません");
  if (why) *why = result;
  failure_ = result;
  decoder_.Reset(offset == 0);
  lines_.Reset();
  bytesRead_ = 0;
  length_ = length;
  end_ = !result.ok;
  return result.ok;
}

std::vector<uint64_t> LineStarts(const FolderItem& file, int parts) {
  FileResult ignored;
  const int fd = OpenForReading(file, ignored);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    if (fd >= 0) close(fd);
    return {0, 0};
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  std::vector<uint64_t> starts{0};
  char buffer[4096];
  for (int k = 1; k < parts; ++k) {
    uint64_t at = std::max(starts.back(), size / parts * k);
    for (;;) {
      const ssize_t n = pread(fd, buffer, sizeof buffer, static_cast<off_t>(at));
      if (n <= 0) {
        at = size;
        break;
      }
      const void* lf = std::memchr(buffer, '\n', static_cast<size_t>(n));
      if (lf) {
        at += static_cast<uint64_t>(static_cast<const char*>(lf) - buffer) + 1;
        break;
      }
      at += static_cast<uint64_t>(n);
    }
    if (at >= size) break;
    if (at > starts.back()) starts.push_back(at);
  }
  close(fd);
  starts.push_back(size);
  return starts;
}

bool TextLineReader::Fill() {
  if (end_) return false;
  block_.resize(static_cast<size_t>(std::min<uint64_t>(BlockSize, length_ - bytesRead_)));
  ssize_t n = 0;
  while (!block_.empty()) {
    n = read(fd_, block_.data(), block_.size());
    if (n >= 0 || errno != EINTR) break;
  }
  if (n < 0) {
    failure_ = FileResult::Failure(errno, "ファイルを読めません");
    end_ = true;
    return false;
  }
  bytesRead_ += static_cast<uint64_t>(n);
  end_ = n == 0;
  decoder_.Decode(std::string_view(block_.data(), static_cast<size_t>(n)), end_, lines_.Buffer());
  lines_.Fed(end_);
  return true;
}

bool TextLineReader::ReadLine(std::string_view& line) {
  for (;;) {
    if (lines_.Next(line)) return true;
    if (!failure_.ok || lines_.Done() || !Fill()) return false;
  }
}

}  // namespace fw
