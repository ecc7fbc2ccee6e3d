#pragma once
// Text encodings the program meets in files, on the clipboard and in add-ons, with
// converters between them and a guesser for Japanese text. Bytes in these encodings
// exist only on their way in and out; in memory text is UTF-8.
//
// "Shift-JIS" and MacJapanese are both windows-31j (CP932), the Japanese encoding
// that files from either platform actually use; the system default is UTF-8.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

class TextEncoding {
 public:
  enum class Kind { UTF8, UTF16, ShiftJIS, EUCJP, ISO2022JP };

  constexpr explicit TextEncoding(Kind kind) : kind_(kind) {}
  constexpr Kind kind() const { return kind_; }

  // "UTF-8", "UTF-16", "Shift_JIS", "EUC-JP", "ISO-2022-JP".
  std::string_view InternetName() const;
  // Whether ASCII bytes stand for themselves in this encoding.
  bool AsciiCompatible() const { return kind_ != Kind::UTF16; }

  constexpr bool operator==(const TextEncoding&) const = default;

 private:
  Kind kind_;
};

namespace Encodings {
constexpr TextEncoding UTF8() { return TextEncoding(TextEncoding::Kind::UTF8); }
constexpr TextEncoding UTF16() { return TextEncoding(TextEncoding::Kind::UTF16); }
constexpr TextEncoding ShiftJIS() { return TextEncoding(TextEncoding::Kind::ShiftJIS); }
constexpr TextEncoding MacJapanese() { return ShiftJIS(); }
constexpr TextEncoding EUCJP() { return TextEncoding(TextEncoding::Kind::EUCJP); }
constexpr TextEncoding ISO2022JP() { return TextEncoding(TextEncoding::Kind::ISO2022JP); }
constexpr TextEncoding SystemDefault() { return UTF8(); }
}  // namespace Encodings

// An encoding from a Mac text-encoding base value (0x0820 ISO-2022-JP, 0x0920 EUC-JP,
// 1 / 0x0A01 / 0x0421 Japanese, 0x0100 Unicode: format 2 is UTF-8, else UTF-16);
// nothing for a value we do not carry.
std::optional<TextEncoding> GetTextEncoding(int base, int variant = 0, int format = 0);

// Our guess at the encoding of Japanese text: a UTF-16 byte-order mark means UTF-16;
// escape sequences in 7-bit text mean ISO-2022-JP; then strict UTF-8 (plain ASCII
// included), strict EUC-JP, strict windows-31j; otherwise nothing. Where text reads
// as both EUC-JP and windows-31j, the EUC-JP reading wins unless the windows-31j
// reading is only half-width kana and the EUC-JP one is not kana or symbols.
std::optional<TextEncoding> GuessJapaneseEncoding(std::string_view bytes);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or cut
// sequences).
bool IsValidUtf8(std::string_view bytes);

// Converts bytes of one encoding into another. Characters the destination lacks are
// written as "?", malformed source bytes as U+FFFD (or its "?"); Convert tells the
// caller through `lost` so that nothing disappears unnoticed.
// UTF-16 is read with a byte-order mark of either order (big-endian without one) and
// written big-endian with exactly one mark at the front of each converted text,
// unless the converter was made without it, for a text written piece by piece.
class TextConverter {
 public:
  ~TextConverter();
  TextConverter(const TextConverter&) = delete;
  TextConverter& operator=(const TextConverter&) = delete;

  TextEncoding Source() const { return source_; }
  TextEncoding Destination() const { return destination_; }

  std::string Convert(std::string_view text) const;
  std::string Convert(std::string_view text, bool& lost) const;

 private:
  friend std::shared_ptr<TextConverter> GetTextConverter(TextEncoding, TextEncoding, bool);
  struct Impl;
  TextConverter(TextEncoding source, TextEncoding destination, std::unique_ptr<Impl> impl);
  TextEncoding source_, destination_;
  std::unique_ptr<Impl> impl_;
};

// A converter for the pair, or nothing when the platform has none.
std::shared_ptr<TextConverter> GetTextConverter(TextEncoding source, TextEncoding destination,
                                                bool writeByteOrderMark = true);

}  // namespace fw
