// The environment read-out: its tolerance window, the marks of picture mode
// and the centred number of number mode, probed on the rendered picture.
#include "client/ui/main/panels/environmentinfo.h"

#include <gtest/gtest.h>

#include "platform/gdi/colors.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

class EnvironmentInfo : public TestSupport::QtAppTest {};

const QRgb kBack = qRgb(0, 0, 0), kFore = qRgb(255, 255, 255), kPen = qRgb(255, 0, 0);

TEnvironmentInfo* Make(TEnvironmentInfo& info) {
  info.resize(200, 20);
  info.SetBackColor(QColor(kBack));
  info.SetForeColor(QColor(kFore));
  info.SetPenColor(QColor(kPen));
  return &info;
}

TEST_F(EnvironmentInfo, TheToleranceWindowIsAtLeastTenWideAndEndsAtAHundred) {
  const struct {
    int lo, hi, wantLo, wantHi;
  } cases[] = {{40, 45, 35, 45}, {5, 12, 2, 12}, {0, 0, 0, 0}, {60, 130, 60, 100}, {-5, 50, 0, 50}};
  for (const auto& c : cases) {
    TEnvironmentInfo info;
    info.SetPlayerInfo(c.lo, c.hi);
    EXPECT_EQ(info.Lo(), c.wantLo) << c.lo << ".." << c.hi;
    EXPECT_EQ(info.Hi(), c.wantHi) << c.lo << ".." << c.hi;
  }
}

TEST_F(EnvironmentInfo, PictureModeMarksNaturalCurrentAndTheChange) {
  TEnvironmentInfo info;
  Make(info);
  info.SetPlayerInfo(20, 60);
  info.SetPlanetInfo(30, 40, -5);
  const QImage shot = info.Render();
  // The window fills 40..120 (s = 2); outside it the background shows.
  EXPECT_EQ(shot.pixel(10, 1), kBack);
  EXPECT_EQ(shot.pixel(100, 1), kFore);
  EXPECT_EQ(shot.pixel(130, 1), kBack);
  // mid 10, r 6: the plus sign of the natural value at x 60.
  EXPECT_EQ(shot.pixel(60, 5), kPen);
  EXPECT_EQ(shot.pixel(55, 10), kPen);
  // The diamond of the current value at x 80 (r2 9): its top, its right corner.
  EXPECT_EQ(shot.pixel(80, 1), kPen);
  EXPECT_EQ(shot.pixel(89, 10), kPen);
  // The change line from 80 towards 70, and nothing beyond its end.
  EXPECT_EQ(shot.pixel(74, 10), kPen);
  EXPECT_EQ(shot.pixel(68, 10), kFore);
}

TEST_F(EnvironmentInfo, NumberModeWritesTheSignedChangeCentredInTheWindow) {
  const struct {
    int delta;
    const char* text;
  } cases[] = {{0, "0"}, {-7, "-7"}, {12, "+12"}};
  for (const auto& c : cases) {
    TEnvironmentInfo info;
    Make(info);
    info.SetMode(1);
    info.SetPlayerInfo(50, 100);
    info.SetPlanetInfo(50, 50, c.delta);
    EXPECT_EQ(info.NumberText(), c.text);
    const QImage shot = info.Render();
    int left = 200, right = -1;
    for (int x = 0; x < 200; ++x)
      for (int y = 0; y < 20; ++y)
        if (shot.pixel(x, y) != kBack && shot.pixel(x, y) != kFore) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, left) << c.text;
    // The window is 100..200: the text sits round its middle, not the control's.
    EXPECT_NEAR((left + right) / 2.0, 150.0, 4.0) << c.text;
  }
}

TEST_F(EnvironmentInfo, NumberModeTextFollowsTheWindowAndAnImmuneParameterHasNone) {
  TEnvironmentInfo readout;
  readout.SetMode(1);
  const struct {
    int lo, hi, delta;
    const char* text;
    int low, high;
  } cases[] = {{40, 45, 0, "0", 35, 45}, {5, 12, -7, "-7", 2, 12}, {60, 130, 12, "+12", 60, 100}, {0, 0, 3, "", 0, 0}};
  for (const auto& c : cases) {
    readout.SetPlayerInfo(c.lo, c.hi);
    readout.SetPlanetInfo(50, 50, c.delta);
    EXPECT_EQ(readout.NumberText().toStdString(), c.text);
    EXPECT_EQ(readout.Lo(), c.low);
    EXPECT_EQ(readout.Hi(), c.high);
  }
}

TEST_F(EnvironmentInfo, AnImmuneParameterShowsOnlyTheBackground) {
  TEnvironmentInfo info;
  Make(info);
  info.SetMode(1);
  info.SetPlayerInfo(0, 0);
  info.SetPlanetInfo(50, 50, 3);
  const QImage shot = info.Render();
  for (int x = 0; x < 200; x += 7)
    for (int y = 0; y < 20; y += 3) ASSERT_EQ(shot.pixel(x, y), kBack) << x << "," << y;
}

TEST_F(EnvironmentInfo, ThePenIsLightenedWhereItWouldNotReadOnTheWindow) {
  // The planet page's colours: blue on navy, red on maroon, lime on green.
  const struct {
    QColor fore, pen;
  } cases[] = {{QColor(0, 0, 128), QColor(0, 0, 255)},
               {QColor(128, 0, 0), QColor(255, 0, 0)},
               {QColor(0, 128, 0), QColor(0, 255, 0)}};
  for (const auto& c : cases) {
    TEnvironmentInfo info;
    info.resize(55, 15);
    info.SetForeColor(c.fore);
    info.SetPenColor(c.pen);
    info.SetMode(1);
    info.SetPlayerInfo(20, 80);
    info.SetPlanetInfo(50, 50, -67);
    const QImage shot = info.Render();
    double best = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 12; x < 43; ++x) best = std::max(best, Platform::ContrastRatio(QColor(shot.pixel(x, y)), c.fore));
    EXPECT_GE(best, 4.5) << c.pen.name().toStdString();
  }
}

}  // namespace
