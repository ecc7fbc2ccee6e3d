#pragma once
// Fonts by name: the family actually drawn for a stored name, a font's metrics and text
// widths, and the installed families. Sizes are pixel sizes, as the layouts are in pixels.
#include <string>
#include <vector>

namespace fw {

// The family drawn for a stored font name. Documents made elsewhere name "Osaka" or
// "System"; they are drawn in IPAGothic while the stored name stays as it was.
std::string DrawingFamily(const std::string& stored);

struct FontMetrics {
  int TextHeight = 0;  // line height: ascent + descent + leading
  int TextAscent = 0;
  int TextDescent = 0;
};

// Metrics of a stored font name at a size; size 0 or less means the default size 12.
FontMetrics Metrics(const std::string& family, double size, bool bold = false, bool italic = false);
int TextWidth(const std::string& text, const std::string& family, double size, bool bold = false,
              bool italic = false);

// Installed font families, sorted, each under the name the current locale gives it.
std::vector<std::string> FontFamilies();

// Whether a stored font name is drawn in a font of its own: its family, or the family it
// is drawn in, is installed under any of its names ("IPAGothic" is "IPAゴシック" in a
// Japanese locale), in any letter case.
bool FontInstalled(const std::string& stored);

// The name FontFamilies lists a stored font name's family under, whatever name it was
// stored by ("IPAGothic" is listed as "IPAゴシック" in a Japanese locale); empty when the
// name is no installed family's (a substituted old name such as "osaka" included).
std::string ListedFamily(const std::string& stored);

}  // namespace fw
