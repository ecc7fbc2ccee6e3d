#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Fonts.h"

TEST(Fonts, OldSystemFontsAreDrawnInIPAGothicAndOthersKeepTheirName) {
  struct Case { const char* stored; const char* drawn; };
  const Case cases[] = {
      {"osaka", "IPAGothic"}, {"Osaka", "IPAGothic"}, {"System", "IPAGothic"},
      {"", "IPAGothic"},      {"DejaVu Sans", "DejaVu Sans"}, {"IPAGothic", "IPAGothic"},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::DrawingFamily(c.stored), c.drawn) << c.stored;
}

TEST(Fonts, MetricsOfASubstitutedFontAreThoseOfTheSubstitute) {
  const fw::FontMetrics osaka = fw::Metrics("osaka", 12);
  const fw::FontMetrics ipa = fw::Metrics("IPAGothic", 12);
  EXPECT_EQ(osaka.TextHeight, ipa.TextHeight);
  EXPECT_EQ(osaka.TextAscent, ipa.TextAscent);
  // Pixel sizes: a 12 pixel font has a line of roughly 12 to 18 pixels.
  EXPECT_GE(osaka.TextHeight, osaka.TextAscent + osaka.TextDescent);
  EXPECT_GE(osaka.TextHeight, 12);
  EXPECT_LE(osaka.TextHeight, 18);
  EXPECT_GT(fw::Metrics("osaka", 24).TextHeight, osaka.TextHeight);
  EXPECT_EQ(fw::Metrics("osaka", 0).TextHeight, osaka.TextHeight) << "size 0 is the default 12";
}

TEST(Fonts, TextWidthGrowsWithTheTextAndFamiliesIncludeTheSubstitute) {
  const int one = fw::TextWidth("あ", "Osaka", 12);
  EXPECT_GT(one, 0);
  EXPECT_EQ(fw::TextWidth("ああ", "Osaka", 12), 2 * one);
  EXPECT_EQ(fw::TextWidth("", "Osaka", 12), 0);
  const auto families = fw::FontFamilies();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
  EXPECT_NE(std::find(families.begin(), families.end(), "IPAGothic"), families.end());
}
