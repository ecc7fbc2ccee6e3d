/*
 * Names, guesses and converts the Japanese encodings and Unicode forms a TextEncoding can be, with
 * ICU doing every conversion. GuessJapaneseEncoding tries readings in a fixed order (byte-order
 * mark, plain ASCII, strict UTF-8, then EUC-JP and windows-31j checked side by side) and returns
 * the first that fits. GetTextConverter opens a pair of ICU converters whose error callbacks share
 * one LossFlag. Convert runs text through both, pivoting through UTF-16, and reads that flag
 * afterwards to report whether anything was substituted.
 */
#include "platform/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <array>

#include "platform/Strings.h"

namespace fw {

std::string_view TextEncoding::InternetName() const {
  switch (kind_) {
    case Kind::UTF8: return "UTF-8";
    case Kind::UTF16: return "UTF-16";
    case Kind::ShiftJIS: return "Shift_JIS";
    case Kind::EUCJP: return "EUC-JP";
    case Kind::ISO2022JP: return "ISO-2022-JP";
  }
  // Reached only for a kind outside the listed enumerators.
  return "UTF-8";
}

// variant is ignored and an unmatched base gives nullopt; for base 0x0100, format 2 selects UTF-8
// and every other format selects UTF-16.
std::optional<TextEncoding> GetTextEncoding(int base, int variant, int format) {
  (void)variant;
  switch (base) {
    case 0x0001:
    case 0x0A01:
    case 0x0421: return Encodings::ShiftJIS();
    case 0x0820: return Encodings::ISO2022JP();
    case 0x0920: return Encodings::EUCJP();
    case 0x0100: return format == 2 ? Encodings::UTF8() : Encodings::UTF16();
    case 0x08000100: return Encodings::UTF8();
  }
  return std::nullopt;
}

// ---- guessing ----

namespace {

using Bytes = const unsigned char*;

// True only for 7-bit text holding an ESC followed by '$' or '('. A byte of 0x80 or more rules it
// out, and an ESC as the final byte does not count; "\x1B$B" gives true.
bool LooksIso2022(Bytes p, size_t n) {
  bool escape = false;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] >= 0x80) return false;
    if (p[i] == 0x1B && i + 1 < n && (p[i + 1] == '$' || p[i + 1] == '(')) escape = true;
  }
  return escape;
}

// The narrowed range for the first continuation byte refuses overlong forms (E0 needs A0+, F0
// needs 90+), surrogates (ED at most 9F) and code points past U+10FFFF (F4 at most 8F). C0, C1 and
// F5 up are never leads. A sequence cut at the end fails the whole text, so E0 80 80 fails at the
// range check.
bool StrictUtf8(Bytes p, size_t n) {
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) { ++i; continue; }
    size_t len;
    unsigned lo = 0x80, hi = 0xBF;  // allowed range of the first continuation byte
    if (b >= 0xC2 && b <= 0xDF) len = 2;
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; if (b == 0xE0) lo = 0xA0; if (b == 0xED) hi = 0x9F; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; if (b == 0xF0) lo = 0x90; if (b == 0xF4) hi = 0x8F; }
    else return false;
    if (i + len > n) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// EUC-JP allows no byte from 0x80 to 0x9F but the single shifts 0x8E and 0x8F.
