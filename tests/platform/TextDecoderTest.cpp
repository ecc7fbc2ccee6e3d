// Reading text files in blocks: whatever the block size, a character or a CR LF pair cut
// by a block's end reads whole, and every encoding gives the same lines.
#include "platform/TextDecoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "platform/TextEncoding.h"

namespace {

using fw::TextEncoding;
namespace Encodings = fw::Encodings;

std::vector<std::string> ReadLines(const std::string& bytes, TextEncoding encoding, size_t blockSize) {
  fw::FolderItem file = fw::MakeTemporaryFolder("decoder").Child("t.txt");
  EXPECT_TRUE(fw::AtomicFile::WriteFile(file, bytes).ok);
  const size_t saved = fw::TextLineReader::BlockSize;
  fw::TextLineReader::BlockSize = blockSize;
  std::vector<std::string> lines;
  auto reader = fw::TextLineReader::Open(file, encoding);
  EXPECT_TRUE(reader);
  std::string_view line;
  while (reader && reader->ReadLine(line)) lines.emplace_back(line);
  if (reader) {
    EXPECT_TRUE(reader->Failure().ok);
  }
  fw::TextLineReader::BlockSize = saved;
  fw::DeleteTree(file.Parent());
  return lines;
}

TEST(TextDecoderTest, EveryBlockSizeReadsTheSameLines) {
  using L = std::vector<std::string>;
  const struct {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    L lines;
  } cases[] = {
      {"LF, last line without end", "a,b\nc", Encodings::UTF8(), {"a,b", "c"}},
      {"CR LF and a final end", "a\r\nb\r\n", Encodings::UTF8(), {"a", "b"}},
      {"CR alone, empty line kept", "a\r\rb", Encodings::UTF8(), {"a", "", "b"}},
      {"mixed ends", "a\rb\nc\r\nd", Encodings::UTF8(), {"a", "b", "c", "d"}},
      {"nothing at all", "", Encodings::UTF8(), {}},
      {"only a line end", "\n", Encodings::UTF8(), {""}},
      {"UTF-8 mark dropped", "\xEF\xBB\xBF\"a\",表\n", Encodings::UTF8(), {"\"a\",表"}},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", Encodings::UTF8(), {}},
      {"malformed UTF-8 replaced", "a\xFF" "b\n\xE3\x81", Encodings::UTF8(), {"a\uFFFDb", "\uFFFD"}},
      {"an overlong form and a surrogate inside a run of kanji", "表表\xE0\x80\x80表\xED\xA0\x80表",
       Encodings::UTF8(), {"表表\uFFFD\uFFFD\uFFFD表\uFFFD\uFFFD\uFFFD表"}},
      // "《" is 0A 30 and "」" 0D 30 in UTF-16LE: neither is a line end.
      {"UTF-16LE with its mark", std::string("\xFF\xFE\x0A\x30,\x00\x0D\x30\r\x00\n\x00x\x00", 14),
       Encodings::UTF16(), {"《,」", "x"}},
      {"UTF-16BE without a mark", std::string("\x30\x42\x00\n\x00y", 6), Encodings::UTF16(), {"あ", "y"}},
      // "表" is 95 5C in Shift-JIS: its second byte is a backslash.
      {"Shift-JIS", "\x95\x5C,\x82\xA0\r\n\xB1", Encodings::ShiftJIS(), {"表,あ", "ｱ"}},
      {"EUC-JP", "\xA4\xA2\n\xC9\xBD", Encodings::EUCJP(), {"あ", "表"}},
      {"ISO-2022-JP", "\x1B$B$\"\x1B(B,b\n\x1B$BI=\x1B(B", Encodings::ISO2022JP(), {"あ,b", "表"}},
  };
  for (const auto& c : cases) {
    for (size_t block : {1u, 2u, 3u, 5u, 1u << 20}) {
      SCOPED_TRACE(std::string(c.name) + ", block " + std::to_string(block));
      EXPECT_EQ(ReadLines(c.bytes, c.encoding, block), c.lines);
    }
  }
}

// Pieces cut at line starts read, one after the other, the lines of the whole file.
TEST(TextDecoderTest, PiecesStartingLinesReadTheWholeFile) {
  std::string bytes = "\xEF\xBB\xBF";
  std::vector<std::string> expected;
  for (int i = 0; i < 500; ++i) {
    expected.push_back("行" + std::to_string(i) + std::string(i % 7, 'x'));
    bytes += expected.back() + (i % 3 ? "\r\n" : "\n");
  }
  bytes += "最後";
  expected.push_back("最後");
  fw::FolderItem file = fw::MakeTemporaryFolder("pieces").Child("t.txt");
  ASSERT_TRUE(fw::AtomicFile::WriteFile(file, bytes).ok);
  for (int parts : {1, 2, 7, 5000}) {
    SCOPED_TRACE(parts);
    const std::vector<uint64_t> starts = fw::LineStarts(file, parts);
    EXPECT_EQ(starts.size(), static_cast<size_t>(std::min(parts, 501) + 1));
    EXPECT_EQ(starts.back(), bytes.size());
    std::vector<std::string> lines;
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
      auto reader = fw::TextLineReader::OpenRange(file, Encodings::UTF8(), starts[k], starts[k + 1] - starts[k]);
      ASSERT_TRUE(reader);
      std::string_view line;
      while (reader->ReadLine(line)) lines.emplace_back(line);
    }
    EXPECT_EQ(lines, expected);
  }
  fw::DeleteTree(file.Parent());
}

