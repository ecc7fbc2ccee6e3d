#include "history/ClipboardBlock.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(ClipboardBlockTest, TextOfABlockClippedToTheTable) {
  const Rows table = {{"a", "b", "c"}, {"d", "", "f"}, {"x\ry", "t\tab", "z"}};
  auto cell = [&](int32_t r, int32_t c) -> std::string_view { return table[r][c]; };
  struct Case {
    int32_t r0, r1, c0, c1;
    const char* text;
  } cases[] = {
      {0, 1, 0, 2, "a\tb\tc\rd\t\tf\r"},
      {0, 0, 0, 0, "a\r"},
      {2, 2, 0, 1, "x\ny\tt\tab\r"},   // a cell's return goes as a line feed; a tab as it is
      {1, 4, 2, 2, "f\rz\r"},          // rows below the table give nothing
      {0, 1, 3, 5, "\r\r"},            // columns beyond it: one return per existing row
  };
  for (const Case& k : cases)
    EXPECT_EQ(ClipboardBlockText(3, 3, k.r0, k.r1, k.c0, k.c1, cell), k.text) << k.r0 << "," << k.c0;
  EXPECT_EQ(ClipboardBlockText(0, 3, 0, 1, 0, 2, cell), "");
}

TEST(ClipboardBlockTest, SplittingTextIntoRowsAndFields) {
  struct Case {
    const char* text;
    bool block;
    Rows rows;
  } cases[] = {
      {"a\tb\rc\r", true, {{"a", "b"}, {"c"}}},
      {"x\ny\tz\r", true, {{"x\ry", "z"}}},            // a block's line feed stays in its cell
      {"a\tb\nc\n", false, {{"a", "b"}, {"c"}}},       // another program's LF lines
      {"a\tb\r\nc", false, {{"a", "b"}, {"c"}}},       // and CR LF lines
      {"a\t\r", true, {{"a", ""}}},                    // a final tab gives one more field
      {"a\t", false, {{"a", ""}}},                    // and a last line without its end
      {"a\r\nb\r\n\r\n", false, {{"a"}, {"b"}, {""}}},
      {"\n\na\r\r\nb", false, {{""}, {""}, {"a"}, {""}, {"b"}}},  // each end once, CR alone too
      {"", true, {}},
      {"\r\r", true, {{""}, {""}}},
  };
  for (const Case& k : cases) {
    const ClipboardLines lines(k.text, k.block);
    Rows rows;
    std::vector<std::string_view> fields;
    for (size_t r = 0; r < lines.RowCount(); ++r) {
      lines.Fields(r, fields);
      rows.emplace_back(fields.begin(), fields.end());
      EXPECT_EQ(lines.FieldCount(r), fields.size());
    }
    EXPECT_EQ(rows, k.rows) << k.text;
  }
}

}  // namespace
