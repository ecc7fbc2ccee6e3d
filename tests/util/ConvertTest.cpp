/*
 * Checks the helpers in util/Convert. They turn integers and strings into booleans under a
 * straight or inverted flag, pack colours into integers, count days in a month, read and write bit
 * fields in a 32-bit word, test for digits, time double clicks, give font row metrics, pick
 * information bar greys and format timing labels. Several helpers read globals such as gTic,
 * gTicDbg, gOSver and gPref entries. Tests that change these set them first and restore them at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Fonts.h"
#include "platform/System.h"
#include "util/Convert.h"
#include "util/Globals.h"

TEST(Convert, BooleansFollowTheStraightFlag) {
  struct Case { int32_t i; bool straight; bool want; };
  // When straight is true, positive integers are true and 0 or negatives are false. When it is
  // false, only 0 is true here, so 2 gives false.
  for (const Case& c : {Case{1, true, true}, Case{100, true, true}, Case{0, true, false},
                        Case{-5, true, false}, Case{0, false, true}, Case{2, false, false}})
    EXPECT_EQ(gConvIB(c.i, c.straight), c.want) << c.i << " " << c.straight;

  EXPECT_EQ(gConvBI(true, true), 1);
  EXPECT_EQ(gConvBI(false, true), 0);
  EXPECT_EQ(gConvBI(true, false), 0);
  EXPECT_EQ(gConvBI(false, false), 1);
  EXPECT_EQ(gConvBS(true, true), "true");
  EXPECT_EQ(gConvBS(false, true), "false");
  EXPECT_EQ(gConvBS(true, false), "false");

  struct Text { const char* text; bool straight; bool want; };
  // Only "true" in any letter case counts as true; "truee" and "1" do not. In every case here the
  // inverted result is the opposite of the straight one, so "" with straight false gives true.
  for (const Text& c : {Text{"true", true, true}, Text{"TRUE", true, true}, Text{"True", false, false},
                        Text{"false", true, false}, Text{"false", false, true}, Text{"", true, false},
                        Text{"", false, true}, Text{"truee", true, false}, Text{"1", true, false}})
    EXPECT_EQ(gConvSB(c.text, c.straight), c.want) << "'" << c.text << "' " << c.straight;
}

TEST(Convert, ColoursRoundTripAndStoredIntegersKeepOnly24Bits) {
  for (int32_t v : {0, 1, 255, 256, 65535, 65536, 0x123456, 0xFFFFFF}) EXPECT_EQ(gClrCtoI(gClrItoC(v)), v);
  EXPECT_EQ(gClrCtoI(Color(255, 255, 255)), 16777215);
  // Bits above 24 are dropped, so 0x01123456 gives the same colour as 0x123456, and -1 gives
  // white.
  EXPECT_EQ(gClrItoC(0x01123456), Color(0x12, 0x34, 0x56)) << "bits above 24 come from a damaged file";
  EXPECT_EQ(gClrItoC(-1), Color(255, 255, 255));
  // The hex text is two uppercase digits per channel, red first: 10 gives "0A".
  EXPECT_EQ(gClrCtoH(Color(10, 0, 255)), "0A00FF");
  EXPECT_EQ(gClrCtoH(Color(0, 0, 0)), "000000");
}

TEST(Convert, MonthLengthsFollowTheGregorianCalendar) {
  struct Case { int32_t year, month, days; };
  // 2000 is a leap year because it divides by 400, but 1900 and 2100 are not. Months outside 1 to
  // 12 give 0.
  for (const Case& c : {Case{2023, 2, 28}, Case{2024, 2, 29}, Case{2000, 2, 29}, Case{2100, 2, 28},
                        Case{1900, 2, 28}, Case{2023, 1, 31}, Case{2023, 4, 30}, Case{2023, 12, 31},
                        Case{2023, 11, 30}, Case{2024, 13, 0}, Case{2024, 0, 0}})
    EXPECT_EQ(gDayCount(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST(Convert, BitFieldsOfTheColumnInfoWordRoundTrip) {
  struct Field { int32_t first, count, value; };
  // The column info word's eight fields, as the document writer packs them; widths from
  // 0 to 65535 included, above all those of 32768 and more that reach bit 31.
  for (int32_t width : {0, 100, 32767, 32768, 40000, 65535}) {
    // Each field is {first bit, bit count, value}. Widths of 32768 or more set bit 31 and make the
    // word negative, yet reading the field must still give back the unsigned width, such as 40000.
    const Field fields[] = {{0, 4, 2}, {9, 6, 33}, {15, 1, 1}, {4, 1, 1},
                            {5, 1, 0}, {6, 1, 1},  {7, 2, 1},  {16, 16, width}};
    int32_t word = 0;
    // All fields are written before any is read, so a later write that spilled into an earlier
    // field would show up.
    for (const Field& f : fields) word = gBitW(word, f.first, f.count, f.value);
    for (const Field& f : fields)
      EXPECT_EQ(gBitR(word, f.first, f.count), f.value) << "width " << width << " field " << f.first;
  }
  // Rewriting one field leaves its neighbours alone.
  const int32_t word = gBitW(gBitW(0, 16, 16, 50000), 0, 4, 15);
  const int32_t changed = gBitW(word, 0, 4, 3);
  EXPECT_EQ(gBitR(changed, 0, 4), 3);
  EXPECT_EQ(gBitR(changed, 16, 16), 50000);
}

TEST(Convert, BitFieldEdgeCases) {
  // 100 shifted up 16 bits is 100 × 65536 = 6553600.
  EXPECT_EQ(gBitW(0, 16, 16, 100), 6553600);
  EXPECT_EQ(gBitW(5, 0, 4, 9), 9);
  // Clearing bit 4 of 255 gives 255 − 16 = 239.
  EXPECT_EQ(gBitW(255, 4, 1, 0), 239);
  EXPECT_EQ(gBitR(6553600, 16, 16), 100);
  EXPECT_EQ(gBitR(255, 3, 0), 0) << "no bits, no value";
  EXPECT_EQ(gBitR(-1, 0, 32), -1);
  // Key codes decode modifier bits and the virtual key.
  const int32_t key = 4096 + 1024 + 0x7E;
  EXPECT_EQ(gBitR(key, 12, 1), 1);
  EXPECT_EQ(gBitR(key, 11, 1), 0);
  EXPECT_EQ(gBitR(key, 10, 1), 1);
  EXPECT_EQ(gBitR(key, 0, 8), 0x7E);
}

TEST(Convert, DigitsOnly) {
  struct Case { const char* text; bool want; };
  // Empty text counts as all digits; a sign, a point, a space and full-width digits do not.
  for (const Case& c : {Case{"", true}, Case{"0123456789", true}, Case{"12a", false}, Case{"-12", false},
                        Case{"1.5", false}, Case{" 1", false}, Case{"１２", false}})
    EXPECT_EQ(gChkNumber(c.text), c.want) << "'" << c.text << "'";
}

TEST(Convert, DoubleClickNeedsAQuickSecondClickWithinFivePixels) {
  struct Case { int32_t dx, dy; bool want; };
  for (const Case& c : {Case{0, 0, true}, Case{5, 0, true}, Case{-5, 5, true}, Case{6, 0, false},
                        Case{0, -6, false}}) {
    // gTic holds the time of the previous click. Setting it to now makes the second click quick,
    // so only distance decides: up to 5 pixels on each axis.
    gTic = fw::Ticks();
    EXPECT_EQ(gDblClick(100 + c.dx, 50 + c.dy, 100, 50), c.want) << c.dx << "," << c.dy;
  }
  // This puts the previous click one tick beyond the double-click interval.
  gTic = fw::Ticks() - fw::DoubleClickTicks() - 1;
  EXPECT_FALSE(gDblClick(100, 50, 100, 50)) << "too slow";
  // The slow click restarted the interval, so a quick third click pairs with it.
  EXPECT_TRUE(gDblClick(100, 50, 100, 50));
}

TEST(Convert, FontDescentGivesRowHeightAndNegativeMargin) {
  int32_t height = 0, descent = 0;
  // The expected values are taken from IPAGothic at size 12. Row height is text height plus 2, and
  // the descent is ascent minus height, which comes out negative.
  gGetFontDescent("osaka", 12, height, descent);
  const fw::FontMetrics m = fw::Metrics("IPAGothic", 12);
  EXPECT_EQ(height, m.TextHeight + 2);
  EXPECT_EQ(descent, m.TextAscent - height);
  EXPECT_LT(descent, 0);
}

TEST(Convert, InformationBarGreysFollowTheSystemVersionAndThePreference) {
  const int32_t savedOS = gOSver, saved44 = gPref[44];
  struct Case { int32_t os, kind, want; };
  gPref[44] = 0;
  // Each case is {system version, kind, expected grey}; the unknown kind 99 gives 0.
  for (const Case& c : {Case{4, 1, 249}, Case{6, 1, 150}, Case{7, 1, 178}, Case{10, 1, 185},
                        Case{5, 3, 96}, Case{8, 2, 212}, Case{7, 13, 187}, Case{3, 12, 255},
                        Case{8, 11, 222}, Case{8, 99, 0}}) {
    gOSver = c.os;
    EXPECT_EQ(gCanvas1Color(c.kind), c.want) << "os " << c.os << " kind " << c.kind;
  }
  gOSver = 8;
  // 127 replaces the grey of kind 1, but 126 gives the same 185 as 0 does.
  gPref[44] = 127;
  EXPECT_EQ(gCanvas1Color(1), 127);
  EXPECT_EQ(gCanvas1Color(11), 222) << "the preference only sets the active fill";
  gPref[44] = 126;
  EXPECT_EQ(gCanvas1Color(1), 185);
  gOSver = savedOS;
  gPref[44] = saved44;
}

TEST(Convert, TimingLabelsOnlyInTimingMode) {
  const int32_t saved40 = gPref[40], savedTic = gTicDbg;
  gPref[40] = 1;
  // Only mode 2 produces a label; mode 1 gives empty text.
  EXPECT_EQ(gDebugTimeText("Pref Read End"), "");
  gPref[40] = 2;
  // At 60 ticks a second this is 75 seconds back. The label is the seconds, a comma, three digits,
  // then "  // " and the text.
  gTicDbg = fw::Ticks() - 60 * 75;  // 75 seconds ago
  const std::string line = gDebugTimeText("Pref Read End");
  EXPECT_EQ(line.substr(0, 3), "75,") << line;
  EXPECT_EQ(line.size(), std::string("75,000  // Pref Read End").size()) << line;
  EXPECT_EQ(line.substr(6), "  // Pref Read End");
  gTicDbg = fw::Ticks();
  EXPECT_EQ(gDebugTimeText("x").substr(0, 4), "00,0") << "at least five digits";
  gPref[40] = saved40;
  gTicDbg = savedTic;
}
