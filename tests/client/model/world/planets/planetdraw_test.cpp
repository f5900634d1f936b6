// The planet's star-map symbol, drawn on black and compared with the cells of
// the symbol sheet placed where they belong: the population and value discs by
// owner class, the small and large icons with the starbase signs and the
// who-is-here badge, hidden and never-seen planets, and the mineral bars.
// The fixture first: its parameters are named like a Qt keyword macro.
#include "planetfixture.h"

#include <QImage>

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/mapcanvas.h"

namespace PlanetTest {
namespace {

class PlanetDraw : public Planets {
 protected:
  void SetUp() override {
    Planets::SetUp();
    ASSERT_TRUE(Platform::LoadBitmapResource("Scanner", sheet));
    sheet = sheet.convertToFormat(QImage::Format_RGB32);
    picture = QImage(100, 100, QImage::Format_RGB32);
    canvas = std::make_unique<Platform::TCanvas>(picture);
    m_Game.World.VisibleRect = {0, 0, 9999, 9999};
    savedFlags = DrawFlags;
    savedZoom = IdxZoom;
    savedScale = MnrScale;
  }
  void TearDown() override {
    DrawFlags = savedFlags;
    IdxZoom = savedZoom;
    MnrScale = savedScale;
    canvas.reset();
    Planets::TearDown();
  }
  // A seen planet of the owner at pixel (50, 50).
  TPlanet* Seen(uint8_t owner, uint32_t id = 1) {
    TPlanet* planet = NewPlanet(id, 5000, 5000);
    planet->Object.IdOwner = owner;
    planet->LastUpdate = 500;
    return planet;
  }
  QImage Drawn(TPlanet* planet) {
    picture.fill(Qt::black);
    // 100 units a pixel: the map is 100 x 100 pixels.
    Platform::TMapCanvas map(*canvas, 0.01, Game::World().VisibleRect.left, Game::World().VisibleRect.top, &sheet,
                             nullptr);
    planet->Draw(map);
    return canvas->Picture().copy();
  }
  static QImage Black() {
    QImage out(100, 100, QImage::Format_RGB32);
    out.fill(Qt::black);
    return out;
  }
  // Cells of the sheet laid onto a picture: masked when maskX >= 0, else copied.
  void Cell(QImage& out, int dx, int dy, int maskX, int maskY, int picX, int picY, int w, int h) const {
    if (maskX >= 0) Platform::DrawSprite(out, dx, dy, sheet, QRect(maskX, maskY, w, h), QRect(picX, picY, w, h));
    else Platform::BitBlt(out, dx, dy, w, h, sheet, picX, picY);
  }
  // The disc of a row (its top and size) in the column given, centred on (50, 50).
  QImage Disc(int left, int top, int size, bool masked) const {
    QImage out = Black();
    Cell(out, 50 - size / 2, 50 - size / 2, masked ? 0 : -1, top, left, top, size, size);
    return out;
  }

