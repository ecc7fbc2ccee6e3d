#include "storage/ColumnInfoWord.h"

#include <algorithm>

#include "util/Convert.h"

int32_t PackColumnInfo(const ColumnInfo& info) {
  // The fields are written in this order into a zero word; gBitW keeps whatever lies
  // outside each field, so the order only matters for values that overflow a field.
  int32_t word = 0;
  word = gBitW(word, 0, 4, info.align);
  word = gBitW(word, 9, 6, info.alignOff);
  word = gBitW(word, 15, 1, gConvBI(info.alignOffA, true));
  word = gBitW(word, 4, 1, gConvBI(info.bold, true));
  word = gBitW(word, 5, 1, gConvBI(info.italic, true));
  word = gBitW(word, 6, 1, gConvBI(info.underline, true));
  word = gBitW(word, 7, 2, info.cellKind);
  word = gBitW(word, 16, 16, std::clamp(info.width, 0, kColumnWidthMax));
  return word;
}

ColumnInfo UnpackColumnInfo(int32_t word) {
  ColumnInfo info;
  const int32_t align = gBitR(word, 0, 4);
  info.align = (align >= 1 && align <= 3) ? align : 0;
  info.alignOff = gBitR(word, 9, 6);
  info.alignOffA = gConvIB(gBitR(word, 15, 1), true);
  info.bold = gBitR(word, 4, 1) == 1;
  info.italic = gBitR(word, 5, 1) == 1;
  info.underline = gBitR(word, 6, 1) == 1;
  info.cellKind = gBitR(word, 7, 2);
  const int32_t width = word < 0 ? 0 : gBitR(word, 16, 15);
  info.width = width >= kColumnWidthMin ? width : kColumnWidthDefault;
  return info;
}
