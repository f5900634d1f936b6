// The environment range gauge: its window's steps and limits without a screen,
// and the control drawn, dragged with the mouse, disabled during a drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <utility>
#include <vector>

#include "client/ui/commands/planet/envgauge.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

// The scale runs from 0 to 100 and the window stays at least 10 wide. A width step moves both
// ends; an end stopped by the scale passes its share to the other, so 90..100 widened by 1 becomes
// 88..100.
TEST(GaugeRange, StepsAndLimits) {
  struct Case {
    int lo, hi;
    bool width;  // StepGaugeWidth, else StepGaugeOffset
    int step;
    int newLo, newHi;
    bool changed;
  };
  // 20..31 narrowed by 1 would be 21..30, only 9 wide, so it ends as 20..30. At 45..55 nothing can
  // move and the step returns false, as does an offset step against either end of the scale.
  const Case cases[] = {
      {25, 75, true, 1, 24, 76, true},     {25, 75, true, -1, 26, 74, true},  {1, 100, true, 1, 0, 100, true},
      {90, 100, true, 1, 88, 100, true},   {45, 55, true, -1, 45, 55, false}, {20, 31, true, -1, 20, 30, true},
      {50, 100, false, 1, 50, 100, false}, {0, 50, false, -1, 0, 50, false},  {40, 60, false, -3, 37, 57, true},
  };
  for (const Case& c : cases) {
    TGaugeRange g;
    g.SetPosition(c.lo, c.hi);
    const bool changed = c.width ? g.StepGaugeWidth(c.step) : g.StepGaugeOffset(c.step);
    EXPECT_EQ(changed, c.changed) << c.lo << ".." << c.hi << (c.width ? " width " : " offset ") << c.step;
    EXPECT_EQ(std::make_pair(g.MinPosition, g.MaxPosition), std::make_pair(c.newLo, c.newHi))
        << c.lo << ".." << c.hi << (c.width ? " width " : " offset ") << c.step;
    EXPECT_EQ(g.Width, g.MaxPosition - g.MinPosition);
  }
  // The ends are clamped first, then the smallest width is restored by lowering the low end:
  // 95..120 becomes 95..100 and then 90..100.
  const struct { int lo, hi, newLo, newHi; } positions[] = {{95, 120, 90, 100}, {-5, 30, 0, 30}, {40, 45, 35, 45}};
  for (const auto& p : positions) {
    TGaugeRange g;
    g.SetPosition(p.lo, p.hi);
    EXPECT_EQ(std::make_pair(g.MinPosition, g.MaxPosition), std::make_pair(p.newLo, p.newHi)) << p.lo;
  }
  TGaugeRange off;
  off.Enabled = false;
  EXPECT_FALSE(off.StepGaugeOffset(5));
  EXPECT_FALSE(off.StepGaugeWidth(5));
  off.SetPosition(10, 40);  // still followed while disabled
  EXPECT_EQ(off.MinPosition, 10);
}

// The calls act on one gauge, so each expectation starts from the state the step before left. The
// scale has five places, 0 to 4: on 200 pixels, place 2 spans 80 to 120.
TEST(GaugeRangeOVN2, ScaleWidthsAndPixels) {
  TGaugeRangeOVN2 g;
  EXPECT_EQ(g.MinPosition, 2);
  EXPECT_EQ(g.GaugeWidth, 1);
  EXPECT_EQ(g.PixelLeft(200), 80);
  EXPECT_EQ(g.PixelRight(200), 120);
  EXPECT_TRUE(g.StepGaugeOffset(5));  // always a change, clamped to the scale
  EXPECT_EQ(g.MinPosition, 4);
  EXPECT_TRUE(g.StepGaugeWidth(2));  // the window would pass the end: moved back
  EXPECT_EQ(std::make_pair(g.MinPosition, g.GaugeWidth), std::make_pair(2, 3));
  EXPECT_TRUE(g.StepGaugeWidth(5));  // the whole scale
  EXPECT_EQ(std::make_pair(g.MinPosition, g.GaugeWidth), std::make_pair(0, 5));
  EXPECT_FALSE(g.StepGaugeWidth(1));
  EXPECT_FALSE(g.SetMinWidth(1));  // refused
  EXPECT_TRUE(g.SetMinWidth(3));
  EXPECT_TRUE(g.SetMaxWidth(3));  // at the smallest width: that goes down
  EXPECT_EQ(g.MinWidth, 2);
  EXPECT_FALSE(g.SetMaxWidth(2));
  EXPECT_EQ(g.DragStep(100, 200), 0);
}

