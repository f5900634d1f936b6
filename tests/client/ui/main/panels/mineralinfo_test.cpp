// The mineral read-out: the two bars, the grid, the concentration diamond and
// the overflow sign, probed on the rendered picture.
#include "client/ui/main/panels/mineralinfo.h"

#include <gtest/gtest.h>

#include "support/qtapp.h"

namespace {

using namespace Game;

class MineralInfo : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    info.resize(210, 20);  // bars 200 wide
    info.SetBackColor(QColor(kBack));
    info.SetForeColor(QColor(kFore));
    info.SetPenColor(QColor(kPen));
    info.SetGreedColor(QColor(kGrid));
    info.SetGreed(1000, 250);
  }
  static constexpr QRgb kBack = 0xFF000000, kFore = 0xFFFFFFFF, kPen = 0xFF0000FF, kGrid = 0xFF00FF00;
  TMineralInfo info;
};

TEST_F(MineralInfo, TheAmountLiesOverTheProjectedBar) {
  info.SetData(400, 600, 0);
  const QImage shot = info.Render();
  // k = 199 / 1000: the amount ends near 79, the projection near 119.
  EXPECT_EQ(shot.pixel(50, 10), kPen);
  EXPECT_EQ(shot.pixel(100, 10), kFore);
  EXPECT_EQ(shot.pixel(150, 10), kBack);
  // Neither bar reaches the top two rows.
  EXPECT_EQ(shot.pixel(50, 0), kBack);
  // No overflow: the strip stays transparent.
  EXPECT_EQ(qAlpha(shot.pixel(205, 9)), 0);
}

TEST_F(MineralInfo, AnAmountPastTheScaleFillsTheBarsAndShowsThePlusSign) {
  info.SetData(1200, 1300, 0);
  const QImage shot = info.Render();
  EXPECT_EQ(shot.pixel(198, 10), kPen);
  EXPECT_EQ(shot.pixel(205, 9), 0xFF000000u);  // the sign's crossing, in black
  EXPECT_EQ(shot.pixel(205, 7), 0xFF000000u);
}

TEST_F(MineralInfo, EmptyAmountsDrawNoBarsAndTheGridFollowsTheStep) {
  info.SetData(0, 0, 0);
  const QImage shot = info.Render();
  // Lines at 0, 250, 500, 750 and 1000 kT: x 0, 49, 99, 149, 199.
  for (int x : {0, 49, 99, 149, 199}) EXPECT_EQ(shot.pixel(x, 10), kGrid) << x;
  for (int x : {25, 120, 180}) EXPECT_EQ(shot.pixel(x, 10), kBack) << x;
}

TEST_F(MineralInfo, TheDiamondMarksTheConcentrationOnlyWhenThereIsOne) {
  info.SetData(0, 0, 100);  // half of 200: the middle of the bars
  QImage shot = info.Render();
  EXPECT_EQ(shot.pixel(101, 9), kFore);
  info.SetData(0, 0, 0);
  shot = info.Render();
  EXPECT_EQ(shot.pixel(101, 9), kBack);
}

TEST_F(MineralInfo, AScaleOrStepNotAboveZeroDrawsNoGrid) {
  for (const auto& [full, step] : {std::pair{1000, 0}, std::pair{0, 200}}) {
    info.SetGreed(full, step);
    info.SetData(100, 200, 50);
    const QImage shot = info.Render();
    EXPECT_NE(shot.pixel(0, 10), kGrid) << full << "/" << step;
  }
}

}  // namespace
