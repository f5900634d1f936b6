/*
 * Converts between 0x00BBGGRR values and Qt colours, and finds text colours that can be read on a
 * background. Conversions to Qt resolve the value through ColorToRGB first, so a system colour
 * follows the palette as it is at that call. Luminance feeds ContrastRatio, which TextColourOn and
 * ReadableOn use to choose or mix a colour. Nothing is kept between calls.
 */
#include "platform/gdi/colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

TColor SystemDefault(uint32_t index) {
  switch (index) {
    case 5:
      return clWhite;
    case 8:
      return clBlack;
    case 13:
      return MakeColor(0, 120, 215);
    case 14:
      return clWhite;
    case 15:
      return MakeColor(240, 240, 240);
    case 17:
      return clGray;
    case 23:
      return clBlack;
    case 24:
      return MakeColor(255, 255, 225);
    default:
      return clBlack;
  }
}

}  // namespace

TColor ColorToRGB(TColor color) {
  // Only the top bit marks a system colour, so clNone (0x1FFFFFFF) passes as a plain one and comes
  // out white; callers must test for it beforehand.
  if ((color & clSystemColor) == 0) return color & 0x00FFFFFF;
  const uint32_t index = color & 0xFF;
  // The cast also gives null for a plain QCoreApplication, which has no palette.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return SystemDefault(index);
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 5:
      return FromQColor(palette.color(QPalette::Base));
    case 8:
      return FromQColor(palette.color(QPalette::Text));
    case 13:
      return FromQColor(palette.color(QPalette::Highlight));
    case 14:
      return FromQColor(palette.color(QPalette::HighlightedText));
    case 15:
      return FromQColor(palette.color(QPalette::Button));
    case 17:
      return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case 23:
      return FromQColor(palette.color(QPalette::ToolTipText));
    case 24:
      return FromQColor(palette.color(QPalette::ToolTipBase));
    default:
      return SystemDefault(index);
  }
}

QRgb ToQRgb(TColor color) {
  const TColor c = ColorToRGB(color);
  return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

QColor ToQColor(TColor color) { return QColor(ToQRgb(color)); }

TColor FromQRgb(QRgb rgb) {
  return MakeColor(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)),
                   static_cast<uint8_t>(qBlue(rgb)));
}

TColor FromQColor(const QColor& color) { return FromQRgb(color.rgb()); }

double Luminance(const QColor& color) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    // Undoes the sRGB curve: channel 10 (0.039) takes the straight part, channel 11 (0.043) the
    // power.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green()) + 0.0722 * linear(color.blue());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The 0.05 keeps the divisor above zero on black: 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor TextColourOn(const QColor& back) {
  return ContrastRatio(Qt::black, back) >= ContrastRatio(Qt::white, back) ? QColor(Qt::black) : QColor(Qt::white);
}

QColor ReadableOn(const QColor& text, const QColor& back, double ratio) {
  if (ContrastRatio(text, back) >= ratio) return text;
  const QColor towards = TextColourOn(back);
  auto mix = [&](double t) {
    auto channel = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
    return QColor(channel(text.red(), towards.red()), channel(text.green(), towards.green()),
                  channel(text.blue(), towards.blue()));
  };
  // The ratio grows with the share of the end colour: halve towards the
  // least share that reaches it.
  double low = 0.0, high = 1.0;
  // Twelve halvings narrow the share to 1/4096. high moves only to shares that reached the ratio;
  // when none does, it stays 1 and the end colour itself is returned.
  for (int step = 0; step < 12; ++step) {
    const double mid = (low + high) / 2;
    (ContrastRatio(mix(mid), back) >= ratio ? high : low) = mid;
  }
  return mix(high);
}

}  // namespace Platform