  QImage sheet;
  QImage picture;
  std::unique_ptr<Platform::TCanvas> canvas;
  uint32_t savedFlags = 0;
  int32_t savedZoom = 0;
  int32_t savedScale = 0;
};

TEST_F(PlanetDraw, PopulationDiscsGrowWithThePopulationInTheOwnersColour) {
  DrawFlags = 16;
  // Players: 1 self, 2 allied, 3 neutral, 4 hostile.
  struct Case {
    uint8_t owner;
    int32_t population;
    int left, top, size;
    bool masked;
  } cases[] = {
      {1, 0, 6, 0, 3, false},            // nothing counts as the smallest disc
      {4, 100000000, 63, 99, 21, true},  // 1000000^0.33 = 95: capped at row 9
      {2, 250000, 26, 35, 13, true},     // 2500^0.33 = 13: row 5
      {3, 25000, 28, 8, 7, true},        // 250^0.33 = 6: row 2
  };
  TPlanet* planet = Seen(0);
  for (const Case& c : cases) {
    planet->Object.IdOwner = c.owner;
    planet->Planet.Population = c.population;
    EXPECT_EQ(Drawn(planet), Disc(c.left, c.top, c.size, c.masked)) << c.population;
  }
  planet->Object.IdOwner = 0;
  EXPECT_EQ(Drawn(planet), Disc(3, 0, 3, false));  // unowned dot
  planet->LastUpdate = 0;
  EXPECT_EQ(Drawn(planet), Disc(0, 0, 3, false));  // never seen
  planet->Object.Flags |= ofHidden;
  EXPECT_EQ(Drawn(planet), Black());
}

TEST_F(PlanetDraw, ValueDiscsFollowTheHabitabilityAndOwnedPlanetsFlyAFlag) {
  DrawFlags = 8;
  struct Case {
    int8_t habitability, terraformed;
    int left, top, size;
    bool masked;
  } cases[] = {
      {100, 100, 21, 99, 21, true},  // row 9, colour 1
      {-35, 0, 9, 0, 3, false},      // row 0, colour 2
      {-35, -10, 27, 15, 9, true},   // |-34| / 10 = 3, colour 3
      {-35, 25, 14, 8, 7, true},     // (25 - 1) / 10 = 2, colour 2
      {1, 1, 6, 0, 3, false},        // row 0, colour 1
  };
  TPlanet* planet = Seen(0);
  for (const Case& c : cases) {
    planet->Planet.Habitability = c.habitability;
    planet->Planet.TerraformedHabitability = c.terraformed;
    EXPECT_EQ(Drawn(planet), Disc(c.left, c.top, c.size, c.masked)) << int(c.habitability) << "/" << int(c.terraformed);
  }
  // An owned planet: the flag of its class at (x, y - 20) on a pole of the owner colour.
  struct Owner {
    uint8_t owner;
    int flag;
    Platform::TColor pole;
  } owners[] = {{1, 96, 0xFF0000}, {4, 112, 0x0000FF}, {2, 104, 0x00FFFF}, {3, 120, 0x800080}};
  planet->Planet.Habitability = 100;
  for (const Owner& o : owners) {
    planet->Object.IdOwner = o.owner;
    const QImage image = Drawn(planet);
    QImage flag = Black();
    Cell(flag, 50, 30, -1, 91, o.flag, 91, 8, 7);
    EXPECT_EQ(image.copy(51, 30, 7, 7), flag.copy(51, 30, 7, 7)) << int(o.owner);
    EXPECT_EQ(Platform::FromQRgb(image.pixel(50, 38)) & 0xFFFFFF, o.pole) << int(o.owner);
  }
}

TEST_F(PlanetDraw, IconsShowOwnerStarbaseAndSharedPointWhileHiddenPlanetsKeepOnlyTheBadge) {
  DrawFlags = 1;
  TPlanet* planet = Seen(4);
  planet->Planet.Flags = plDock | plMassDriver;
  // The hostile small icon, the badge of a shared point, the dock and the mass driver.
  const auto small = [&](bool icon, bool badge, bool signs) {
    QImage out = Black();
    if (icon) Cell(out, 48, 48, -1, 3, 10, 3, 5, 5);
    if (badge) Cell(out, 45, 45, 143, 0, 154, 0, 11, 11);
    if (signs) {
      Cell(out, 53, 46, -1, 0, 18, 0, 3, 3);
      Cell(out, 49, 44, 24, 0, 27, 0, 3, 3);
    }
    return out;
  };
  EXPECT_EQ(Drawn(planet), small(true, false, true));

  // An own fleet at the planet: the small badge of flag 1.
  TListObject* fleet = Put(otFleet, 1, 9, 5000, 5000);
  ASSERT_NE(planet->Neighbours, nullptr);
  planet->Neighbours->Flags = 1;
  EXPECT_EQ(Drawn(planet), small(true, true, true));
  planet->Object.Flags |= ofHidden;
  EXPECT_EQ(Drawn(planet), small(false, true, false));

  // The planet of the selected fleet gets the large icons.
  planet->Object.Flags &= static_cast<uint8_t>(~ofHidden);
  planet->Object.IdOwner = 1;
  planet->Planet.Flags = plNoDock | plStargate;
  m_Game.World.SelectedObject = fleet;
  QImage large = Black();
  Cell(large, 45, 45, 0, 24, 11, 24, 11, 11);    // own, large
  Cell(large, 41, 41, 95, 33, 114, 33, 19, 19);  // large badge of flag 1
  Cell(large, 55, 42, -1, 3, 25, 3, 5, 5);       // no dock
  Cell(large, 41, 42, 30, 3, 40, 3, 5, 5);       // stargate
  EXPECT_EQ(Drawn(planet), large);
}

TEST_F(PlanetDraw, MineralBarsNeedDetailsAndConcentrationBarsASighting) {
  IdxZoom = 2;  // small bars: left x - 5, base y - 10, 11 pixels high, 2 wide, 3 apart
  MnrScale = 1000;
  TPlanet* planet = Seen(0);
  planet->Planet.Minerals[0] = 500;   // half of a full bar: 5 pixels
  planet->Planet.Minerals[1] = 5000;  // capped at the full 11
  planet->Planet.Minerals[2] = 0;
  planet->Planet.Concentration[0] = 200;  // 200 x 11 x 0.005 = 11
  const auto lit = [](const QImage& image, int x, int y) { return Platform::FromQRgb(image.pixel(x, y)) & 0xFFFFFF; };

  DrawFlags = 2;
  QImage image = Drawn(planet);
  EXPECT_EQ(lit(image, 45, 35), 0xC0C0C0u);  // the axes
  EXPECT_EQ(lit(image, 52, 40), 0xC0C0C0u);
  EXPECT_EQ(lit(image, 47, 39), 0u);  // no details: no bars
  planet->Planet.Flags = plDetails;
  image = Drawn(planet);
  EXPECT_EQ(lit(image, 47, 39), 0xFF0000u);
  EXPECT_EQ(lit(image, 48, 35), 0xFF0000u);  // 5 high: rows 35 .. 39
  EXPECT_EQ(lit(image, 47, 34), 0u);
  EXPECT_EQ(lit(image, 50, 29), 0x008000u);  // 11 high: from row 29
  EXPECT_EQ(lit(image, 53, 39), 0u);         // none of the third

  DrawFlags = 4;
  image = Drawn(planet);
  EXPECT_EQ(lit(image, 47, 29), 0xFF0000u);
  planet->LastUpdate = 0;  // never seen: no bars
  image = Drawn(planet);
  EXPECT_EQ(lit(image, 47, 39), 0u);
}

}  // namespace
}  // namespace PlanetTest
