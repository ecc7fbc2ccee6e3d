#include "util/Convert.h"

#include <cstdlib>

#include "platform/Fonts.h"
#include "platform/System.h"
#include "util/Globals.h"

int32_t gConvBI(bool value, bool straight) { return value == straight ? 1 : 0; }

bool gConvIB(int32_t value, bool straight) { return (value >= 1) == straight; }

std::string gConvBS(bool value, bool straight) { return value == straight ? "true" : "false"; }

bool gConvSB(const std::string& text, bool straight) {
  bool isTrue = text.size() == 4;
  for (size_t i = 0; isTrue && i < 4; ++i)
    isTrue = (text[i] | 0x20) == "true"[i];
  return isTrue == straight;
}

int32_t gClrCtoI(const Color& colour) { return colour.ToInt(); }

Color gClrItoC(int32_t value) { return Color::FromInt(value); }

std::string gClrCtoH(const Color& colour) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (int component : {colour.r, colour.g, colour.b}) {
    const int v = component & 0xFF;
    out += digits[v >> 4];
    out += digits[v & 0xF];
  }
  return out;
}

int32_t gUruu(int32_t year) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return leap ? 1 : 0;
}

int32_t gDayCount(int32_t year, int32_t month) {
  switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
    case 4: case 6: case 9: case 11: return 30;
    case 2: return 28 + gUruu(year);
    default: return 0;
  }
}

namespace {
// The field's mask within 32 bits; empty when the field has no bits inside the word.
uint32_t FieldMask(int32_t first, int32_t count) {
  if (count <= 0 || first < 0 || first > 31) return 0;
  const int32_t top = first + count > 32 ? 32 : first + count;
  const uint32_t upTo = top == 32 ? 0xFFFFFFFFu : (1u << top) - 1u;
  return upTo & ~((1u << first) - 1u);
}
}  // namespace

int32_t gBitR(int32_t value, int32_t first, int32_t count) {
  const uint32_t mask = FieldMask(first, count);
  if (mask == 0) return 0;
  return static_cast<int32_t>((static_cast<uint32_t>(value) & mask) >> first);
}

int32_t gBitW(int32_t value, int32_t first, int32_t count, int32_t field) {
  if (first < 0 || first > 31) return value;
  const uint32_t word = static_cast<uint32_t>(value);
  const uint32_t mask = count > 0 ? FieldMask(first, count) : 0;
  const uint32_t outside = word & ~mask;
  // The field is not cut to its width: extra bits add into the part above, as callers
  // have always relied on for their (in-range) values. Arithmetic wraps at 32 bits.
  const uint32_t placed = static_cast<uint32_t>(field) << first;
  return static_cast<int32_t>(outside + placed);
}

bool gChkNumber(const std::string& text) {
  // Bytes of a multi-byte character are never ASCII digits, so a byte test is a
  // character test here.
  for (unsigned char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool gDblClick(int32_t x, int32_t y, int32_t lastX, int32_t lastY) {
  const int32_t now = fw::Ticks();
  const bool quick = now - gTic < fw::DoubleClickTicks();
  const bool near = std::abs(lastX - x) < 6 && std::abs(lastY - y) < 6;
  gTic = now;
  return quick && near;
}

void gGetFontDescent(const std::string& fontName, int32_t fontSize, int32_t& height,
                     int32_t& descent) {
  const fw::FontMetrics m = fw::Metrics(fontName, fontSize);
  height = m.TextHeight + 2;
  descent = m.TextAscent - height;
}

int32_t gCanvas1Color(int32_t kind) {
  if (kind == 1 && gPref[44] > 126) return gPref[44];
  // Columns: system version 4 or less, 5 or 6, 7, 8 or more.
  static const int32_t levels[6][4] = {
      {249, 150, 178, 185}, {255, 192, 212, 212}, {126, 96, 111, 111},
      {249, 207, 222, 222}, {255, 231, 241, 241}, {126, 172, 187, 187},
  };
  int row;
  switch (kind) {
    case 1: row = 0; break;
    case 2: row = 1; break;
    case 3: row = 2; break;
    case 11: row = 3; break;
    case 12: row = 4; break;
    case 13: row = 5; break;
    default: return 0;
  }
  const int column = gOSver <= 4 ? 0 : gOSver <= 6 ? 1 : gOSver == 7 ? 2 : 3;
  return levels[row][column];
}

namespace {
// "00,000": at least five digits, a comma before every group of three.
std::string Grouped(int32_t n) {
  std::string digits = std::to_string(n < 0 ? -static_cast<int64_t>(n) : n);
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}
}  // namespace

std::string gDebugTimeText(const std::string& label) {
  if (gPref[40] != 2) return "";
  const int32_t ms = static_cast<int32_t>((static_cast<int64_t>(fw::Ticks()) - gTicDbg) * 1000 / 60);
  return Grouped(ms) + "  // " + label;
}

void gDebugTime(const std::string& label) {
  // The trace routine keeps nothing in this program; the line is still made, so timing
  // costs the same whether or not someone is reading it.
  (void)gDebugTimeText(label);
}