// Shift-JIS decoded piece by piece gives what one conversion of the whole text gives,
// malformed and unassigned bytes, a lead byte at a piece's end or at the text's end
// included.
TEST(TextDecoderTest, ShiftJisInPiecesDecodesAsTheWholeText) {
  auto whole = fw::GetTextConverter(Encodings::ShiftJIS(), Encodings::UTF8());
  ASSERT_TRUE(whole);
  uint64_t state = 12345;
  auto next = [&](uint32_t bound) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>((state >> 33) % bound);
  };
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const size_t length = next(300);
    for (size_t i = 0; i < length; ++i) {
      switch (next(4)) {
        case 0:  // a run of ASCII, control codes that ICU maps elsewhere among it
          for (uint32_t k = next(12); k > 0; --k) bytes.push_back("ab\n\x1A\x1C\x7F\\~"[next(8)]);
          break;
        case 1: bytes.push_back(static_cast<char>(0x81 + next(31))); break;  // a lead byte
        default: bytes.push_back(static_cast<char>(next(256)));
      }
    }
    // Not all ASCII, which the converter would hand back as it is: ICU's table, which
    // both follow otherwise, swaps a few control codes.
    bytes += "\x82\xA0";
    bool lostWhole = false;
    const std::string expected = whole->Convert(bytes, lostWhole);
    fw::TextDecoder decoder(Encodings::ShiftJIS());
    std::string got;
    for (size_t at = 0; at <= bytes.size();) {
      const size_t piece = std::min<size_t>(bytes.size() - at, next(7));
      const bool last = at + piece == bytes.size();
      decoder.Decode(std::string_view(bytes).substr(at, piece), last, got);
      at += piece;
      if (last) break;
    }
    SCOPED_TRACE(round);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(decoder.Lost(), lostWhole);
  }
}

TEST(TextDecoderTest, AFileThatCannotBeOpenedSaysWhy) {
  fw::FileResult why;
  EXPECT_FALSE(fw::TextLineReader::Open(fw::FolderItem("/nonexistent/zelvo/t.txt"), Encodings::UTF8(), &why));
  EXPECT_FALSE(why.ok);
  EXPECT_NE(why.message.find("ファイルを開けません"), std::string::npos);
  EXPECT_FALSE(fw::TextLineReader::Open(fw::SpecialFolder::Temporary(), Encodings::UTF8(), &why));
  EXPECT_FALSE(why.ok);
  // A FIFO nobody writes to is refused at once instead of waiting for good.
  const std::string fifo = fw::SpecialFolder::Temporary().AbsolutePath() + "/import-pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(fw::TextLineReader::Open(fw::FolderItem(fifo), Encodings::UTF8(), &why));
  EXPECT_NE(why.message.find("ファイルを開けません"), std::string::npos);
  unlink(fifo.c_str());
}

}  // namespace
