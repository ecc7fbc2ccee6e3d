#include "storage/CellText.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/TextEncoding.h"
#include "util/Encodings.h"

namespace {

using Byte = unsigned char;

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Shift-JIS is stateless, so converting a text is converting each character alone.
// The tables hold what the converter gives for each character, asked the first time
// the character is met.
class ShiftJisTables {
 public:
  static constexpr uint32_t kUnknown = 0xFFFFFFFF;
  static constexpr uint32_t kUnmapped = 0xFFFFFFFE;

  ShiftJisTables()
      : toUnicode_(0x10000, kUnknown),
        fromUnicode_(0x10000, kUnknown),
        decoder_(fw::GetTextConverter(fw::Encodings::ShiftJIS(), fw::Encodings::UTF8())),
        encoder_(fw::GetTextConverter(fw::Encodings::UTF8(), fw::Encodings::ShiftJIS())) {}

  // The code point of a one- or two-byte code (lead * 256 + trail), or kUnmapped.
  uint32_t ToUnicode(uint32_t code) {
    uint32_t& entry = toUnicode_[code];
    if (entry == kUnknown) {
      std::string bytes;
      if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
      bytes.push_back(static_cast<char>(code & 0xFF));
      entry = SingleCodePoint(Convert(decoder_.get(), bytes));
    }
    return entry;
  }

  // The one- or two-byte code of a code point of the basic plane, or kUnmapped.
  uint32_t FromUnicode(char32_t cp) {
    uint32_t& entry = fromUnicode_[cp];
    if (entry == kUnknown) {
      std::string text;
      AppendUtf8(text, cp);
      const std::string bytes = Convert(encoder_.get(), text);
      uint32_t code = kUnmapped;
      if (bytes.size() == 1 && !missing_) code = static_cast<Byte>(bytes[0]);
      if (bytes.size() == 2 && !missing_)
        code = uint32_t(static_cast<Byte>(bytes[0])) << 8 | static_cast<Byte>(bytes[1]);
      returns_[cp] = code != kUnmapped && IsWellFormedCode(code) && ToUnicode(code) == cp;
      entry = code;
    }
    return entry;
  }

  // True when the code FromUnicode gives is read back by the reader's rules (well-formed
  // windows-31j through ToUnicode) as the same character. Call after FromUnicode.
  bool ReadsBack(char32_t cp) const { return returns_[cp]; }

  // The code of a character that has one and reads back as itself, for the writer's
  // inner loop (half the size of FromUnicode's table); kDeclined for any other.
  static constexpr uint16_t kDeclined = 0xFFFF;
  uint16_t PlainCode(char32_t cp) {
    uint16_t& entry = plainCodes_[cp];
    if (entry == 0) {
      const uint32_t code = FromUnicode(cp);
      entry = code == kUnmapped || code == 0 || !ReadsBack(cp) ? kDeclined : static_cast<uint16_t>(code);
    }
    return entry;
  }
  // True when every 7-bit code but NUL reads as the character of the same value.
  bool AsciiReadsAsItself() {
    if (!asciiReadKnown_) {
      asciiReadsAsItself_ = true;
      for (uint32_t code = 1; code < 0x80; ++code)
        asciiReadsAsItself_ = asciiReadsAsItself_ && ToUnicode(code) == code;
      asciiReadKnown_ = true;
    }
    return asciiReadsAsItself_;
  }
  // True when every 7-bit character but NUL is its own code and reads back as itself.
  bool AsciiIsItself() {
    if (asciiKnown_) return asciiIsItself_;
    asciiIsItself_ = true;
    for (char32_t cp = 1; cp < 0x80; ++cp) asciiIsItself_ = asciiIsItself_ && PlainCode(cp) == cp;
    asciiKnown_ = true;
    return asciiIsItself_;
  }

 private:
  std::string Convert(const fw::TextConverter* converter, const std::string& text) {
    missing_ = true;
    if (!converter) return {};
    bool lost = false;
    std::string result = converter->Convert(text, lost);
    missing_ = lost || result.empty();
    return result;
  }

  uint32_t SingleCodePoint(const std::string& utf8) const {
    if (missing_ || utf8.empty()) return kUnmapped;
    const Byte* p = reinterpret_cast<const Byte*>(utf8.data());
    const size_t n = utf8.size();
    if (n == 1) return p[0];
    if (n == 2) return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    if (n == 3) return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return kUnmapped;
  }

  // A single byte that is no lead byte, or a lead byte with a trail byte.
  static bool IsWellFormedCode(uint32_t code) {
    if (code <= 0xFF) return code < 0x80 || (code >= 0xA1 && code <= 0xDF);
    const uint32_t b = code >> 8, t = code & 0xFF;
    return ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && t >= 0x40 && t != 0x7F &&
           t <= 0xFC;
  }

