// Reading one colour on another: the contrast of two colours and the text
// colours chosen from it.
#include "platform/gdi/colors.h"

#include <gtest/gtest.h>

namespace {

using Platform::ContrastRatio;

TEST(ColourContrast, RunsFromOneForTheSameBrightnessToTwentyOneForBlackOnWhite) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(0, 0, 128), QColor(0, 0, 128)), 1.0, 1e-9);
  // Blue on navy hardly reads; yellow on black does.
  EXPECT_LT(ContrastRatio(QColor(0, 0, 255), QColor(0, 0, 128)), 2.0);
  EXPECT_GT(ContrastRatio(QColor(255, 255, 0), Qt::black), 15.0);
}

TEST(ColourContrast, TextOnABarIsBlackOrWhiteWhicheverStandsOutMore) {
  const struct {
    QColor back;
    QColor text;
  } cases[] = {
      {QColor(0, 0, 255), Qt::white},   {QColor(0, 128, 0), Qt::white},   {QColor(128, 0, 0), Qt::white},
      {QColor(255, 255, 0), Qt::black}, {QColor(255, 0, 255), Qt::black}, {QColor(240, 240, 240), Qt::black},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::TextColourOn(c.back), c.text) << c.back.name().toStdString();
}

TEST(ColourContrast, APenTooLikeItsBackgroundIsMixedJustFarEnough) {
  const struct {
    QColor pen, back;
  } cases[] = {{QColor(0, 0, 255), QColor(0, 0, 128)},           // blue on navy
               {QColor(255, 0, 0), QColor(128, 0, 0)},           // red on maroon
               {QColor(0, 255, 0), QColor(0, 128, 0)},           // lime on green
               {QColor(0, 0, 0), QColor(20, 20, 20)},            // black on near black
               {QColor(200, 200, 200), QColor(255, 255, 255)}};  // grey on white: darkened
  for (const auto& c : cases) {
    const QColor readable = Platform::ReadableOn(c.pen, c.back, 4.5);
    EXPECT_GE(ContrastRatio(readable, c.back), 4.5)
        << c.pen.name().toStdString() << " on " << c.back.name().toStdString();
    // Not further than needed: a little less of the mix would not reach it.
    EXPECT_LT(ContrastRatio(readable, c.back), 4.8) << c.pen.name().toStdString();
  }
  // The hue stays: blue on navy becomes a light blue, not white.
  const QColor blue = Platform::ReadableOn(QColor(0, 0, 255), QColor(0, 0, 128), 4.5);
  EXPECT_EQ(blue.blue(), 255);
  EXPECT_LT(blue.red(), 200);
  // A pen that already reads is kept as it is.
  EXPECT_EQ(Platform::ReadableOn(QColor(255, 0, 0), Qt::white, 3.0), QColor(255, 0, 0));
}

}  // namespace
