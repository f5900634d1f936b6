// The star-map view: zoom table, layout and scroll values, scrolling and
// dragging, the zoom's focus rule, line clipping, planet cells and the focus arrow.
#include "client/ui/main/map/backbuffer.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWidget>
#include <cmath>

#include "client/foundation/config/serverstate.h"
#include "mapfixture.h"

namespace MapTest {
namespace {

TEST_F(Map, ZoomTableFollowsTheLightYearAndTheMapScale) {
  // base = 600 / (sqrt(4900) x 10 x 7) = 600 / 4900
  const double base = 600.0 / 4900.0;
  const double factors[11] = {0.08, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 4.0, 8.0, 36.0};
  for (int i = 0; i < 11; ++i) EXPECT_DOUBLE_EQ(view->ZoomTable[i], base * factors[i]) << i;
  EXPECT_DOUBLE_EQ(view->ZoomTable[11], 60.0);
  EXPECT_DOUBLE_EQ(view->ScrollUnit, 10000.0 / 32766);
  EXPECT_DOUBLE_EQ(view->Scale, view->ZoomTable[6]);  // the default zoom index

  view->SetZoom(12);  // ignored
  EXPECT_EQ(IdxZoom, 6);
  // A server without a map scale leaves the zooms that would divide by it empty.
  m_Game.Server.ServerParams.MapScale = 0;
  view->EndIntro();
  EXPECT_EQ(view->ZoomTable[3], 0.0);
  EXPECT_DOUBLE_EQ(view->ZoomTable[11], 60.0);
}

TEST_F(Map, ABarHostedAgainScrollsOncePerPress) {
  // The main window hosts the map again at the start of every game.
  QWidget host;
  host.resize(500, 400);
  auto* scanner = new QWidget(&host);
  scanner->setGeometry(0, 0, 400, 300);
  auto* hor = new QScrollBar(Qt::Horizontal, &host);
  auto* ver = new QScrollBar(Qt::Vertical, &host);
  for (int game = 0; game < 3; ++game) view->SetControls(scanner, hor, ver, nullptr);
  // A zoom whose arrow step moves the view ten pixels (at the closest zoom a
  // step is less than a unit of the map and moves nothing).
  session.Keep({5000, 5000, 5000, 5000});
  view->SetZoom(9);
  ASSERT_FALSE(hor->isHidden());
  const int refreshes = session.refreshes;
  const int32_t left = session.ViewRect().left;
  hor->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(session.refreshes, refreshes + 1);
  EXPECT_GT(session.ViewRect().left, left);
  view->SetControls(nullptr, nullptr, nullptr, nullptr);
}

TEST_F(Map, AMapNarrowerThanThePaintBoxIsCutAndShowsNoScrollBars) {
  QWidget host;
  host.resize(500, 400);
  auto* scanner = new QWidget(&host);
  scanner->setGeometry(0, 0, 400, 300);
  auto* hor = new QScrollBar(Qt::Horizontal, &host);
  auto* ver = new QScrollBar(Qt::Vertical, &host);
  hor->setFixedHeight(16);
  ver->setFixedWidth(16);
  view->SetControls(scanner, hor, ver, nullptr);

  view->SetZoom(0);  // 10000 x 0.0098 = 97 pixels: the whole map fits
  EXPECT_TRUE(hor->isHidden());
  EXPECT_TRUE(ver->isHidden());
  EXPECT_EQ(view->Bitmap().size(), QSize(400, 300));
  const TRect r = session.ViewRect();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 9999);
  EXPECT_EQ(r.bottom, 9999);

  // At 600 pixels per light year (60 per unit) both bars show, take their room from the
  // buffer and carry the view in scroll units.
  session.Keep({5000, 5000, 5000, 5000});
  view->SetZoom(11);
  EXPECT_FALSE(hor->isHidden());
  EXPECT_FALSE(ver->isHidden());
  EXPECT_EQ(view->Bitmap().size(), QSize(384, 284));
  EXPECT_EQ(hor->geometry(), QRect(0, 284, 384, 16));
  EXPECT_EQ(ver->geometry(), QRect(384, 0, 16, 284));
  const TRect v = session.ViewRect();
  EXPECT_EQ(v.right - v.left, static_cast<int32_t>(383 / 60.0));
  EXPECT_EQ(v.left, view->Origin.x);
  const double unit = view->ScrollUnit;
  const int32_t extent = v.right - v.left + 1;
  EXPECT_EQ(hor->maximum(), static_cast<int>((10000 - extent) / unit));
  EXPECT_EQ(hor->value(), static_cast<int>(v.left / unit));
  EXPECT_EQ(hor->pageStep(), static_cast<int>(extent / unit));
  EXPECT_EQ(MapState().ClipBounds.xMax, 383);
  EXPECT_EQ(MapState().ClipBounds.yMax, 283);
  EXPECT_EQ(hor->property("Tag").toInt(), 0);
}

TEST_F(Map, ScrollingStopsFlushWithTheEdgesAndTheThumbReleaseOnlyAsksForOneRedraw) {
  Show(11, 5000, 5000);
  const TRect before = session.ViewRect();
  const int32_t width = before.right - before.left;

  view->ScrollView(true, scLineUp, -1000);
  EXPECT_EQ(session.ViewRect().left, 0);
  EXPECT_EQ(session.ViewRect().right, width);
  view->ScrollView(false, scThumbTrack, 40000);
  EXPECT_EQ(session.ViewRect().bottom, 9999);
  EXPECT_EQ(session.refreshes, 2);

  const TRect now = session.ViewRect();
  const int requests = session.viewRequests;
  view->ScrollView(true, scThumbPosition, 100);  // releasing the thumb moves nothing
  EXPECT_EQ(session.ViewRect().left, now.left);
  view->ScrollView(true, scEndScroll, 0);
  view->ScrollView(true, scEndScroll, 0);
  EXPECT_EQ(session.viewRequests, requests + 1);
  EXPECT_EQ(session.refreshes, 2);
}

TEST_F(Map, DraggingMovesTheViewWithTheMouse) {
  Show(11, 5000, 5000);
  const TRect before = session.ViewRect();
  view->DragView({30, 30}, {10, 20});  // the mouse went left and up: the map follows
  EXPECT_EQ(session.ViewRect().left, before.left + 20);
  EXPECT_EQ(session.ViewRect().top, before.top + 10);
  EXPECT_EQ(view->Origin.x, before.left + 20);
  view->DragView({0, 0}, {20000, 0});
  EXPECT_EQ(session.ViewRect().left, 0);
}

TEST_F(Map, ZoomKeepsAVisibleFocusInTheMiddleOnlyUnderAutoFocus) {
  Show(6, 5000, 5000);
  TDeepSpace focus(5100, 5050);
  m_Game.World.MapFocus = &focus;
  for (uint32_t sets : {0u, 1u}) {
    Show(6, 5000, 5000);
    CommonSets = sets;
    view->SetZoom(9);
    const TRect r = session.ViewRect();
    const TPoint centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Truncations move the centre by a unit or two.
    if (sets == 1) {
      EXPECT_NEAR(centre.x, 5100, 3);
      EXPECT_NEAR(centre.y, 5050, 3);
    } else {
      EXPECT_NEAR(centre.x, 5000, 3);
      EXPECT_NEAR(centre.y, 5000, 3);
    }
    EXPECT_EQ(Game::World().MapFocus, &focus);  // the focus itself stays
  }
  m_Game.World.MapFocus = nullptr;
}

TEST(ClipLine, Cases) {
  TestSupport::TFreshGame game;
  game.Map.ClipBounds = {0, 99, 0, 49};
  struct Case {
    QPoint a, b;
    int result;
    QPoint ca, cb;
  } cases[] = {
      {{10, 10}, {20, 30}, 0, {10, 10}, {20, 30}},       // inside: unchanged
      {{-50, 20}, {150, 20}, 1, {0, 20}, {99, 20}},      // across, left to right
      {{150, 20}, {-50, 20}, 1, {99, 20}, {0, 20}},      // across, right to left keeps its direction
      {{40, -10}, {40, 80}, 1, {40, 0}, {40, 49}},       // vertical
      {{-10, -10}, {110, 50}, 1, {10, 0}, {99, 45}},     // diagonal
      {{90, -30}, {130, 10}, -1, {90, -30}, {130, 10}},  // box overlaps the corner, segment passes outside
      {{200, 0}, {300, 10}, -1, {200, 0}, {300, 10}},    // wholly right
  };
  for (const Case& c : cases) {
    QPoint a = c.a, b = c.b;
    EXPECT_EQ(ClipLineToView(a, b), c.result) << c.a.x() << "," << c.a.y();
    if (c.result >= 0) {
      EXPECT_EQ(a, c.ca) << c.a.x() << "," << c.a.y();
      EXPECT_EQ(b, c.cb) << c.a.x() << "," << c.a.y();
    }
  }
}

TEST(IconCell, CountsModulo80OnTheSheetsColumns) {
  EXPECT_EQ(IconCellRect(80, 640), IconCellRect(0, 640));
  EXPECT_EQ(IconCellRect(0, 640), QRect(0, 0, 64, 64));
  EXPECT_EQ(IconCellRect(13, 640), QRect(192, 64, 64, 64));
  EXPECT_EQ(IconCellRect(13, 700), QRect(192, 64, 64, 64));  // ten whole columns
  EXPECT_TRUE(IconCellRect(3, 63).isEmpty());                // no whole column: nothing
}

TEST_F(Map, TheFocusArrowIsLargeOnTheSelectionAndBlinkingOffRestoresTheScreen) {
  Show(11, 5000, 5000);
  view->Bitmap().fill(QColor(0, 0, 40));
  view->PaintScanner();
  const QImage clean = view->Screen().copy();
  TDeepSpace focus(5000, 5000);
  m_Game.World.MapFocus = &focus;
  const QPoint p = MapToPixel(focus.Position);

  view->DrawFocusMarker(true);
  EXPECT_EQ(MapState().FocusMarkerRect, Platform::WinRect(p.x() - 4, p.y() + 6, p.x() + 5, p.y() + 16));
  EXPECT_NE(view->Screen(), clean);
  EXPECT_EQ(view->Bitmap().pixel(p.x(), p.y() + 10), QColor(0, 0, 40).rgb());  // never into the buffer
  view->DrawFocusMarker(false);
  EXPECT_EQ(view->Screen(), clean);

  ProbeObject* own = Probe(otFleet, 1, 5000, 5000, Platform::clWhite);
  WorldHost().SelectOwnObject(own, false);
  m_Game.World.MapFocus = &focus;
  view->DrawFocusMarker(true);
  EXPECT_EQ(MapState().FocusMarkerRect, Platform::WinRect(p.x() - 6, p.y() + 10, p.x() + 7, p.y() + 24));
  view->DrawFocusMarker(false);
  EXPECT_EQ(view->Screen(), clean);

  // A focus outside the drawn rectangle draws nothing.
  TDeepSpace away(100, 100);
  m_Game.World.MapFocus = &away;
  view->DrawFocusMarker(true);
  EXPECT_EQ(view->Screen(), clean);
  WorldHost().SelectOwnObject(nullptr, false);
  m_Game.World.MapFocus = nullptr;
}

// What the paint box is asked to show of the focus marker: the place it
// blinks in, and when it moves the place it left as well.
TEST_F(Map, TheFocusMarkerShowsThePlaceItLeavesAndThePlaceItTakes) {
  class TPaintBox : public QWidget {
   public:
    QRegion painted;

   protected:
    void paintEvent(QPaintEvent* e) override { painted += e->region(); }
  } box;
  box.resize(400, 300);
  box.show();
  view->SetControls(&box, nullptr, nullptr, nullptr);
  Show(11, 5000, 5000);
  view->PaintScanner();
  TDeepSpace first(5000, 5000), second(0, 0);
  const QPoint p = MapToPixel(first.Position);
  ScreenToUniverse(second.Position, p.x() + 40, p.y() + 30);
  const auto shown = [&](TObject& focus, bool on) {
    m_Game.World.MapFocus = &focus;
    box.painted = QRegion();
    view->DrawFocusMarker(on);
    QApplication::processEvents();
    return box.painted;
  };
  shown(first, true);
  const QRect at = MapState().FocusMarkerRect;
  EXPECT_EQ(shown(first, false), QRegion(at));
  EXPECT_EQ(shown(first, true), QRegion(at));
  const QRegion moved = shown(second, true);
  ASSERT_NE(MapState().FocusMarkerRect, at);
  EXPECT_EQ(moved, QRegion(at) + QRegion(MapState().FocusMarkerRect));
  EXPECT_EQ(view->Screen().copy(at), view->Bitmap().copy(at));
  view->SetControls(nullptr, nullptr, nullptr, nullptr);
  m_Game.World.MapFocus = nullptr;
}

}  // namespace
}  // namespace MapTest
