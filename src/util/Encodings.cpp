/*
 * Maps the program's encoding names to platform encodings and converts text between them. The
 * pairs in kCachedPairs use converters that gEncInit caches in shared globals; every other pair
 * gets a converter made for the call. gEncText resolves "Auto" through gEncTextGetEnc's guess
 * before it looks for a cached pair. gEncUTF8, gEncUTF8alt and gEncSJIS each guess the text's
 * encoding and convert only when the guess calls for it. Until gEncInit has run, every conversion
 * goes through gEncTextEtc.
 */
#include "util/Encodings.h"

#include <optional>

#include "platform/Strings.h"

using fw::EqualText;
using fw::TextConverter;
using fw::TextEncoding;
namespace Encodings = fw::Encodings;

std::shared_ptr<TextConverter> gTc_SJISUTF8;
std::shared_ptr<TextConverter> gTc_UTF16UTF8;
std::shared_ptr<TextConverter> gTc_UTF8SJIS;
std::shared_ptr<TextConverter> gTc_UTF16SJIS;
std::shared_ptr<TextConverter> gTc_UTF8UTF16;
std::shared_ptr<TextConverter> gTc_EUCUTF8;
std::shared_ptr<TextConverter> gTc_JISUTF8;

namespace {

struct CachedPair {
  std::string_view source, target;
  std::shared_ptr<TextConverter>* converter;
};

// Each entry ties a source and target name to the global that gEncInit fills. gEncText matches the
// names through EqualText, so a pair that is not listed here always takes the per-call path.
const CachedPair kCachedPairs[] = {
    {"Shift-JIS", "UTF-8", &gTc_SJISUTF8},  {"UTF-16", "UTF-8", &gTc_UTF16UTF8},
    {"UTF-8", "Shift-JIS", &gTc_UTF8SJIS},  {"UTF-16", "Shift-JIS", &gTc_UTF16SJIS},
    {"UTF-8", "UTF-16", &gTc_UTF8UTF16},    {"EUC", "UTF-8", &gTc_EUCUTF8},
    {"JIS", "UTF-8", &gTc_JISUTF8},
};

// What the callers act on: the guess's internet name, or `fallback` without a guess.
std::string_view GuessedInternetName(std::string_view text, std::string_view fallback) {
  std::optional<TextEncoding> guess = fw::GuessJapaneseEncoding(text);
  return guess ? guess->InternetName() : fallback;
}

bool IsUtf16Name(std::string_view name) { return EqualText(name, "UTF-16") || EqualText(name, "UNICODE-2-0"); }

}  // namespace

void gEncInit() {
  // When GetTextConverter gives no converter for a pair, its global stays empty, and gEncText then
  // falls back to gEncTextEtc.
  for (const auto& pair : kCachedPairs)
    *pair.converter = fw::GetTextConverter(gEncGet(pair.source), gEncGet(pair.target));
}

TextEncoding gEncGet(std::string_view name) {
  if (EqualText(name, "Shift-JIS")) return Encodings::MacJapanese();
  if (EqualText(name, "UTF-8")) return Encodings::UTF8();
  if (EqualText(name, "UTF-16")) return Encodings::UTF16();
  if (EqualText(name, "JIS")) return *fw::GetTextEncoding(0x0820, 0, 0);
  if (EqualText(name, "EUC")) return *fw::GetTextEncoding(0x0920, 0, 0);
  return Encodings::SystemDefault();  // "デフォルト", "Auto" and every other name
}

std::string gEncTextGetEnc(std::string_view text) {
  std::string_view name = GuessedInternetName(text, "");
  if (EqualText(name, "Shift_JIS")) return "Shift-JIS";
  if (IsUtf16Name(name)) return "UTF-16";
  if (EqualText(name, "UTF-8")) return "UTF-8";
  return "デフォルト";
}

std::string gEncTextEtc(std::string_view text, std::string_view source, std::string_view target, bool& lost) {
  lost = false;
  TextEncoding from = gEncGet(source), to = gEncGet(target);
  // When both names give the same internet name, the text comes back unchanged and lost stays
  // false. The same happens when no converter can be made.
  if (EqualText(from.InternetName(), to.InternetName())) return std::string(text);
  auto converter = fw::GetTextConverter(from, to);
  if (!converter) return std::string(text);
  return converter->Convert(text, lost);
}

std::string gEncText(std::string_view text, std::string_view source, std::string_view target, bool& lost) {
  std::string guessed;
  if (EqualText(source, "Auto")) {
    guessed = gEncTextGetEnc(text);
    source = guessed;
  }
  for (const auto& pair : kCachedPairs) {
    if (!EqualText(source, pair.source) || !EqualText(target, pair.target)) continue;
    if (*pair.converter) return (*pair.converter)->Convert(text, lost);
    break;
  }
  return gEncTextEtc(text, source, target, lost);
}

std::string gEncText(std::string_view text, std::string_view source, std::string_view target) {
  bool lost = false;
  return gEncText(text, source, target, lost);
}

namespace {

std::string ToUtf8As(std::string_view text, std::string_view internetName) {
  if (EqualText(internetName, "Shift_JIS")) return gEncText(text, "Shift-JIS", "UTF-8");
  if (IsUtf16Name(internetName)) return gEncText(text, "UTF-16", "UTF-8");
  // Text in memory is UTF-8. Bytes that are not (a short Shift-JIS text that also reads
  // as EUC-JP, such as "七", or no guess at all) are read as Shift-JIS, the encoding of
  // every stored text that is not UTF-8; what cannot be read becomes U+FFFD.
  if (!fw::IsValidUtf8(text)) return gEncText(text, "Shift-JIS", "UTF-8");
  return std::string(text);
}

}  // namespace

std::string gEncUTF8alt(std::string_view text, std::string_view assumed) {
  return ToUtf8As(text, GuessedInternetName(text, assumed));
}

std::string gEncUTF8(std::string_view text) { return ToUtf8As(text, GuessedInternetName(text, "")); }

std::string gEncSJIS(std::string_view text) {
  std::string_view name = GuessedInternetName(text, "");
  bool lost = false;
  if (EqualText(name, "UTF-8")) {
    std::string sjis = gEncText(text, "UTF-8", "Shift-JIS", lost);
    // When a character would be lost, the UTF-8 text is returned as it is instead of with "?" in
    // its place.
    return lost ? std::string(text) : sjis;
  }
  if (IsUtf16Name(name)) {
    std::string sjis = gEncText(text, "UTF-16", "Shift-JIS", lost);
    // UTF-16 that Shift-JIS cannot hold whole goes to UTF-8 instead, so no character turns into
    // "?".
    return lost ? gEncText(text, "UTF-16", "UTF-8") : sjis;
  }
  return std::string(text);
}
