/*
 * Turns a row and column into repeatable cell text and streams a whole document file of such cells
 * without building the document. It also gives helpers for temp paths and process memory. Each
 * cell seeds its own Draw from its row and column, so GeneratedCell keeps no state and gives the
 * same text in any call order. WriteGeneratedDocument writes the header, then the column entries,
 * then every cell as a four-byte length followed by the bytes CellTextToFile returns, and ends
 * with one value per row.
 */
#include "GeneratedDocument.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "storage/CellText.h"

namespace {

uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A small deterministic stream of numbers per cell.
class Draw {
 public:
  // Seeding from row and column alone lets a reader check any single cell without making the ones
  // before it.
  Draw(size_t row, size_t column) : state_(Mix(row * 131 + column)) {}
  uint32_t Next(uint32_t below) {
    state_ = Mix(state_);
    // below must be above zero; the result lies in 0 to below - 1.
    return static_cast<uint32_t>(state_ % below);
  }

 private:
  uint64_t state_;
};

// Each pool is a list of UTF-8 characters, separated by spaces.
constexpr std::string_view kKanji =
    "東 京 大 阪 名 古 屋 札 幌 福 岡 横 浜 神 戸 京 都 山 田 川 中 村 佐 藤 鈴 木 高 橋 渡 辺 "
    "伊 小 林 加 吉 松 井 森 池 本 区 市 町 丁 目 番 地 号 株 式 会 社 品 名 商 店 部 課 長 様";
constexpr std::string_view kHiragana =
    "あ い う え お か き く け こ さ し す せ そ た ち つ て と な に ぬ ね の は ひ ふ へ ほ "
    "ま み む め も や ゆ よ ら り る れ ろ わ を ん が ぎ ぐ ご ざ じ ず ぞ だ で ど ば び ぶ ぱ ょ っ ー";
constexpr std::string_view kHalfKana =
    "ｱ ｲ ｳ ｴ ｵ ｶ ｷ ｸ ｹ ｺ ｻ ｼ ｽ ｾ ｿ ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ ﾎ ﾏ ﾐ ﾑ ﾒ ﾓ ﾔ ﾕ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ｦ ﾝ ﾞ ﾟ ｰ";
// Characters that Shift-JIS cannot carry, so their cells are stored in UTF-8.
constexpr std::string_view kOutside = "𠮷 😀 ñ é Ω ß";

// Counts the spaces to learn how many entries there are, draws an index and skips that many
// spaces. In "a b c" the count is 3; k = 2 gives start 4, and end is npos, so the last entry runs
// to the end.
std::string_view Pick(std::string_view pool, Draw& d) {
  size_t count = 1;
  for (char c : pool) count += c == ' ';
  size_t k = d.Next(static_cast<uint32_t>(count));
  size_t start = 0;
  while (k-- > 0) start = pool.find(' ', start) + 1;
  size_t end = pool.find(' ', start);
  return pool.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

void AppendFrom(std::string& out, std::string_view pool, Draw& d, uint32_t least, uint32_t most) {
  // Draws a count from least to most inclusive: 2 to 5 is 2 + Next(4).
  const uint32_t n = least + d.Next(most - least + 1);
  for (uint32_t i = 0; i < n; ++i) out.append(Pick(pool, d));
}

void Int32(std::string& out, uint32_t v) {
  const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 8), static_cast<char>(v)};
  out.append(b, 4);
}

void LengthByte(std::string& out, std::string_view text) {
  out.push_back(static_cast<char>(text.size()));
  out.append(text);
}

void Counted(std::string& out, std::string_view utf8) {
  const std::string bytes = CellTextToFile(utf8);
  Int32(out, static_cast<uint32_t>(bytes.size()));
  out.append(bytes);
}

}  // namespace