  std::vector<uint32_t> toUnicode_;
  std::vector<uint32_t> fromUnicode_;
  std::vector<bool> returns_ = std::vector<bool>(0x10000, false);
  std::vector<uint16_t> plainCodes_ = std::vector<uint16_t>(0x10000, 0);
  bool asciiKnown_ = false, asciiIsItself_ = false;
  bool asciiReadKnown_ = false, asciiReadsAsItself_ = false;
  std::shared_ptr<fw::TextConverter> decoder_;
  std::shared_ptr<fw::TextConverter> encoder_;
  bool missing_ = false;
};

ShiftJisTables& Tables() {
  static ShiftJisTables tables;
  return tables;
}

// The character of well-formed UTF-8 at p[i] that Shift-JIS could hold (one to three
// bytes, no surrogate): its length, or 0.
size_t Utf8At(const Byte* p, size_t i, size_t n, char32_t& cp) {
  const Byte b = p[i];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
    cp = (b & 0x1Fu) << 6 | (p[i + 1] & 0x3Fu);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 && (p[i + 2] & 0xC0) == 0x80) {
    cp = (b & 0x0Fu) << 12 | (p[i + 1] & 0x3Fu) << 6 | (p[i + 2] & 0x3Fu);
    return cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF) ? 3 : 0;
  }
  return 0;  // four bytes lie outside Shift-JIS; anything else is not UTF-8
}

// UTF-8 to Shift-JIS through the tables, into `out` (room for n bytes: no character
// takes more bytes in Shift-JIS than in UTF-8); the number of bytes written, or npos
// when a character has no Shift-JIS code or the text is not UTF-8, which the general
// conversion handles. `readsBack` tells whether every character's code reads back as
// that character.
size_t ShiftJisInto(char* const out, const Byte* p, size_t n, bool& readsBack) {
  ShiftJisTables& tables = Tables();
  char* o = out;
  readsBack = true;
  for (size_t i = 0; i < n;) {
    char32_t cp = 0;
    const size_t len = Utf8At(p, i, n, cp);
    const uint32_t code = len ? tables.FromUnicode(cp) : ShiftJisTables::kUnmapped;
    if (code == ShiftJisTables::kUnmapped) return std::string_view::npos;
    readsBack = readsBack && tables.ReadsBack(cp);
    if (code > 0xFF) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
    i += len;
  }
  return static_cast<size_t>(o - out);
}

// ShiftJisInto for texts whose every character reads back as itself; npos for any other.
size_t PlainShiftJisInto(char* const out, const Byte* p, size_t n) {
  ShiftJisTables& tables = Tables();
  const bool ascii = tables.AsciiIsItself();
  char* o = out;
  for (size_t i = 0; i < n;) {
    const Byte b = p[i];
    if (b < 0x80 && b != 0 && ascii) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t len = Utf8At(p, i, n, cp);
    const uint16_t code = len ? tables.PlainCode(cp) : ShiftJisTables::kDeclined;
    if (code == ShiftJisTables::kDeclined) return std::string_view::npos;
    if (code > 0xFF) *o++ = static_cast<char>(code >> 8);
    *o++ = static_cast<char>(code & 0xFF);
    i += len;
  }
  return static_cast<size_t>(o - out);
}

bool AppendShiftJis(std::string& out, const Byte* p, size_t n, bool& readsBack) {
  const size_t start = out.size();
  out.resize(start + n);
  const size_t written = ShiftJisInto(out.data() + start, p, n, readsBack);
  if (written == std::string_view::npos) {
    out.resize(start);
    return false;
  }
  out.resize(start + written);
  return true;
}

bool StartsWithByteOrderMark(std::string_view bytes) {
  return bytes.size() >= 2 && ((bytes[0] == '\xFE' && bytes[1] == '\xFF') ||
                               (bytes[0] == '\xFF' && bytes[1] == '\xFE'));
}

// Shift-JIS to UTF-8 through the tables into `out`, which has room for 3 * n bytes (no
// character takes more than three bytes of UTF-8, nor fewer than one of Shift-JIS):
// the number of bytes written, or npos.
size_t FromShiftJisInto(char* const out, const Byte* p, size_t n) {
  ShiftJisTables& tables = Tables();
  const bool ascii = tables.AsciiReadsAsItself();
  char* o = out;
  for (size_t i = 0; i < n;) {
    const Byte b = p[i];
    if (b < 0x80 && b != 0 && ascii) {
      *o++ = static_cast<char>(b);
      ++i;
      continue;
    }
    uint32_t code = b;
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      const Byte t = i + 1 < n ? p[i + 1] : 0;
      if (t < 0x40 || t == 0x7F || t > 0xFC) return std::string_view::npos;
      code = uint32_t(b) << 8 | t;
      i += 2;
    } else if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
      ++i;
    } else {
      return std::string_view::npos;
    }
    const uint32_t cp = tables.ToUnicode(code);
    if (cp == ShiftJisTables::kUnmapped) return std::string_view::npos;
    if (cp < 0x80) {
      *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return static_cast<size_t>(o - out);
}

