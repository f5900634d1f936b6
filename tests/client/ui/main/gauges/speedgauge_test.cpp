// The speed gauge: its pixel arithmetic, the clamps of its setters, the
// owner's caption and colour, dragging and read-only clicks.
#include "client/ui/main/gauges/cc_speed.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "platform/ui/cursors.h"
#include "support/qtapp.h"

using namespace Game;

namespace {

void Mouse(QWidget* w, QEvent::Type type, int x) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(x, 10), w->mapToGlobal(QPointF(x, 10)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace

TEST(SpeedGauge, PixelsAndValues) {
  struct Row {
    int x;
    int32_t min, max;
    int width;
    int32_t value;
  } rows[] = {{45, 0, 10, 200, 3}, {200, 0, 10, 200, 10}, {-5, 0, 10, 200, 0},  {0, 0, 10, 200, 0},
              {1, 0, 10, 200, 1},  {0, 5, 12, 203, 5},    {203, 5, 12, 203, 12}};
  for (const Row& r : rows) EXPECT_EQ(SpeedGaugeValueAt(r.x, r.min, r.max, r.width), r.value) << r.x;
  EXPECT_EQ(SpeedGaugeBarWidth(5, 5, 12, 203), 0);
  EXPECT_EQ(SpeedGaugeBarWidth(12, 5, 12, 203), 203);
  EXPECT_EQ(SpeedGaugeBarWidth(3, 0, 10, 200), 60);
  EXPECT_EQ(SpeedGaugeBarWidth(0, 0, 10, 200), 0);
  // A range without width: no bar, the value stays at the bottom.
  EXPECT_EQ(SpeedGaugeBarWidth(4, 4, 4, 200), 0);
  EXPECT_EQ(SpeedGaugeValueAt(100, 4, 4, 200), 4);
}

namespace {
class SpeedGaugeWidget : public TestSupport::QtAppTest {};
}  // namespace

TEST_F(SpeedGaugeWidget, SetSpeedClampsAndAsksTheOwnerForCaptionAndColour) {
  TSpeedGauge g;
  EXPECT_EQ(g.Speed(), 5);
  EXPECT_EQ(g.width(), 200);
  g.SetSpeed(14);
  EXPECT_EQ(g.Speed(), 10);
  EXPECT_EQ(g.Caption(), "10");
  g.SetSpeed(-3);
  EXPECT_EQ(g.Speed(), 0);

  // A new bound clamps silently: the caption stays until the next SetSpeed.
  g.SetSpeed(7);
  int events = 0;
  g.OnEventChangeSG = [&](TSpeedGauge*, int32_t speed, std::string& text, Platform::TColor& colour) {
    ++events;
    text = "Warp " + std::to_string(speed);
    colour = Platform::clGreen;
  };
  g.SetMaxSpeed(4);
  EXPECT_EQ(g.Speed(), 4);
  EXPECT_EQ(g.Caption(), "7");
  EXPECT_EQ(events, 0);
  g.SetSpeed(2);
  EXPECT_EQ(events, 1);
  EXPECT_EQ(g.Caption(), "Warp 2");
  EXPECT_EQ(g.BarColour(), Platform::clGreen);
  // A page that sees a slider: its value and range are the gauge's.
  g.setValue(3);
  EXPECT_EQ(g.Speed(), 3);
  EXPECT_EQ(g.Caption(), "Warp 3");
  EXPECT_EQ(events, 2);
  g.setRange(0, 11);
  EXPECT_EQ(g.MaxSpeed(), 11);
  EXPECT_EQ(g.Speed(), 3);
  EXPECT_EQ(events, 2);
  g.SetMaxSpeed(4);
  g.SetSpeed(2);

  // The next paint shows the owner's colour on the bar (2 of 4 on 200 pixels: 100).
  g.resize(200, 20);
  g.show();
  QImage image(g.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  g.render(&image);
  EXPECT_EQ(QColor(image.pixel(50, 3)), Platform::ToQColor(Platform::clGreen));
  EXPECT_NE(QColor(image.pixel(150, 3)), Platform::ToQColor(Platform::clGreen));
  EXPECT_EQ(QColor(image.pixel(0, 10)), QColor(Qt::black));  // the frame
}

TEST_F(SpeedGaugeWidget, DraggingFollowsTheMouseAndReadOnlyReportsClicks) {
  TSpeedGauge g;
  g.resize(200, 20);
  g.show();
  int begun = 0, ended = 0, clicks = 0;
  g.OnEventBegDrag = [&](TSpeedGauge*) { ++begun; };
  g.OnEventEndDrag = [&](TSpeedGauge*) { ++ended; };
  g.OnEventClickSG = [&](TSpeedGauge*) { ++clicks; };

  Mouse(&g, QEvent::MouseButtonPress, 10);
  EXPECT_TRUE(g.Dragging());
  EXPECT_EQ(Platform::ScreenCursor(), 5);
  Mouse(&g, QEvent::MouseMove, 45);
  EXPECT_EQ(g.Speed(), 3);
  Mouse(&g, QEvent::MouseButtonRelease, 199);
  EXPECT_EQ(g.Speed(), 10);
  EXPECT_FALSE(g.Dragging());
  EXPECT_EQ(Platform::ScreenCursor(), 0);
  EXPECT_EQ(begun, 1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(clicks, 0);

  // Turning read-only in the middle of a drag puts the screen cursor back.
  Mouse(&g, QEvent::MouseButtonPress, 10);
  g.SetReadOnly(true);
  EXPECT_FALSE(g.Dragging());
  EXPECT_EQ(Platform::ScreenCursor(), 0);
  Mouse(&g, QEvent::MouseMove, 100);
  Mouse(&g, QEvent::MouseButtonRelease, 100);
  EXPECT_EQ(g.Speed(), 10);
  EXPECT_EQ(clicks, 1);
  Mouse(&g, QEvent::MouseButtonPress, 20);
  EXPECT_FALSE(g.Dragging());
  EXPECT_EQ(begun, 2);
}
