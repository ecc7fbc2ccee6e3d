/*
 * Tests reading text line by line and writing it back to a file. TextInputStream splits at LF, CR
 * or CRLF and decodes all unread bytes in one Decode call. TextOutputStream gathers Write and
 * WriteLine calls with its Delimiter, encodes the whole text once, and creates the file only on
 * Close.
 */
#include "platform/TextStream.h"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"

namespace {

// A final line end adds no empty line, so "a\n" gives only "a".
std::vector<std::string> AllLines(fw::TextInputStream& in) {
  std::vector<std::string> lines;
  while (!in.EndOfFile()) lines.push_back(in.ReadLine());
  return lines;
}

TEST(TextInputStreamTest, AcceptsEveryLineEnd) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r\nc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r", {"a"}},
      {"\n", {""}},
      {"", {}},
      {"名前\t値\r\n", {"名前\t値"}},
  };
  for (const auto& c : cases) {
    fw::TextInputStream in(c.text);
    EXPECT_EQ(AllLines(in), c.lines) << testing::PrintToString(c.text);
    // Reading past the end returns an empty string.
    EXPECT_EQ(in.ReadLine(), "");
  }
  fw::TextInputStream in("one\r\ntwo\rthree\n");
  EXPECT_EQ(in.ReadLine(), "one");
  // ReadAll returns the rest unchanged, with its line ends kept.
  EXPECT_EQ(in.ReadAll(), "two\rthree\n");
  EXPECT_TRUE(in.EndOfFile());
}

TEST(TextInputStreamTest, DecodesEverythingUnreadOnce) {
  // A stand-in for a converter that would break if given pieces: it maps "<nl>" to LF.
  int calls = 0;
  fw::TextInputStream in("x<nl>y<nl>z");
  in.Decode = [&](const std::string& bytes) {
    ++calls;
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes.compare(i, 4, "<nl>") == 0) {
        out += '\n';
        // Together with the loop's ++i this skips all four characters of the marker.
        i += 3;
      } else {
        out += bytes[i];
      }
    }
    return out;
  };
  EXPECT_EQ(AllLines(in), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_EQ(calls, 1);
}

class TextStreamFileTest : public zelvotest::ScratchFolder {};

TEST_F(TextStreamFileTest, WritesLinesWithTheChosenDelimiterAndEncodesOnce) {
  fw::FolderItem file = dir.Child("out.txt");
  auto out = fw::TextOutputStream::Create(file);
  out->Delimiter = "\r";
  int calls = 0;
  out->Encode = [&](const std::string& text) {
    ++calls;
    return "[" + text + "]";
  };
  out->Write("a");
  out->WriteLine("b");
  out->WriteLine("");
  out->Write("c");
  // Nothing reaches the disk before Close.
  EXPECT_FALSE(file.Exists());
  ASSERT_TRUE(out->Close());
  EXPECT_EQ(calls, 1);
  // Once closed, the stream refuses further writes.
  EXPECT_FALSE(out->Write("late"));
  // The text is "a", "b" and CR, then "" and CR, then "c", encoded in a single call.
  EXPECT_EQ(Contents(file), "[ab\r\rc]");

  auto in = fw::TextInputStream::Open(file);
  ASSERT_TRUE(in);
  EXPECT_EQ(AllLines(*in), (std::vector<std::string>{"[ab", "", "c]"}));

  fw::FileResult why;
  EXPECT_EQ(fw::TextInputStream::Open(dir.Child("missing"), &why), nullptr);
  // A missing file makes Open return null and leaves a failing result in why.
  EXPECT_FALSE(why);
  auto nowhere = fw::TextOutputStream::Create(dir.Child("nofolder").Child("x"));
  nowhere->WriteLine("x");
  // Create succeeds even without a folder; the failure shows only when Close writes.
  EXPECT_FALSE(nowhere->Close());
}

}  // namespace
