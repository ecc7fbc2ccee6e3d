#pragma once
// Small conversions every part calls: Booleans, colours, month lengths, bit fields of a
// packed word, digit-only texts, the header double click, font metrics for row heights,
// the information bar's greys and the start-up timing labels. Stored formats rely on
// several of them (gConvBS/gConvSB, gClrCtoI, gBitW/gBitR), so their results are fixed.
#include <cstdint>
#include <string>

#include "util/Color.h"

// Booleans. With straight False each gives the opposite result.
int32_t gConvBI(bool value, bool straight);
bool gConvIB(int32_t value, bool straight);  // 1 or more is True
std::string gConvBS(bool value, bool straight);
bool gConvSB(const std::string& text, bool straight);  // "true" in any letter case

// Colours and their stored integer red*65536 + green*256 + blue.
int32_t gClrCtoI(const Color& colour);
Color gClrItoC(int32_t value);           // only the low 24 bits count
std::string gClrCtoH(const Color& colour);  // "RRGGBB", upper-case digits

// Calendar, by the Gregorian rule.
int32_t gUruu(int32_t year);                   // 1 in a leap year, else 0
int32_t gDayCount(int32_t year, int32_t month);  // 0 for a month outside 1 to 12

// Bit fields: `count` bits from bit `first` (0 is the least significant). The word is
// taken as 32 unsigned bits, so a field that reaches bit 31 (a column width of 32768 or
// more) reads back as the positive number written.
int32_t gBitR(int32_t value, int32_t first, int32_t count);
int32_t gBitW(int32_t value, int32_t first, int32_t count, int32_t field);

// True when every character is one of "0" to "9"; the empty text is True.
bool gChkNumber(const std::string& text);

// Whether a column-header click at (x, y) completes a double click with the previous
// one at (lastX, lastY). Every call restarts the interval from now (gTic).
bool gDblClick(int32_t x, int32_t y, int32_t lastX, int32_t lastY);

// The row height (text height + 2) and the vertical text margin (ascent - height,
// negative) that grids use for a font.
void gGetFontDescent(const std::string& fontName, int32_t fontSize, int32_t& height,
                     int32_t& descent);

// Grey level of one part of the information bar: kinds 1-3 active (fill, top edge,
// bottom edge), 11-13 inactive; 0 for other kinds.
int32_t gCanvas1Color(int32_t kind);

// A start-up timing label when gPref[40] is 2: milliseconds since gTicDbg as "00,000",
// then "  // " and the label; it goes to the trace. gDebugTimeText gives the line (""
// when timing is off) for whoever keeps a trace.
std::string gDebugTimeText(const std::string& label);
void gDebugTime(const std::string& label);
