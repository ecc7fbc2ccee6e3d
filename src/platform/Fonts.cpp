/*
 * Turns stored font names into the families actually drawn and measures text through Qt.
 * DrawingFamily swaps empty, "osaka" and "system" (any case) for the substitute, and MakeFont
 * builds every font from that family at a whole pixel size, so Metrics and TextWidth measure
 * exactly what is drawn. FontInstalled and ListedFamily ask the font database about the stored
 * name itself.
 */
#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "platform/qt/QtFont.h"

namespace fw {

namespace {
constexpr const char* kSubstitute = "IPAGothic";
constexpr int kDefaultSize = 12;

// Byte-wise lower case of a only; b must already be lower case, so "OSAKA" and "Osaka" both match
// "osaka".
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  std::string lower = a;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == b;
}
}  // namespace

std::string DrawingFamily(const std::string& stored) {
  if (stored.empty() || EqualsIgnoringCase(stored, "osaka") || EqualsIgnoringCase(stored, "system"))
    return kSubstitute;
  return stored;
}

namespace qt {
// Graphics applies this too, so its cached fonts draw like the ones built here.
void SmoothText(QFont& font) {
  font.setStyleStrategy(QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferNoHinting);
}

QFont MakeFont(const std::string& family, double size, bool bold, bool italic, bool underline) {
  QFont font(QString::fromStdString(DrawingFamily(family)));
  // Rounds to whole pixels with 1 as the floor: 0.4 gives 1, 10.5 gives 11, and 0 or a negative
  // size gives 12.
  const int pixels = size > 0 ? std::max(1, static_cast<int>(std::lround(size))) : kDefaultSize;
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  SmoothText(font);
  return font;
}
}  // namespace qt

FontMetrics Metrics(const std::string& family, double size, bool bold, bool italic) {
  const QFontMetrics fm(qt::MakeFont(family, size, bold, italic));
  FontMetrics m;
  m.TextAscent = fm.ascent();
  m.TextDescent = fm.descent();
  m.TextHeight = fm.lineSpacing();
  return m;
}

int TextWidth(const std::string& text, const std::string& family, double size, bool bold,
              bool italic) {
  const QFontMetrics fm(qt::MakeFont(family, size, bold, italic));
  return fm.horizontalAdvance(QString::fromStdString(text));
}

std::vector<std::string> FontFamilies() {
  std::vector<std::string> out;
  for (const QString& f : QFontDatabase::families()) out.push_back(f.toStdString());
  // Byte order, so upper case sorts before lower case and non-ASCII names come last.
  std::sort(out.begin(), out.end());
  return out;
}

bool FontInstalled(const std::string& stored) {
  // The database knows every name of a family, not only the listed one, which follows
  // the locale: a name chosen under one locale is still found under another.
  return (!stored.empty() && QFontDatabase::hasFamily(QString::fromStdString(stored))) ||
         QFontDatabase::hasFamily(QString::fromStdString(DrawingFamily(stored)));
}

std::string ListedFamily(const std::string& stored) {
  const QString name = QString::fromStdString(stored);
  // An empty or unknown name returns before the family list is read.
  if (name.isEmpty() || !QFontDatabase::hasFamily(name)) return "";
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families)
    if (family.compare(name, Qt::CaseInsensitive) == 0) return family.toStdString();
  // Another name of a listed family: both resolve to the same font.
  const QString resolved = QFontInfo(QFont(name)).family();
  // Builds a font for each listed family until one resolves to the same font, a pass over the
  // whole list at worst.
  for (const QString& family : families)
    if (QFontInfo(QFont(family)).family() == resolved) return family.toStdString();
  // No listed family resolves to it, so the result is empty as for an unknown name.
  return "";
}

}  // namespace fw