bool StrictEucJp(Bytes p, size_t n, bool& kanaRowsOnly) {
  // Stays true only while every two-byte character has a lead from A1 to A5. A single shift or any
  // higher lead clears it, and ASCII-only input leaves it true.
  kanaRowsOnly = true;
  auto gr = [](unsigned char c) { return c >= 0xA1 && c <= 0xFE; };
  for (size_t i = 0; i < n;) {
    unsigned char b = p[i];
    if (b < 0x80) { ++i; continue; }
    if (b == 0x8E) {
      if (i + 1 >= n || p[i + 1] < 0xA1 || p[i + 1] > 0xDF) return false;
      kanaRowsOnly = false;
      i += 2;
    } else if (b == 0x8F) {
      // i + 2 >= n demands that both trailing bytes be present.
      if (i + 2 >= n || !gr(p[i + 1]) || !gr(p[i + 2])) return false;
      kanaRowsOnly = false;
      i += 3;
    } else if (gr(b)) {
      if (i + 1 >= n || !gr(p[i + 1])) return false;
      if (b > 0xA5) kanaRowsOnly = false;
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Single bytes are below 0x80 or A1–DF. Leads 81–9F and E0–FC need a trail from 40 to FC other
// than 7F, and 80, A0 and FD–FF are refused. hasDoubleByte turns true once any lead/trail pair is
// seen.
bool StrictCp932(Bytes p, size_t n, bool& hasDoubleByte) {
  hasDoubleByte = false;
  for (size_t i = 0; i < n;) {
    unsigned char b = p[i];
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) { ++i; continue; }
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
      if (i + 1 >= n) return false;
      unsigned char t = p[i + 1];
      if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
      hasDoubleByte = true;
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

std::optional<TextEncoding> GuessJapaneseEncoding(std::string_view bytes) {
  Bytes p = reinterpret_cast<Bytes>(bytes.data());
  size_t n = bytes.size();
  // Either UTF-16 mark wins on its first two bytes alone; a UTF-8 mark falls through to
  // StrictUtf8, since it is valid UTF-8.
  if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) return Encodings::UTF16();
  if (IsAscii(bytes)) {
    if (LooksIso2022(p, n)) return Encodings::ISO2022JP();
    return Encodings::UTF8();
  }
  if (StrictUtf8(p, n)) return Encodings::UTF8();
  bool kanaRowsOnly = false, hasDoubleByte = false;
  bool euc = StrictEucJp(p, n, kanaRowsOnly);
  bool sjis = StrictCp932(p, n, hasDoubleByte);
  // Text in half-width kana reads as EUC-JP as well; our own files are windows-31j,
  // so the windows-31j reading wins unless the EUC-JP one is plain kana or symbols.
  if (euc && (!sjis || hasDoubleByte || kanaRowsOnly)) return Encodings::EUCJP();
  if (sjis) return Encodings::ShiftJIS();
  return std::nullopt;
}

// ---- converting ----

namespace {

// UTF-16 is read by ICU's BOM-sniffing converter but written big-endian with a mark
// of our own, so that the bytes do not depend on the machine's byte order.
const char* IcuName(TextEncoding e, bool asDestination) {
  switch (e.kind()) {
    case TextEncoding::Kind::UTF8: return "UTF-8";
    case TextEncoding::Kind::UTF16: return asDestination ? "UTF-16BE" : "UTF-16";
    // Shift-JIS uses the windows-31j table, the same byte ranges StrictCp932 accepts.
    case TextEncoding::Kind::ShiftJIS: return "windows-31j";
    case TextEncoding::Kind::EUCJP: return "EUC-JP";
    case TextEncoding::Kind::ISO2022JP: return "ISO-2022-JP";
  }
  return "UTF-8";
}

// One per converter. Both callbacks reach it through their context pointer, and Convert clears it
// before each run and reads it after.
struct LossFlag {
  bool lost = false;
};

void FromUnicodeNoting(const void* context, UConverterFromUnicodeArgs* args, const UChar* units,
                       int32_t length, UChar32 cp, UConverterCallbackReason reason, UErrorCode* err) {
  // Reasons up to UCNV_IRREGULAR are unassigned, illegal or irregular input. Reset, close and
  // clone calls lie above it and lose nothing, so they must not set the flag.
  if (reason <= UCNV_IRREGULAR) static_cast<LossFlag*>(const_cast<void*>(context))->lost = true;
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, cp, reason, err);
}

void ToUnicodeNoting(const void* context, UConverterToUnicodeArgs* args, const char* bytes,
                     int32_t length, UConverterCallbackReason reason, UErrorCode* err) {
  (void)bytes;
  (void)length;
  if (reason > UCNV_IRREGULAR) return;
  static_cast<LossFlag*>(const_cast<void*>(context))->lost = true;
  // Always U+FFFD: some tables would substitute the control character SUB instead.
  static const UChar kReplacement = 0xFFFD;
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

}  // namespace

struct TextConverter::Impl {
  UConverter* from = nullptr;
  UConverter* to = nullptr;
  // mutable so the const Convert can clear and read it.
  mutable LossFlag flag;
  // The UTF-16BE converter writes no mark, so Convert puts FE FF in front itself when this is set.
  bool writeBom = false;
  ~Impl() {
    if (from) ucnv_close(from);
    if (to) ucnv_close(to);
  }
};

TextConverter::TextConverter(TextEncoding source, TextEncoding destination, std::unique_ptr<Impl> impl)
    : source_(source), destination_(destination), impl_(std::move(impl)) {}

TextConverter::~TextConverter() = default;

std::shared_ptr<TextConverter> GetTextConverter(TextEncoding source, TextEncoding destination,
                                                bool writeByteOrderMark) {
  auto impl = std::make_unique<TextConverter::Impl>();
  UErrorCode err = U_ZERO_ERROR;
  impl->from = ucnv_open(IcuName(source, false), &err);
  impl->to = ucnv_open(IcuName(destination, true), &err);
  // ICU calls return at once when err already failed, so this one check covers both opens.
  if (U_FAILURE(err) || !impl->from || !impl->to) return nullptr;
  impl->writeBom = writeByteOrderMark && destination.kind() == TextEncoding::Kind::UTF16;
  // ISO-2022-JP has no half-width kana; mail practice writes them full-width, which
  // ICU's fallbacks do. Other encodings stay exact so that a round trip is faithful.
  if (destination.kind() == TextEncoding::Kind::ISO2022JP) ucnv_setFallback(impl->to, true);
  // Its failure is cleared on the next line so that the callbacks still get set.
  ucnv_setSubstChars(impl->to, "?", 1, &err);
  err = U_ZERO_ERROR;  // UTF-16 takes no one-byte substitute; its own is fine
  ucnv_setFromUCallBack(impl->to, FromUnicodeNoting, &impl->flag, nullptr, nullptr, &err);
  ucnv_setToUCallBack(impl->from, ToUnicodeNoting, &impl->flag, nullptr, nullptr, &err);
  if (U_FAILURE(err)) return nullptr;
  return std::shared_ptr<TextConverter>(new TextConverter(source, destination, std::move(impl)));
}

std::string TextConverter::Convert(std::string_view text) const {
  bool lost = false;
  return Convert(text, lost);
}

std::string TextConverter::Convert(std::string_view text, bool& lost) const {
  lost = false;
  // Empty text gives empty output, with no mark even when one is asked for.
  if (text.empty()) return {};
  // ASCII is the same bytes in every ASCII-compatible encoding (ISO-2022-JP too,
  // as long as no escape byte starts a shift).
  if (source_.AsciiCompatible() && destination_.AsciiCompatible() && IsAscii(text) &&
      (source_.kind() != TextEncoding::Kind::ISO2022JP || text.find('\x1B') == std::string_view::npos))
    return std::string(text);

  impl_->flag.lost = false;
  std::string out;
  // Twice the input plus room for a mark; 10 bytes start with 36. An overflow doubles it.
  out.resize(text.size() * 2 + 16);
  size_t bom = 0;
  if (impl_->writeBom) {
    out[0] = '\xFE';
    out[1] = '\xFF';
    bom = 2;
  }
  std::array<UChar, 2048> pivot;
  UChar* pivotSource = pivot.data();
  UChar* pivotTarget = pivot.data();
  const char* src = text.data();
  const char* srcLimit = text.data() + text.size();
  char* target = out.data() + bom;
  // Only the first pass resets the converters. A pass after an overflow resumes mid-stream with
  // the pivot contents kept, and flush stays true because all input is given at once.
  bool reset = true;
  for (;;) {
    UErrorCode err = U_ZERO_ERROR;
    ucnv_convertEx(impl_->to, impl_->from, &target, out.data() + out.size(), &src, srcLimit,
                   pivot.data(), &pivotSource, &pivotTarget, pivot.data() + pivot.size(), reset, true, &err);
    reset = false;
    if (err == U_BUFFER_OVERFLOW_ERROR) {
      // The written length is saved before resize, which may move the buffer; target is rebuilt
      // from it.
      size_t used = static_cast<size_t>(target - out.data());
      out.resize(out.size() * 2);
      target = out.data() + used;
      continue;
    }
    // Any other error returns the input bytes unchanged, with lost set.
    if (U_FAILURE(err)) {
      // Nothing sensible came out; hand the text back rather than a fragment.
      lost = true;
      return std::string(text);
    }
    break;
  }
  // Trims the spare room down to the bytes written, mark included.
  out.resize(static_cast<size_t>(target - out.data()));
  lost = impl_->flag.lost;
  return out;
}

// The same strict rules the guesser uses, so text accepted here is guessed as UTF-8 too.
bool IsValidUtf8(std::string_view bytes) {
  return StrictUtf8(reinterpret_cast<Bytes>(bytes.data()), bytes.size());
}

}  // namespace fw
