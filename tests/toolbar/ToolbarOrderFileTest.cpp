// The file "toolbaritem" read and written without the application: its bytes, and the
// damaged files that must fall back rather than reach the toolbar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BinaryStream.h"
#include "toolbar/ToolbarItem.h"
#include "toolbar/ToolbarOrderFile.h"

namespace {

// Lays bytes out as ToolbarOrderBytes does (a header string, a 32-bit count, then one 32-bit value
// per id), but with any header, a count that need not match the ids, and optional extra bytes at
// the end. This is how damaged files are built for the tests below.
std::string Bytes(const std::string& header, int32_t count, const std::vector<int32_t>& ids,
                  const std::string& tail = "") {
  fw::BinaryStream s;
  s.WritePString(header);
  s.WriteInt32(count);
  for (int32_t id : ids) s.WriteInt32(id);
  s.Write(tail);
  return s.Data();
}

// Ten bytes of header and count come first: the five-character string written with its length byte
// takes six, and the count four. Four bytes follow for each id.
TEST(ToolbarOrderFile, DefaultOrderIsFiftyBytesAsStored) {
  const std::string expected =
      std::string("\x05toolb\0\0\0\x0a", 10) +
      std::string("\0\0\0\x00\0\0\0\x65\0\0\0\x09\0\0\0\x0a\0\0\0\x0b\0\0\0\x0c\0\0\0\x66\0\0\0\x10\0\0\0\x11\0\0\0\x14", 40);
  EXPECT_EQ(ToolbarOrderBytes(DefaultToolbarOrder()), expected);
  EXPECT_EQ(ParseToolbarOrder(expected), DefaultToolbarOrder());
}

TEST(ToolbarOrderFile, SoundFilesReadBack) {
  const std::vector<int32_t> repeats = {101, 101, 23, 102, 103, 102, 0};
  EXPECT_EQ(ParseToolbarOrder(ToolbarOrderBytes(repeats)), repeats);
  EXPECT_EQ(ToolbarOrderBytes({}).size(), 10u);
  EXPECT_EQ(ParseToolbarOrder(ToolbarOrderBytes({})), std::vector<int32_t>{});
  // The header's text is not checked, and what follows the last id is not read.
  EXPECT_EQ(ParseToolbarOrder(Bytes("other", 2, {5, 6})), (std::vector<int32_t>{5, 6}));
  EXPECT_EQ(ParseToolbarOrder(Bytes("", 1, {7}, "trailing")), (std::vector<int32_t>{7}));
}

TEST(ToolbarOrderFile, DamagedFilesGiveNoOrder) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"header cut short", std::string("\x05to", 3)},
      {"count cut short", std::string("\x05toolb\0\0", 8)},
      {"negative count", Bytes("toolb", -1, {})},
      {"count beyond the bytes", Bytes("toolb", 3, {0, 1})},
      {"huge count", Bytes("toolb", 0x7fffffff, {0})},
      {"id 24", Bytes("toolb", 1, {24})},
      {"id 100", Bytes("toolb", 1, {100})},
      {"id 104", Bytes("toolb", 1, {104})},
      {"negative id", Bytes("toolb", 1, {-1})},
      {"an item twice", Bytes("toolb", 3, {4, 101, 4})},
  };
  // Ids such as 24, 100, 104 or -1, an ordinary item that repeats, a negative count, or a count
  // promising more ids than the bytes hold each make ParseToolbarOrder return a false value.
  for (const auto& c : cases) EXPECT_FALSE(ParseToolbarOrder(c.bytes)) << c.what;
}

}  // namespace
