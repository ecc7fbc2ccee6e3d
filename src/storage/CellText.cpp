#include "storage/CellText.h"

#include <memory>

#if __has_include("util/Encodings.h")
#include "platform/TextEncoding.h"
#include "util/Encodings.h"
#define ZELVO_HAVE_ENC 1
#endif

namespace {

using Byte = unsigned char;

bool IsUtf8(const Byte* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    const Byte b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    Byte lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return false;
    for (size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

bool IsOutsideEuc(Byte b) { return b >= 0x80 && b <= 0x9F && b != 0x8E && b != 0x8F; }

// Well-formed windows-31j that cannot be read as EUC-JP: it holds a byte from 0x80 to
// 0x9F other than EUC-JP's single shifts. Such text is what the guesser calls Shift-JIS
// once it is not UTF-8, so it can go straight to the converter.
bool IsPlainShiftJis(const Byte* p, size_t n) {
  bool notEuc = false;
  for (size_t i = 0; i < n;) {
    const Byte b = p[i];
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
      ++i;
      continue;
    }
    if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) return false;
    if (i + 1 >= n) return false;
    const Byte t = p[i + 1];
    if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    if (IsOutsideEuc(b) || IsOutsideEuc(t)) notEuc = true;
    i += 2;
  }
  return notEuc;
}

#ifdef ZELVO_HAVE_ENC
const fw::TextConverter* ShiftJisToUtf8() {
  static const std::shared_ptr<fw::TextConverter> converter =
      fw::GetTextConverter(fw::Encodings::ShiftJIS(), fw::Encodings::UTF8());
  return converter.get();
}
#else
std::string gEncSJIS(const std::string& s) { return s; }
std::string gEncUTF8(const std::string& s) { return s; }
struct FakeConv { std::string Convert(std::string_view s) const { return std::string(s); } };
const FakeConv* ShiftJisToUtf8() { return nullptr; }
#endif

}  // namespace

bool CellTextIsPlain(std::string_view bytes) {
  for (const char c : bytes) {
    const Byte b = static_cast<Byte>(c);
    if (b >= 0x80 || b == 0x1B) return false;
  }
  return true;
}

std::string CellTextToFile(const std::string& utf8) {
  if (CellTextIsPlain(utf8)) return utf8;
  return gEncSJIS(utf8);
}

std::string CellTextFromFile(std::string_view bytes) {
  if (CellTextIsPlain(bytes)) return std::string(bytes);
  const Byte* p = reinterpret_cast<const Byte*>(bytes.data());
  const size_t n = bytes.size();
  // A UTF-16 byte-order mark is the guesser's first test; leave such text to it.
  const bool bom = n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE));
  if (!bom) {
    if (IsUtf8(p, n)) return std::string(bytes);
    if (IsPlainShiftJis(p, n)) {
      if (auto* converter = ShiftJisToUtf8()) return converter->Convert(bytes);
    }
  }
  return gEncUTF8(std::string(bytes));
}
