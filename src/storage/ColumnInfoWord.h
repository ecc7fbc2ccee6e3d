#pragma once
// A column's attributes packed into the one Int32 the file keeps per column:
// bits 0-3 alignment, 4 bold, 5 italic, 6 underline, 7-8 cell kind, 9-14 decimal
// places, 15 decimal point placed automatically, 16-31 width in pixels. The width is
// read as the top half of a signed word, so bit 31 is its sign: widths stay within
// 1 to 32767, and a word with bit 31 set reads as the default width.
#include <cstdint>

inline constexpr int32_t kColumnWidthDefault = 100;
inline constexpr int32_t kColumnWidthMin = 1;
inline constexpr int32_t kColumnWidthMax = 32767;

struct ColumnInfo {
  int32_t align = 0;      // 0 left, 1 centre, 2 right, 3 decimal point
  int32_t alignOff = 0;   // decimal places, 0 to 63
  bool alignOffA = false;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int32_t cellKind = 0;   // 0 text, 1 checkbox, 2 url
  int32_t width = kColumnWidthDefault;

  friend bool operator==(const ColumnInfo&, const ColumnInfo&) = default;
};

// A width above 32767 is stored as 32767 (0 stays the "no width" it always was).
int32_t PackColumnInfo(const ColumnInfo& info);
// An alignment the grid does not know reads as left, a width of 0 or one with the sign
// bit set as the default one.
ColumnInfo UnpackColumnInfo(int32_t word);
