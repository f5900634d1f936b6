/*
 * Takes one QApplication from the plain style through a known skin, turned and scaled variants of
 * it, and back to plain. Style and palette belong to the whole application, so the order matters:
 * the plain window colour is read before the first skin and compared again at the end.
 */
#include "platform/ui/skin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <cstdint>

namespace {

TEST(SkinTest, KnownSkinColoursFusionAndUnknownGoesBackToPlain) {
  static int argc = 1;
  static char name[] = "test";
  static char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setStyle("Windows");
  const QColor plainWindow = QApplication::palette().color(QPalette::Window);

  ASSERT_TRUE(Platform::ApplySkin("varovivov", 0, 0));
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x77, 0xAB, 0xCA));

  // The hue turns by the offset (either way round the circle); the saturation scales.
  const QColor base(0x77, 0xAB, 0xCA);
  ASSERT_TRUE(Platform::ApplySkin("VaroVivov", 120, 0));
  const QColor turned = QApplication::palette().color(QPalette::Window);
  // The base hue is 202, so 120 more gives 322; -240 is the same turn less a full circle.
  EXPECT_EQ(turned.hsvHue(), (base.hsvHue() + 120) % 360);
  EXPECT_EQ(turned.value(), base.value());
  EXPECT_EQ(Platform::SkinBaseColor("VaroVivov", -240, 0).hsvHue(), turned.hsvHue());
  // Any offset the file holds turns by its remainder round the circle.
  EXPECT_EQ(Platform::SkinBaseColor("VaroVivov", INT32_MAX, 0), Platform::SkinBaseColor("VaroVivov", 127, 0));
  // INT32_MIN leaves -128 after whole turns of 360, as INT32_MAX leaves 127.
  EXPECT_EQ(Platform::SkinBaseColor("VaroVivov", INT32_MIN, 0), Platform::SkinBaseColor("VaroVivov", -128, 0));
  EXPECT_EQ(Platform::SkinBaseColor("VaroVivov", 0, INT32_MIN).hsvSaturation(), 0);
  EXPECT_EQ(Platform::SkinBaseColor("VaroVivov", 0, -100).hsvSaturation(), 0);
  EXPECT_EQ(Platform::SkinBaseColor("VaroVivov", 0, 1000).hsvSaturation(), 255);

  for (const char* plain : {"", "NoSuchSkin"}) {
    SCOPED_TRACE(plain);
    // Puts the skin on again each round, so that the second name also has something to undo.
    Platform::ApplySkin("VaroVivov", 0, 0);
    EXPECT_FALSE(Platform::ApplySkin(plain, 0, 0));
    EXPECT_EQ(QApplication::style()->name().toLower(), "windows");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), plainWindow);
  }
}

}  // namespace
