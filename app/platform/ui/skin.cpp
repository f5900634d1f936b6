/*
 * Switches the whole application between its original look and a Fusion style whose palette is
 * computed from one base colour. ApplySkin remembers the style and palette before its first
 * change, asks SkinBaseColor for the adjusted colour and hands that to SkinPalette. An invalid
 * colour stands for an empty or unknown name and brings the remembered look back.
 */
#include "platform/ui/skin.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <strings.h>

namespace Platform {

namespace {

struct TSkin {
  const char* name;
  QColor base;
};

// The skins the client knows: the windows' own colour, 0x00CAAB77 in the
// platform's blue-green-red order.
const TSkin kSkins[] = {
    {"VaroVivov", QColor(0x77, 0xAB, 0xCA)},
};

const TSkin* FindSkin(const char* name) {
  if (!name || !*name) return nullptr;
  for (const TSkin& s : kSkins)
    if (strcasecmp(s.name, name) == 0) return &s;
  return nullptr;
}

// What the application looked like before the first skin, to return to.
struct TPlain {
  bool saved = false;
  QString style;
  QPalette palette;
};
TPlain& Plain() {
  static TPlain p;
  return p;
}

QPalette SkinPalette(const QColor& base) {
  QPalette p;
  const QColor window = base;
  const QColor button = base.lighter(115);
  const QColor field = base.lighter(160);
  const QColor highlight = base.darker(160);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::Base, field);
  p.setColor(QPalette::AlternateBase, base.lighter(140));
  p.setColor(QPalette::Highlight, highlight);
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::ButtonText, Qt::black);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::ToolTipBase, field);
  p.setColor(QPalette::ToolTipText, Qt::black);
  // These follow the general entries because a colour set without a group is written to every
  // group, Disabled included.
  p.setColor(QPalette::Disabled, QPalette::WindowText, base.darker(200));
  p.setColor(QPalette::Disabled, QPalette::ButtonText, base.darker(200));
  p.setColor(QPalette::Disabled, QPalette::Text, base.darker(200));
  return p;
}

}  // namespace

std::vector<std::string> SkinNames() {
  std::vector<std::string> names;
  for (const TSkin& s : kSkins) names.emplace_back(s.name);
  return names;
}

QColor SkinBaseColor(const char* name, int32_t hueOffset, int32_t saturation) {
  const TSkin* skin = FindSkin(name);
  if (!skin) return QColor();
  // Without adjustments the stored colour is returned as it is, free of rounding from the trip
  // through HSV.
  if (hueOffset == 0 && saturation == 0) return skin->base;
  int h, s, v;
  skin->base.getHsv(&h, &s, &v);
  // getHsv() gives a grey the hue -1. The double remainder below keeps turns to the left in range:
  // hue 10 with offset -30 makes -20, then 340.
  if (h < 0) h = 0;
  // The offset comes from the settings file as any 32-bit value: turn by its
  // remainder, summed in 64 bits so it cannot overflow.
  h = static_cast<int>(((h + static_cast<int64_t>(hueOffset)) % 360 + 360) % 360);
  // A saturation of 200 with +50 percent gives 300, held at 255; anything below -100 percent turns
  // negative and is held at 0.
  const int64_t scaled = static_cast<int64_t>(s) * (100 + static_cast<int64_t>(saturation)) / 100;
  s = static_cast<int>(std::clamp<int64_t>(scaled, 0, 255));
  return QColor::fromHsv(h, s, v).toRgb();
}

bool ApplySkin(const char* name, int32_t hueOffset, int32_t saturation) {
  TPlain& plain = Plain();
  // Taken only once, as a later call would record the skin's own look as the plain one.
  if (!plain.saved) {
    plain.style = QApplication::style()->name();
    plain.palette = QApplication::palette();
    plain.saved = true;
  }
  const QColor base = SkinBaseColor(name, hueOffset, saturation);
  if (!base.isValid()) {
    QApplication::setStyle(QStyleFactory::create(plain.style));
    QApplication::setPalette(plain.palette);
    return false;
  }
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setPalette(SkinPalette(base));
  return true;
}

}  // namespace Platform
