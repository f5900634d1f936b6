// The star map's layers, probed on rendered pictures: layer order, scan
// ranges, the grid's labels, names by zoom, summed ship counts, minefield
// circles, small marker areas, arrowheads, courses and the once-only report of
// an own planet without its building record.
#include "client/ui/main/map/starmap.h"
#include "client/foundation/config/interfsettings.h"

#include <functional>

#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/wormhole.h"
#include "mapfixture.h"
#include "platform/gdi/fonts.h"
#include "support/capturedreports.h"
#include "support/tempdir.h"

namespace MapTest {
namespace {

using Platform::MakeColor;
using Platform::TColor;

constexpr TColor kRed = MakeColor(255, 0, 0);

int Count(const QImage& image, const QRect& area, const std::function<bool(TColor)>& wanted) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (wanted(Platform::FromQRgb(image.pixel(x, y)) & 0xFFFFFF)) ++n;
  return n;
}
bool NotBlack(TColor c) { return c != 0; }

// The distance from a pixel to the first lit pixel on its right.
int RingRadius(const QImage& image, const QPoint& centre, int from = 3) {
  for (int x = centre.x() + from; x < image.width(); ++x)
    if ((Platform::FromQRgb(image.pixel(x, centre.y())) & 0xFFFFFF) != 0) return x - centre.x();
  return -1;
}

// A planet of the model whose scan range is given (the range itself is the
// planet model's own business).
class RangedPlanet : public TPlanet {
 public:
  int32_t GetRange(uint8_t kind) const override { return kind == 0 ? Range : 0; }
  int32_t Range = 0;
};

TEST_F(Map, PlanetsLieOverTheirRangesAndFleetsOverPlanets) {
  DrawFlags = 1 | 0x40 | 0x10000;  // filled ranges
  Show(8, 5000, 5000);
  ProbeObject* planet = Probe(otPlanet, 1, 5000, 5000, MakeColor(10, 200, 10));
  planet->Range[0] = 300;
  Probe(otPlanet, 0, 5200, 5000, MakeColor(10, 200, 10));
  Probe(otFleet, 1, 5200, 5000, MakeColor(200, 10, 200));
  const QImage image = Render();
  const QPoint p = MapToPixel(planet->Position);
  EXPECT_EQ(At(image, p), MakeColor(10, 200, 10));
  EXPECT_EQ(At(image, p + QPoint(0, 30)), MakeColor(0, 64, 64));  // inside the disc
  EXPECT_EQ(At(image, MapToPixel(5200, 5000)), MakeColor(200, 10, 200));

  // The same with the model's own planet and fleet symbols: an own planet in
  // its range disc, and a fleet two pixels beside it whose arrow covers the
  // planet's icon.
  db = std::make_unique<TObjects>();
  auto* own = new RangedPlanet;
  own->Object.IdOwner = 1;
  own->LastUpdate = 500;
  own->Position = {5000, 5000};
  own->Range = 300;
  Place(own);
  const QPoint q = MapToPixel(own->Position);
  const QImage planetOnly = Render();
  EXPECT_NE(At(planetOnly, q), 0u);
  EXPECT_NE(At(planetOnly, q), MakeColor(0, 64, 64));  // the icon, not the disc
  EXPECT_EQ(At(planetOnly, q + QPoint(0, 30)), MakeColor(0, 64, 64));
  auto* fleet = new TFleet;
  fleet->Object.IdOwner = 4;
  // The first map point two pixels right of the planet.
  int32_t x = 5000;
  while (MapToPixel(x, 5000).x() - q.x() < 2) ++x;
  fleet->Position = {x, 5000};
  Place(fleet);
  const QPoint f = MapToPixel(fleet->Position);
  ASSERT_LE(std::abs(f.x() - q.x()), 2);
  own->Object.Flags |= ofHidden;
  const QImage fleetOnly = Render();
  own->Object.Flags &= static_cast<uint8_t>(~ofHidden);
  const QImage both = Render();
  EXPECT_NE(At(planetOnly, f), At(fleetOnly, f));
  EXPECT_EQ(At(both, f), At(fleetOnly, f));
}

TEST_F(Map, ScanRangesAreCutToHalfASectorScaledAndSkippedWhenTiny) {
  DrawFlags = 1 | 0x40;  // circles
  Show(7, 5000, 5000);
  ProbeObject* planet = Probe(otPlanet, 1, 5000, 5000, 0);
  planet->Range[0] = 3000;  // more than half a sector (500)
  const QPoint p = MapToPixel(planet->Position);
  const int full = static_cast<int>(500 * view->Scale);
  EXPECT_NEAR(RingRadius(Render(), p), full, 2);
  ScanRange = 50;
  EXPECT_NEAR(RingRadius(Render(), p), full / 2, 2);

  ScanRange = 100;
  planet->Range[0] = 200;
  Show(0, 5000, 5000);  // 200 units at 0.0098 pixels: a box under 6 pixels
  EXPECT_EQ(Count(Render(), QRect(0, 0, 400, 300), NotBlack), 0);
}

// The scan range's share is a percentage the scanner dialog keeps within 2 to
// 100; a settings file can hold any number, and one far out of that range
// made circles wider than a pixel coordinate can span.
TEST_F(Map, AScanRangeShareOutOfRangeInTheSettingsFileDrawsTheWholeRange) {
  TestSupport::TempDir game;
  ProbeObject* planet = Probe(otPlanet, 1, 5000, 5000, 0);
  planet->Range[0] = 3000;
  for (const char* share : {"100", "400000000", "-400000000", "2147483647", "1", "101"}) {
    SCOPED_TRACE(share);
    ASSERT_TRUE(TestSupport::WriteFileBytes(game.File("INTERF.INI"),
                                            std::string("[Scanner]\nDrawFlags=65\nScanRange=") + share + "\n"));
    LoadInterfaceSettings(game.Path());
    EXPECT_EQ(ScanRange, 100);
    // At about a pixel a unit, 400000000 % of half a sector reaches past
    // either end of the pixels' range.
    Show(9, 5000, 5000);
    ASSERT_GT(view->Scale, 0.9);
    Render();
    Show(7, 5000, 5000);
    EXPECT_NEAR(RingRadius(Render(), MapToPixel(planet->Position)), static_cast<int>(500 * view->Scale), 2);
  }
}

TEST_F(Map, GridCellsAreLabelledOnlyAtFiveHundredLightYears) {
  DrawFlags = 1 | 0x20;
  Show(2, 5000, 5000);
  const QPoint a2 = MapToPixel(2500, 5000);  // the middle of the top edge of cell A2
  const QRect label(a2.x() - 8, a2.y() + 3, 17, 10);
  const auto green = [](TColor c) { return Platform::GreenOf(c) > 60 && Platform::RedOf(c) < 60; };
  GreedStep = 500;
  EXPECT_GT(Count(Render(), label, green), 5);
  GreedStep = 400;
  EXPECT_EQ(Count(Render(), label, green), 0);

  char text[16];
  for (auto [column, row, expected] : {std::tuple{0, 0, "A1"}, {25, 9, "Z10"}, {26, 0, "AA1"}, {27, 1, "AB2"}}) {
    GridLabel(text, sizeof text, column, row);
    EXPECT_STREQ(text, expected);
  }
}

TEST_F(Map, PlanetNamesAppearFromZoomThree) {
  DrawFlags = 1 | 0x200;
  m_Game.World.PlanetNames = {"", "Terra"};
  auto* planet = new TPlanet;
  planet->Object.IdName = 1;
  planet->Position = {5000, 5000};
  Place(planet);
  const auto white = [](TColor c) { return Platform::RedOf(c) > 128 && Platform::BlueOf(c) > 128; };
  for (int zoom = 0; zoom < 5; ++zoom) {
    Show(zoom, 5000, 5000);
    const QPoint p = MapToPixel(planet->Position);
    const int lit = Count(Render(), QRect(p.x() - 25, p.y() + 8, 50, 20), white);
    if (zoom <= 2) EXPECT_EQ(lit, 0) << zoom;
    else EXPECT_GT(lit, 0) << zoom;
  }
  m_Game.World.PlanetNames.clear();
}

TEST_F(Map, FleetsOnOneSpotShowOneSummedCount) {
  DrawFlags = 1 | 0x400;
  Show(8, 5000, 5000);
  Probe(otFleet, 1, 5000, 5000, 0)->Ships = 2;
  Probe(otFleet, 1, 5000, 5000, 0)->Ships = 3;
  const QImage image = Render();

  // The count "5", drawn where the layer puts it, on black.
  QImage expected(image.size(), QImage::Format_RGB32);
  expected.fill(Qt::black);
  {
    Platform::TCanvas canvas(expected);
    canvas.Font.Name = "MS Serif";  // the map's font for names and counts
    canvas.Font.Height = -7;
    canvas.Font.Color = Platform::clWhite;
    canvas.Brush.Style = Platform::BrushStyle::Clear;
    const QPoint p = MapToPixel(5000, 5000);
    canvas.TextOut(p.x() - canvas.TextWidth("5") / 2, p.y() - canvas.TextHeight("5") - 5, "5");
    canvas.Picture();
  }
  const QPoint p = MapToPixel(5000, 5000);
  const QRect above(p.x() - 15, p.y() - 25, 30, 22);
  EXPECT_GT(Count(image, above, NotBlack), 0);
  EXPECT_EQ(image.copy(above), expected.copy(above));
}

TEST_F(Map, MinefieldCirclesTakeTheOwnersColour) {
  DrawFlags = 1;
  Show(8, 5000, 5000);
  struct Case {
    uint8_t owner, mineType;
    TColor colour;
  } cases[] = {{1, 0, MakeColor(0, 0, 255)}, {2, 1, MakeColor(128, 128, 0)}, {4, 1, MakeColor(128, 0, 0)}};
  for (const Case& c : cases) {
    db = std::make_unique<TObjects>();
    auto* field = new TMineField;
    field->Object.IdType = otMineField;
    field->Object.IdOwner = c.owner;
    field->MineType = c.mineType;
    field->RadiusLY = 20;
    field->Position = {5000, 5000};
    Place(field);
    const QImage image = Render();
    const QPoint p = MapToPixel(field->Position);
    const int r = RingRadius(image, p);
    ASSERT_GT(r, 0);
    EXPECT_EQ(At(image, p + QPoint(r, 0)), c.colour) << int(c.owner);
  }
}

TEST_F(Map, SmallMarkerAreasKeepTheirPinsAndTheMarkerFilterHidesAll) {
  DrawFlags = 1;
  Show(2, 5000, 5000);
  auto* marker = new TMarker(mtRectangle);
  marker->Object.IdOwner = 1;
  marker->Position = {5000, 5000};
  marker->Shape->ImageStyle = 0;
  marker->Shape->Colors = 0x1111;
  static_cast<TMarkerPairShape&>(*marker->Shape).Pair = {20, 20};  // about 2 pixels
  Place(marker);
  const QPoint p = MapToPixel(marker->Position);
  const QRect around(p.x() - 10, p.y() - 16, 20, 20);
  const QImage pinned = Render();
  EXPECT_GT(Count(pinned, around, NotBlack), 10);
  // Without a pin nothing of the tiny rectangle shows.
  marker->Shape->ImageStyle = 32;
  EXPECT_EQ(Count(Render(), around, NotBlack), 0);
  // A large one is drawn with its outline.
  static_cast<TMarkerPairShape&>(*marker->Shape).Pair = {1000, 1000};
  EXPECT_GT(Count(Render(), QRect(0, 0, 400, 300), NotBlack), 40);
  MarkerFilterMode = 1;
  marker->Shape->ImageStyle = 0;
  EXPECT_EQ(Count(Render(), QRect(0, 0, 400, 300), NotBlack), 0);
}

// The half extents are the server's: an area reaching past every map
// coordinate is drawn at every zoom, and what it draws reaches from one side
// of the galaxy's picture to the other.
TEST_F(Map, AMarkerAreaOfTheLargestHalfExtentsCoversTheView) {
  DrawFlags = 1;
  for (uint8_t type : {mtRectangle, mtCircle}) {
    auto* marker = new TMarker(type);
    marker->Object.IdOwner = 1;
    marker->Position = {5000, 5000};
    marker->Shape->ImageStyle = 0;
    marker->Shape->Colors = 0x1111;
    static_cast<TMarkerPairShape&>(*marker->Shape).Pair = {2147483647, 2147483647};
    Place(marker);
    for (int32_t zoom : {0, 6, 10}) {
      Show(zoom, 5000, 5000);
      Render();
      int64_t left = 0, top = 0, right = 0, bottom = 0;
      ASSERT_TRUE(MarkerReach(*marker, view->Scale, 8, 14, left, top, right, bottom));
      EXPECT_LT(left, right);
      EXPECT_LT(top, bottom);
    }
    marker->Object.Flags |= ofHidden;
  }
}

TEST_F(Map, ArrowheadsOnlyOnSegmentsLongerThanThirtyPixels) {
  view->Bitmap().fill(Qt::black);
  view->Canvas().Pen.Color = Platform::clWhite;
  DrawArrowHead(view->Canvas(), QPoint(10, 100), QPoint(40, 100));
  EXPECT_EQ(Count(view->Canvas().Picture(), QRect(0, 90, 100, 20), NotBlack), 0);
  DrawArrowHead(view->Canvas(), QPoint(10, 100), QPoint(41, 100));
  const QImage& image = view->Canvas().Picture();
  EXPECT_GT(Count(image, QRect(15, 101, 15, 8), NotBlack), 2);  // the wings point back from the middle
  EXPECT_GT(Count(image, QRect(15, 92, 15, 8), NotBlack), 2);
}

TEST_F(Map, AFocusedForeignMoverShowsItsCourseUnlessItIsUnderSixPixels) {
  DrawFlags = 1;
  auto* wormhole = new TWormhole;
  wormhole->Object.IdType = otWormhole;
  wormhole->Position = {5000, 5000};
  wormhole->Warp = 0;     // 10 units per time unit
  wormhole->Heading = 0;  // to the right
  Place(wormhole);
  m_Game.World.MapFocus = wormhole;
  const auto red = [](TColor c) { return c == kRed; };
  Show(6, 5000, 5000);  // 10 units = 1.8 pixels: 5 units of time make 5 pixels
  QPoint p = MapToPixel(wormhole->Position);
  EXPECT_EQ(Count(Render(), QRect(p.x() - 40, p.y() - 10, 80, 20), red), 0);
  Show(8, 5000, 5000);  // 4.9 pixels a unit of time
  p = MapToPixel(wormhole->Position);
  const QImage image = Render();
  EXPECT_EQ(At(image, p + QPoint(15, 0)), kRed);   // forward
  EXPECT_EQ(At(image, p + QPoint(-15, 0)), kRed);  // and back, with the tail
  m_Game.World.MapFocus = nullptr;
}

class EmptyRoutes : public TMapRoutes {
 public:
  bool PlanetRoute(const TListObject*, const TObject*&) override { return false; }
  const TObject* MassDriverTarget(const TListObject*) override { return nullptr; }
  bool FleetRoute(const TListObject*, std::vector<TRouteWayPoint>&, bool&) override { return false; }
  bool EditedRoute(std::vector<TRouteWayPoint>&) override { return false; }
};

TEST_F(Map, OwnPlanetsShowTheirRouteAndMassDriverTargetWithArrows) {
  DrawFlags = 1 | 0x100;
  Show(6, 5000, 5000);
  const auto planetAt = [&](uint8_t owner, uint32_t id, int32_t x, int32_t y) {
    auto* planet = new TPlanet;
    planet->Object.IdOwner = owner;
    planet->Object.IdName = id;
    planet->LastUpdate = 500;
    planet->Position = {x, y};
    return Place(planet);
  };
  TPlanet* home = planetAt(1, 1, 4000, 5000);
  TPlanet* east = planetAt(0, 2, 6000, 5000);
  TPlanet* south = planetAt(4, 3, 4000, 5700);
  home->m_pBuilding = std::make_unique<TPlanetBuilding>();
  home->m_pBuilding->RouteTarget = east;
  home->StarBase = std::make_unique<TStarBase>();
  home->StarBase->MDTarget = south;
  const QImage image = Render();
  const QPoint a = MapToPixel(home->Position);
  const QPoint b = MapToPixel(east->Position);
  const QPoint c = MapToPixel(south->Position);
  const TColor green = MakeColor(0, 128, 0);
  const TColor purple = MakeColor(128, 0, 128);
  const auto is = [](TColor wanted) { return [wanted](TColor c) { return c == wanted; }; };
  // The route eastward: the line, and the wings of its arrow above and below
  // it, behind the middle.
  const QPoint m((a.x() + b.x()) / 2, a.y());
  EXPECT_EQ(At(image, QPoint(a.x() + 10, a.y())), green);
  EXPECT_GT(Count(image, QRect(m.x() - 6, m.y() - 6, 6, 5), is(green)), 2);
  EXPECT_GT(Count(image, QRect(m.x() - 6, m.y() + 1, 6, 5), is(green)), 2);
  EXPECT_EQ(Count(image, QRect(m.x() + 1, m.y() - 6, 6, 5), is(green)), 0);  // pointing east
  // The mass-driver target southward, in purple with its own arrow.
  const QPoint n(c.x(), (a.y() + c.y()) / 2);
  EXPECT_EQ(At(image, QPoint(c.x(), a.y() + 10)), purple);
  EXPECT_GT(Count(image, QRect(n.x() - 6, n.y() - 6, 6, 6), is(purple)), 2);
  EXPECT_GT(Count(image, QRect(n.x() + 1, n.y() - 6, 6, 6), is(purple)), 2);
  // Paths filtered by kind: only the mass driver.
  PathFilterMode = 2;
  PathFilterKinds = 0x02;
  const QImage filtered = Render();
  EXPECT_EQ(Count(filtered, QRect(a.x() + 5, a.y() - 8, b.x() - a.x() - 10, 16), is(green)), 0);
  EXPECT_EQ(At(filtered, QPoint(c.x(), a.y() + 10)), purple);
}

// However many own planets lack their building record, and however often the
// map is drawn, the player hears of it once in a session.
TEST_F(Map, OwnPlanetsWithoutTheirBuildingAreReportedOncePerSession) {
  TestSupport::CapturedReports reports{Game::Program()};
  EmptyRoutes routes;
  m_Game.Map.MapRoutes = &routes;
  DrawFlags = 1 | 0x100;
  Show(6, 5000, 5000);
  Probe(otPlanet, 1, 5000, 5000, 0)->Object.IdName = 17;
  Probe(otPlanet, 1, 5020, 5000, 0)->Object.IdName = 18;
  Probe(otPlanet, 1, 5000, 5020, 0)->Object.IdName = 19;
  Render();
  Render();
  std::vector<std::string> seen;
  for (const std::string& text : reports.All())
    if (text.rfind("Self planet is empty IdName: ", 0) == 0) seen.push_back(text);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
}  // namespace MapTest