std::string GeneratedCell(size_t row, size_t column) {
  Draw d(row, column);
  std::string s;
  // The column's last digit picks the kind of text, so columns 3, 13 and 23 all hold prices.
  switch (column % 10) {
    case 0:
      return std::to_string(row + 1);
    case 1:  // a name
      AppendFrom(s, kKanji, d, 2, 5);
      return s;
    case 2:  // half-width kana, sometimes empty
      if (d.Next(5) == 0) return s;
      AppendFrom(s, kHalfKana, d, 3, 14);
      return s;
    case 3: {  // a price
      // v is drawn before the empty check. v = 1234567 gives "12345" and, when a fraction is
      // drawn, "12345.67".
      const uint32_t v = d.Next(10000000);
      if (d.Next(8) == 0) return s;
      s = (d.Next(10) == 0 ? "-" : "") + std::to_string(v / 100);
      if (d.Next(2)) s += "." + std::to_string(v % 100);
      return s;
    }
    case 4: {  // a date
      if (d.Next(10) == 0) return s;
      // The draws are made one by one, in the order files written so far have them:
      // the order of the operands of one expression differs between compilers.
      const uint32_t day = 1 + d.Next(28), month = 1 + d.Next(12), year = 1990 + d.Next(36);
      return std::to_string(year) + "/" + std::to_string(month) + "/" + std::to_string(day);
    }
    case 5:  // an address
      AppendFrom(s, kKanji, d, 4, 12);
      {
        const uint32_t lot = 1 + d.Next(40), block = 1 + d.Next(9);
        s += std::to_string(block) + "-" + std::to_string(lot);
      }
      if (d.Next(3) == 0) AppendFrom(s, kHiragana, d, 2, 8);
      return s;
    case 6:  // a memo, mostly empty
      if (d.Next(2)) return s;
      AppendFrom(s, kHiragana, d, 1, 10);
      if (d.Next(50) == 0) s += Pick(kOutside, d);
      return s;
    case 7: {  // a code mixing Latin letters and Japanese
      const uint32_t number = d.Next(1000), letter = d.Next(26);
      s = std::string(1, static_cast<char>('A' + letter)) + std::to_string(number) + " ";
      AppendFrom(s, d.Next(2) ? kKanji : kHalfKana, d, 1, 4);
      return s;
    }
    case 8:  // a long note in kana and kanji
      if (d.Next(3) == 0) return s;
      AppendFrom(s, kHiragana, d, 5, 30);
      AppendFrom(s, kKanji, d, 0, 6);
      return s;
    default:  // a mark or a count, mostly empty
      switch (d.Next(4)) {
        // Of four draws, one gives a mark, one gives a number under 100, and two give an empty
        // cell.
        case 0: return "○";
        case 1: return std::to_string(d.Next(100));
        default: return s;
      }
  }
}

size_t WriteGeneratedDocument(const std::string& path, size_t rows, size_t columns) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  std::string out;
  LengthByte(out, "zelvo:1");
  Int32(out, 51);
  for (int i = 0; i < 51; ++i) {
    int32_t value = 0;
    // Only the second and third of the 51 values are set, to the column and row counts; the rest
    // are 0.
    if (i == 1) value = static_cast<int32_t>(columns);
    if (i == 2) value = static_cast<int32_t>(rows);
    LengthByte(out, std::to_string(value));
  }
  Int32(out, 21);
  for (int i = 0; i < 21; ++i) LengthByte(out, i == 0 ? "Osaka" : "");
  for (size_t c = 0; c < columns; ++c) {
    Int32(out, 100u << 16);
    Counted(out, "列" + std::to_string(c + 1));
  }
  for (size_t c = 0; c < columns; ++c) Int32(out, 0);
  size_t size = 0;
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < columns; ++c) Counted(out, GeneratedCell(r, c));
    // Flushing past 1 MiB keeps the buffer bounded however many rows are asked for; size sums the
    // pieces written.
    if (out.size() > (1 << 20)) {
      file.write(out.data(), static_cast<std::streamsize>(out.size()));
      size += out.size();
      out.clear();
    }
  }
  for (size_t r = 0; r < rows; ++r) Int32(out, 18);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  size += out.size();
  file.close();
  // A failed open or write leaves the stream failed, and the caller gets 0 instead of a size.
  return file ? size : 0;
}

std::string BenchFilePath(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
  return 0;
}

// Writing 5 to this Linux file resets the peak resident size to the present one.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }
