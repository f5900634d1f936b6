// The fuel and cargo-hold gauges: amounts clamped by the setters, the fuel
// gauge's relative drag, read-only clicks, and what the bars and captions show.
#include <gtest/gtest.h>

#include <QImage>

#include "client/ui/main/gauges/cargogauge.h"
#include "platform/ui/cursors.h"
#include "support/qtapp.h"

namespace {

using namespace Game;

class GaugeTest : public TestSupport::QtAppTest {};

// Takes a plain colour value. A system colour such as clBtnFace has to go through
// Platform::ColorToRGB first, as the callers below do, or the comparison with a rendered pixel
// means nothing.
QRgb Rgb(Platform::TColor c) { return Platform::ToQRgb(c); }

// The drag is relative: the new amount is the old one plus the mouse's distance from pixel 98
// divided by f. Pixel 100 gives 50 + 2 / 2 = 51, pixel 0 gives 50 - 98 / 2 = 1, and pixel 400
// would give 201, which is clamped to the capacity of 100.
TEST_F(GaugeTest, DragMovesTheAmountByTheMouseDistanceFromItsPixel) {
  struct Case {
    int x;
    int32_t expected;
  };
  // Capacity 100 on 200 pixels: f = 2; amount 50 sits at pixel 98.
  for (const Case& c : {Case{100, 51}, Case{98, 50}, Case{0, 1}, Case{400, 100}}) {
    // A new gauge for each case, since a move changes the amount the next drag would start from.
    TCargoGauge g;
    g.resize(200, 20);
    g.SetCargoCapacity(100);
    g.SetCargoAmount(50);
    g.MouseDown();
    g.MouseMove(c.x);
    EXPECT_EQ(g.CargoAmount(), c.expected) << "x " << c.x;
    g.MouseUp();
    EXPECT_FALSE(g.Dragging());
  }
}

TEST_F(GaugeTest, SettersClampAndTheChangeEventHasTheLastWord) {
  TCargoGauge g;
  struct Case {
    int32_t value, expected;
  };
  // No capacity has been set yet, so the cut from 150 to 100 also pins the capacity a new gauge
  // starts with.
  for (const Case& c : {Case{150, 100}, Case{0, 0}, Case{-5, 0}, Case{1, 1}}) {
    g.SetCargoAmount(c.value);
    EXPECT_EQ(g.CargoAmount(), c.expected) << c.value;
  }
  g.SetCargoAmount(50);
  int32_t seen = -1;
  g.OnEventChangeCG = [&](TCargoGauge*, int32_t& a) { seen = a; };
  // Lowering the capacity below the amount cuts the amount too, and the event already sees the cut
  // value: 50 becomes 40.
  g.SetCargoCapacity(40);
  EXPECT_EQ(g.CargoCapacity(), 40);
  EXPECT_EQ(g.CargoAmount(), 40);
  EXPECT_EQ(seen, 40);
  // The handler gets the amount by reference, so what it writes replaces the value asked for: 30
  // goes in and 7 is kept.
  g.OnEventChangeCG = [](TCargoGauge*, int32_t& a) { a = 7; };
  g.SetCargoAmount(30);
  EXPECT_EQ(g.CargoAmount(), 7);
  g.OnEventChangeCG = nullptr;
  g.SetCargoCapacity(-3);
  EXPECT_EQ(g.CargoCapacity(), 0);
  g.SetCargoAmount(20);
  EXPECT_EQ(g.CargoAmount(), 0);
  EXPECT_EQ(GaugeCaption(g.OutMask(), g.CargoAmount(), g.CargoCapacity()), "0 / 0kT");
  g.SetOutMask("");
  EXPECT_EQ(g.OutMask(), "%d / %dkT");
  // A mask that would read a missing argument is not used as a format.
  EXPECT_EQ(GaugeCaption("%s of %d", 3, 9), "3 / 9");
}

TEST_F(GaugeTest, FuelBarEndsWhereTheFloatScaleTruncates) {
  TCargoGauge g;
  g.resize(162, 13);
  g.SetForeColor(Platform::clFuchsia);
  g.SetOutMask("%d / %dmg");
  g.SetCargoCapacity(100);
  g.SetCargoAmount(25);
  const QImage image = g.Render();
  // The outline takes one pixel on each side, leaving 160 for 100 units. An amount of 25 would
  // come to 40 pixels, but column 39 is the last one painted.
  EXPECT_EQ(image.pixel(39, 6), Rgb(Platform::clFuchsia));
  EXPECT_NE(image.pixel(40, 6), Rgb(Platform::clFuchsia));
  EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));  // the outline
  EXPECT_EQ(GaugeCaption(g.OutMask(), 25, 100), "25 / 100mg");
  // No capacity: no bar.
  g.SetCargoCapacity(0);
  EXPECT_NE(g.Render().pixel(5, 6), Rgb(Platform::clFuchsia));
}

TEST_F(GaugeTest, ReadOnlyGaugeReportsClicksAndEndsADrag) {
  TCargoGauge g;
  g.resize(200, 20);
  int clicks = 0;
  g.OnEventClickCG = [&](TCargoGauge*) { ++clicks; };
  Platform::SetScreenCursor(Platform::crDefault);
  g.MouseDown();
  EXPECT_TRUE(g.Dragging());
  EXPECT_EQ(Platform::ScreenCursor(), 5);
  // Turning read-only in the middle of a drag must end it and give the cursor back, because later
  // moves and releases no longer count as dragging.
  g.SetReadOnly(true);
  EXPECT_FALSE(g.Dragging());
  EXPECT_EQ(Platform::ScreenCursor(), Platform::crDefault);
  g.MouseDown();
  g.MouseMove(10);
  // Still the amount a new gauge starts with: the move after a read-only press changed nothing.
  EXPECT_EQ(g.CargoAmount(), 50);
  EXPECT_FALSE(g.Dragging());
  g.MouseUp();
  // Just the read-only press and release count as a click; the earlier press, which began a drag,
  // reported none.
  EXPECT_EQ(clicks, 1);
}

TEST_F(GaugeTest, HoldGaugeCutsFromTheTopAndStacksItsColours) {
  TCargoHoldGauge h;
  const int32_t full[4] = {30, 30, 30, 30};
  struct Case {
    int32_t capacity;
    int32_t expected[4];
  };
  // Capacity is handed out from the first amount on: 50 leaves 30 and 20, then nothing; 100 leaves
  // 10 for the last.
  for (const Case& c : {Case{50, {30, 20, 0, 0}}, Case{100, {30, 30, 30, 10}}, Case{0, {0, 0, 0, 0}}}) {
    // Filled again in each pass, because the capacity set in the pass before has cut the amounts
    // for good.
    h.SetCargoAmount(full);
    h.SetCargoCapacity(c.capacity);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(h.Amount(i), c.expected[i]) << c.capacity << " " << i;
  }
  h.SetCargoCapacity(100);
  const int32_t amounts[4] = {10, 0, 20, 5};
  h.SetCargoAmount(amounts);
  h.resize(160, 20);
  EXPECT_EQ(GaugeCaption(h.OutMask(), h.TotalCargo(), 100), "35 / 100kT");
  h.SetOutMask(" ");  // no caption over the bar
  const QImage image = h.Render();
  // At 160 pixels for 100 units the running totals 10, 30 and 35 end at pixels 16, 48 and 56. The
  // second amount is zero and takes no pixel, so the third colour follows the first directly.
  for (const auto& [x, colour] : std::vector<std::pair<int, Platform::TColor>>{{1, CargoColours[0]},
                                                                               {15, CargoColours[0]},
                                                                               {16, CargoColours[2]},
                                                                               {47, CargoColours[2]},
                                                                               {48, CargoColours[3]},
                                                                               {55, CargoColours[3]},
                                                                               {56, Platform::clBtnFace}})
    EXPECT_EQ(image.pixel(x, 10), Rgb(Platform::ColorToRGB(colour))) << x;
  // One amount is clamped to what is left; an index outside 0..3 is ignored.
  h.SetCargoAmount(1, 200);
  // The other three hold 10 + 20 + 5 = 35, which leaves 65 of the 100.
  EXPECT_EQ(h.Amount(1), 65);
  h.SetCargoAmount(7, 5);
  h.SetCargoAmount(-1, 5);
  EXPECT_EQ(h.TotalCargo(), 100);
  // Amounts given whole are not cut: the caption shows the true total.
  const int32_t over[4] = {100, 50, 0, 0};
  h.SetCargoAmount(over);
  EXPECT_EQ(GaugeCaption("%d / %dkT", h.TotalCargo(), h.CargoCapacity()), "150 / 100kT");
}

// The caption's ink inside the outline: how many pixels come near black and
// how many near white.
struct TInk {
  int dark = 0, light = 0;
};
// Skips the outermost pixels and those of the bar's own colour. Light pixels of the button-face
// colour are left out as well, since the empty part of a gauge would otherwise count as white
// lettering. Blended edge pixels between the two limits count as neither.
TInk InkOf(const QImage& image, QRgb bar) {
  TInk ink;
  for (int y = 1; y < image.height() - 1; ++y)
    for (int x = 1; x < image.width() - 1; ++x) {
      const QRgb p = image.pixel(x, y);
      if (p == bar) continue;
      if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60) ++ink.dark;
      if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200 && p != Rgb(Platform::ColorToRGB(Platform::clBtnFace)))
        ++ink.light;
    }
  return ink;
}

TEST_F(GaugeTest, TheCaptionIsWhiteOnADarkBarAndBlackOnALightOne) {
  // The fleet pages' gauges are 13 pixels high.
  struct Case {
    Platform::TColor bar;
    bool white;
  };
  for (const Case& c : {Case{CargoColours[0], true}, Case{CargoColours[1], true}, Case{CargoColours[2], false},
                        Case{Platform::clFuchsia, false}}) {
    TCargoGauge g;
    g.resize(162, 13);
    g.SetForeColor(c.bar);
    g.SetCargoCapacity(100);
    // A full bar, so the whole caption lies over the bar's colour.
    g.SetCargoAmount(100);
    const TInk ink = InkOf(g.Render(), Rgb(c.bar));
    if (c.white) {
      EXPECT_GT(ink.light, 20) << std::hex << c.bar;
      EXPECT_EQ(ink.dark, 0) << std::hex << c.bar;
    } else {
      EXPECT_GT(ink.dark, 20) << std::hex << c.bar;
    }
  }
  // Half blue, half empty: white letters over the blue, black over the rest.
  TCargoHoldGauge h;
  h.resize(160, 13);
  h.SetCargoCapacity(100);
  const int32_t half[4] = {50, 0, 0, 0};
  h.SetCargoAmount(half);
  const QImage image = h.Render();
  // The blue ends at pixel 80. InkOf drops the outer columns of each 81-pixel cut, so the left one
  // is judged on columns 1 to 79 and the right one on 80 to 158, meeting exactly at the bar's end.
  const TInk left = InkOf(image.copy(0, 0, 81, 13), Rgb(CargoColours[0]));
  const TInk right = InkOf(image.copy(79, 0, 81, 13), Rgb(CargoColours[0]));
  EXPECT_GT(left.light, 5);
  EXPECT_EQ(left.dark, 0);
  EXPECT_GT(right.dark, 5);
}

}  // namespace
