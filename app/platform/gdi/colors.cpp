#include "platform/gdi/colors.h"

#include <QGuiApplication>
#include <QPalette>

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
  if ((color & clSystemColor) == 0) return color & 0x00FFFFFF;
  const uint32_t index = color & 0xFF;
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

}  // namespace Platform
