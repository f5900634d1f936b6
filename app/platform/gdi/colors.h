// Colours as the drawing code of the client passes them: 32-bit values of the
// form 0x00BBGGRR (red in the low byte), as the Windows canvas takes them.
// Values with the top bit set name a system colour (0x80000000 + index) that
// is taken from the application's palette when it is used.
#pragma once
#include <QColor>
#include <QRgb>
#include <cstdint>

namespace Platform {

using TColor = uint32_t;

constexpr TColor MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<TColor>(red) | static_cast<TColor>(green) << 8 | static_cast<TColor>(blue) << 16;
}
constexpr uint8_t RedOf(TColor c) { return static_cast<uint8_t>(c); }
constexpr uint8_t GreenOf(TColor c) { return static_cast<uint8_t>(c >> 8); }
constexpr uint8_t BlueOf(TColor c) { return static_cast<uint8_t>(c >> 16); }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// No colour: an image list with this background draws its masked pixels
// transparent, a transparent-colour argument of clNone means none.
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

// The plain 0x00BBGGRR value of a colour; a system colour is resolved through
// the application's palette (fixed light defaults without an application).
TColor ColorToRGB(TColor color);

QColor ToQColor(TColor color);
QRgb ToQRgb(TColor color);  // opaque
TColor FromQColor(const QColor& color);
TColor FromQRgb(QRgb rgb);

// Reading one colour on another. The luminance is the relative brightness a
// screen gives the colour (0 black, 1 white); the contrast ratio of two
// colours runs from 1 (the same brightness) to 21 (black on white), and text
// reads well from about 4.5 up.
double Luminance(const QColor& color);
double ContrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever stands out more on the background.
QColor TextColourOn(const QColor& back);
// The text colour itself when it reaches the ratio on the background; else
// the same colour mixed towards white (or black, whichever the background
// leaves more room for) just far enough to reach it.
QColor ReadableOn(const QColor& text, const QColor& back, double ratio);

}  // namespace Platform
