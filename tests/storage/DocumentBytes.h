#pragma once
// Spelling out data parts byte by byte in tests, and the small document they share.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ListDocument.h"

namespace storagetest {

inline std::string Int32(int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
inline std::string LengthByte(std::string_view text) {
  return std::string(1, static_cast<char>(text.size())) + std::string(text);
}
inline std::string Counted(std::string_view bytes) {
  return Int32(static_cast<int32_t>(bytes.size())) + std::string(bytes);
}

// Settings 31 to 38 go through a digits-only mask, which shows nothing for 0.
inline const char* ZeroSetting(int index) { return index >= 31 && index <= 38 ? "" : "0"; }

inline std::vector<std::string> Cells(const ListDocument& doc) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < doc.CellCount(); ++i) cells.emplace_back(doc.Cell(i));
  return cells;
}

// Head and the two settings blocks, all settings 0 but the counts.
inline std::string Settings(int32_t columns, int32_t rows, std::string_view head = "zelvo:1") {
  std::string bytes = LengthByte(head) + Int32(51);
  for (int i = 0; i < 51; ++i) {
    std::string text = ZeroSetting(i);
    if (i == 1) text = std::to_string(columns);
    if (i == 2) text = std::to_string(rows);
    bytes += LengthByte(text);
  }
  bytes += Int32(21);
  for (int i = 0; i < 21; ++i) bytes += LengthByte("");
  return bytes;
}

// `count` untitled columns of default attributes and no rows, after Settings(count, 0).
inline std::string EmptyColumns(int32_t count) {
  std::string bytes;
  for (int32_t c = 0; c < count; ++c) bytes += Int32(0) + Counted("");
  for (int32_t c = 0; c < count; ++c) bytes += Int32(0);
  return bytes;
}

// A centred checkbox column in bold and underline with two decimals placed
// automatically, 120 pixels wide.
inline constexpr int32_t kCheckboxInfo = 120 * 65536 + 32768 + 2 * 512 + 1 * 128 + 64 + 16 + 1;

// Two columns (a checkbox column headed 見出し in red, an untitled text column) and
// two rows, the second stored without a height.
inline ListDocument SmallDocument() {
  ListDocument doc;
  doc.pref[7] = 18;
  doc.pref[12] = 12;
  doc.pref[31] = 250;
  doc.pref[50] = 12;
  doc.prefS[0] = "Osaka";
  doc.columns = {{kCheckboxInfo, "見出し", 0xFF0000}, {100 * 65536, "", 0}};
  for (const char* text : {"true", "abc", "false", "名前"}) doc.AppendCell(text);
  doc.rowHeights = {18, 0};
  return doc;
}

inline std::string SmallDocumentBytes() {
  std::string bytes = LengthByte("zelvo:1") + Int32(51);
  for (int i = 0; i < 51; ++i) {
    const char* text = ZeroSetting(i);
    switch (i) {
      case 1: text = "2"; break;
      case 2: text = "2"; break;
      case 7: text = "18"; break;
      case 12: text = "12"; break;
      case 31: text = "250"; break;
      case 50: text = "12"; break;
    }
    bytes += LengthByte(text);
  }
  bytes += Int32(21) + LengthByte("Osaka");
  for (int i = 1; i < 21; ++i) bytes += LengthByte("");
  bytes += Int32(kCheckboxInfo) + Counted("\x8C\xA9\x8F\x6F\x82\xB5");  // 見出し
  bytes += Int32(100 * 65536) + Counted("");
  bytes += Int32(0xFF0000) + Int32(0);
  bytes += Counted("true") + Counted("abc") + Counted("false") + Counted("\x96\xBC\x91\x4F");
  bytes += Int32(18) + Int32(0);
  return bytes;
}

}  // namespace storagetest
