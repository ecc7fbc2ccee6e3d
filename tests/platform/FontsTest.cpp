#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Fonts.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"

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

TEST(Fonts, TextWidthGrowsWithTheTextAndFamiliesAreSorted) {
  const int one = fw::TextWidth("あ", "Osaka", 12);
  EXPECT_GT(one, 0);
  EXPECT_EQ(fw::TextWidth("ああ", "Osaka", 12), 2 * one);
  EXPECT_EQ(fw::TextWidth("", "Osaka", 12), 0);
  const auto families = fw::FontFamilies();
  EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
}

// The listed names follow the locale; whether a font is installed does not.
TEST(Fonts, AFamilyIsInstalledUnderEveryNameItHas) {
  struct Case { const char* stored; bool installed; };
  const Case cases[] = {
      {"osaka", true},      {"System", true},       {"", true},
      {"IPAGothic", true},  {"IPAゴシック", true},  {"ipagothic", true},
      {"No Such Font", false},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::FontInstalled(c.stored), c.installed) << c.stored;
}

// Whatever name a family was stored by, the list of families has it once, under the
// current locale's name; a substituted old name and an unknown one are no family.
TEST(Fonts, AStoredNameFindsItsFamilyInTheList) {
  const std::vector<std::string> families = fw::FontFamilies();
  const std::string listed = fw::ListedFamily("IPAGothic");
  EXPECT_NE(std::find(families.begin(), families.end(), listed), families.end()) << listed;
  EXPECT_EQ(fw::ListedFamily("IPAゴシック"), listed);
  EXPECT_EQ(fw::ListedFamily("ipagothic"), listed);
  const bool both = std::find(families.begin(), families.end(), "IPAGothic") != families.end() &&
                    std::find(families.begin(), families.end(), "IPAゴシック") != families.end();
  EXPECT_FALSE(both);
  EXPECT_EQ(fw::ListedFamily("osaka"), "");
  EXPECT_EQ(fw::ListedFamily("No Such Font"), "");
  EXPECT_EQ(fw::ListedFamily(""), "");
}

// At the grid's 12 pixels the substitute's own table would have its outlines fitted to
// whole pixels without greyscale: "2.5" would read as "2,5". Smooth text spreads each
// stroke over partly covered pixels, well more of them than fully dark ones.
TEST(Fonts, TextAtTheGridsSizeIsDrawnSmooth) {
  for (const char* text : {"2.5", "日本語"}) {
    fw::Picture picture(60, 20);
    fw::Graphics& g = picture.Graphics();
    g.TextFont = "Osaka";
    g.TextSize = 12;
    g.ForeColor = fw::Color{0, 0, 0};
    g.DrawString(text, 2, 15);
    int partly = 0, dark = 0;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const fw::Color c = picture.Pixel(x, y);
        const int grey = (c.r + c.g + c.b) / 3;
        if (grey < 60) ++dark;
        else if (grey < 230) ++partly;
      }
    EXPECT_GT(partly, 2 * dark) << text << ": " << partly << " partly covered, " << dark << " dark";
  }
}
