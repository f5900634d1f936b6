/*
 * Builds Qt fonts from Windows font names and heights. MakeFont takes its families from
 * FontFamiliesFor and turns the height into a pixel size, measuring the font first when a cell
 * height is asked for.
 */
#include "platform/gdi/fonts.h"

#include <QFontMetricsF>
#include <QString>
#include <cmath>

namespace Platform {

namespace {

bool IsSerif(const QString& name) {
  const QString n = name.trimmed().toLower();
  return n == QLatin1String("ms serif") || n.startsWith(QLatin1String("times new roman")) ||
         n == QLatin1String("times");
}

}  // namespace

QStringList FontFamiliesFor(const char* name) {
  if (IsSerif(QString::fromLatin1(name ? name : "")))
    return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
  return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

int HeightFromPoints(int points) { return -static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QFont MakeFont(const char* name, int height, bool bold, bool italic) {
  QFont font;
  const QStringList families = FontFamiliesFor(name);
  font.setFamilies(families);
  font.setStyleHint(IsSerif(QString::fromLatin1(name ? name : "")) ? QFont::Serif : QFont::SansSerif);
  font.setBold(bold);
  font.setItalic(italic);
  // Zero stands for 8 points: it becomes -11 and takes the character branch below.
  if (height == 0) height = HeightFromPoints(8);
  if (height < 0) {
    font.setPixelSize(-height);
  } else {
    // A cell height: scale the character height so that ascent plus descent
    // comes to the requested cell.
    font.setPixelSize(100);
    const qreal cell = QFontMetricsF(font).height();
    // With a cell of 115 at 100 pixels, a height of 16 gives 13.9, cut to 13 so that rounding does
    // not push the font past the cell.
    const int pixels = cell > 0 ? static_cast<int>(std::floor(height * 100.0 / cell)) : height;
    font.setPixelSize(pixels > 0 ? pixels : 1);
  }
  return font;
}

}  // namespace Platform