// One unit of the scale is 2.68 pixels on this gauge of 268, so the starting window 25..75 covers
// x 67 to 200.
class EnvironmentGauge : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    // Inside a window, as the race wizard places it: its own width, not the
    // smallest a top-level window may take.
    window.resize(300, 40);
    gauge.setParent(&window);
    gauge.setGeometry(0, 0, 268, 20);
    gauge.SetBackColor(0x000000);
    // The colours carry blue in their high byte, so 0x800000 reads back from the image as
    // 0x000080.
    gauge.SetForeColor(0x800000);
    gauge.OnEventChangeEG = [this](TEnvironmentGauge*, int lo, int hi) { events.emplace_back(lo, hi); };
  }
  void Mouse(QEvent::Type type, int x) {
    QMouseEvent e(type, QPointF(x, 10), gauge.mapToGlobal(QPointF(x, 10)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&gauge, &e);
  }
  QImage Shot() { return gauge.grab().toImage(); }

  QWidget window;
  // Declared after its parent window so that it is destroyed first and leaves the window's child
  // list; otherwise the window would delete a gauge that was not allocated with new.
  TEnvironmentGauge gauge;
  std::vector<std::pair<int, int>> events;
};

TEST_F(EnvironmentGauge, DrawsItsWindowAndFollowsADrag) {
  const QImage shot = Shot();
  EXPECT_EQ(shot.pixel(66, 10) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(shot.pixel(67, 10) & 0xFFFFFF, 0x000080u);
  EXPECT_EQ(shot.pixel(200, 10) & 0xFFFFFF, 0x000080u);
  EXPECT_EQ(shot.pixel(201, 10) & 0xFFFFFF, 0x000000u);
  // The drag is measured from the middle of the window, x 134, not from the press, so a move to
  // the press point itself already shifts the window by 5.
  Mouse(QEvent::MouseButtonPress, 150);
  EXPECT_TRUE(gauge.Dragging());
  EXPECT_NE(QApplication::overrideCursor(), nullptr);
  Mouse(QEvent::MouseMove, 150);  // trunc((150 - 134) / 2.68) = 5
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{30, 80}}));
  Mouse(QEvent::MouseButtonRelease, 150);
  EXPECT_FALSE(gauge.Dragging());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  Mouse(QEvent::MouseMove, 250);  // no drag: nothing
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(EnvironmentGauge, DisabledItDrawsNoWindowAndIgnoresTheMouse) {
  Mouse(QEvent::MouseButtonPress, 150);
  gauge.SetEnabled(false);  // during the drag: the cursor comes back, the event fires
  EXPECT_FALSE(gauge.Dragging());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{25, 75}}));
  Mouse(QEvent::MouseButtonPress, 150);
  Mouse(QEvent::MouseMove, 250);
  gauge.StepGaugeOffset(3);
  gauge.StepGaugeWidth(1);
  EXPECT_EQ(events.size(), 1u);
  // x 100 lies inside 25..75 and would show the fore colour on an enabled gauge.
  EXPECT_EQ(Shot().pixel(100, 10) & 0xFFFFFF, 0x000000u);
  // Unlike a step, a position set by the program is taken while disabled, and reported too.
  gauge.SetPosition(0, 40);
  EXPECT_EQ(events.back(), std::make_pair(0, 40));
}

}  // namespace