// Shift-JIS to UTF-8 through the tables, for well-formed windows-31j: single bytes and
// lead-trail pairs only. Every stored text that is neither UTF-16 nor UTF-8 is read as
// windows-31j, whatever else it might also be guessed to be, so such text needs no
// guess. False (with out as it came) for anything else, which the general conversion
// handles.
bool AppendFromShiftJis(std::string& out, const Byte* p, size_t n) {
  // A cell of usual length is made on the stack, sparing `out` a zero-filled stretch.
  constexpr size_t kSmall = 512;
  if (n <= kSmall) {
    char small[3 * kSmall];
    const size_t written = FromShiftJisInto(small, p, n);
    if (written == std::string_view::npos) return false;
    out.append(small, written);
    return true;
  }
  const size_t start = out.size();
  out.resize(start + 3 * n);
  const size_t written = FromShiftJisInto(out.data() + start, p, n);
  if (written == std::string_view::npos) {
    out.resize(start);
    return false;
  }
  out.resize(start + written);
  return true;
}

}  // namespace

namespace {

// Eight bytes with no high bit set and none equal to 0x1B.
bool PlainWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t escapes = word ^ (kOnes * 0x1B);
  return !((word | ((escapes - kOnes) & ~escapes)) & kHigh);
}

}  // namespace

bool CellTextIsPlain(std::string_view bytes) {
  const size_t n = bytes.size();
  uint64_t word = 0;  // a short text's missing bytes read as NUL, which is plain
  if (n < 8) {
    if (n == 0) return true;  // an empty view may have no bytes to copy from at all
    std::memcpy(&word, bytes.data(), n);
    return PlainWord(word);
  }
  for (size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&word, bytes.data() + i, 8);
    if (!PlainWord(word)) return false;
  }
  // The last eight bytes cover what the words above left over.
  std::memcpy(&word, bytes.data() + n - 8, 8);
  return PlainWord(word);
}

size_t EncodeCellTextToFile(std::string_view utf8, char* out) {
  if (CellTextIsPlain(utf8)) {
    if (!utf8.empty()) std::memcpy(out, utf8.data(), utf8.size());
    return utf8.size();
  }
  const size_t written = PlainShiftJisInto(out, reinterpret_cast<const Byte*>(utf8.data()), utf8.size());
  if (written == std::string_view::npos) return std::string_view::npos;
  // As AppendCellTextToFile: only Shift-JIS that no reader could take for anything else.
  const std::string_view stored(out, written);
  if (StartsWithByteOrderMark(stored) || fw::IsValidUtf8(stored)) return std::string_view::npos;
  return written;
}

void AppendCellTextToFile(std::string& out, std::string_view utf8) {
  if (CellTextIsPlain(utf8)) {
    out.append(utf8);
    return;
  }
  const size_t start = out.size();
  bool readsBack = false;
  if (!AppendShiftJis(out, reinterpret_cast<const Byte*>(utf8.data()), utf8.size(), readsBack)) {
    // A character Shift-JIS lacks: the text is stored in UTF-8, which reads back as itself.
    if (fw::IsValidUtf8(utf8)) {
      out.append(utf8);
      return;
    }
    out.append(gEncSJIS(utf8));
  }
  // A short Shift-JIS text may also be well-formed UTF-8 or EUC-JP, and the reader's
  // guess then turns it into other characters ("実" would come back as "ﾀ"). Such a
  // text is stored in UTF-8, which always reads back as itself. Shift-JIS that is not
  // UTF-8, starts with no byte-order mark and has only characters that read back as
  // themselves is read back through the same tables, so it needs no trial.
  const std::string_view stored = std::string_view(out).substr(start);
  if (readsBack && !StartsWithByteOrderMark(stored) && !fw::IsValidUtf8(stored)) return;
  static thread_local std::string readBack;
  readBack.clear();
  AppendCellTextFromFile(readBack, std::string_view(out).substr(start));
  if (readBack == utf8) return;
  out.resize(start);
  out.append(utf8);
}

std::string CellTextToFile(std::string_view utf8) {
  std::string out;
  AppendCellTextToFile(out, utf8);
  return out;
}

bool AppendCellTextFromFile(std::string& out, std::string_view bytes) {
  if (CellTextIsPlain(bytes)) {
    out.append(bytes);
    return true;
  }
  const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
  const size_t n = bytes.size();
  // A UTF-16 byte-order mark is the guesser's first test; leave such text to it.
  if (!StartsWithByteOrderMark(bytes)) {
    if (fw::IsValidUtf8(bytes)) {
      out.append(bytes);
      return true;
    }
    if (AppendFromShiftJis(out, p, n)) return true;
  }
  // Neither UTF-8 nor well-formed Shift-JIS, which hold no U+FFFD of their own here: one
  // in what the general conversion gives stands for bytes it could not read. (Only a
  // UTF-16 text, which this program never writes, could hold one as a character.)
  const size_t start = out.size();
  out.append(gEncUTF8(bytes));
  return out.find("\xEF\xBF\xBD", start) == std::string::npos;
}

std::string CellTextFromFile(std::string_view bytes) {
  std::string out;
  AppendCellTextFromFile(out, bytes);
  return out;
}
