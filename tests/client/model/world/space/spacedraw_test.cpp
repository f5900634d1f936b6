// The star-map symbols of packets, wormholes, minefields and debris: the cell
// each owner class picks, hidden objects, and the minefield's centre dot giving
// way to another object at its point; the marker pins' cells.
#include <QImage>

#include "client/model/world/base/neighbours.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/space/debris.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/model/world/space/wormhole.h"
#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/mapcanvas.h"
#include "spacefixture.h"

namespace SpaceTest {
namespace {

class Draw : public Space {
 protected:
  void SetUp() override {
    Space::SetUp();
    ASSERT_TRUE(Platform::LoadBitmapResource("Scanner", sheet));
    sheet = sheet.convertToFormat(QImage::Format_RGB32);
    picture = QImage(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    canvas = std::make_unique<Platform::TCanvas>(picture);
    scanner = &sheet;
    m_Game.World.VisibleRect = {0, 0, 999, 999};
  }
  void TearDown() override {
    canvas.reset();
    Space::TearDown();
  }
  template <class T>
  T* Make(uint8_t type, uint8_t owner, int32_t x, int32_t y) {
    auto* o = new T;
    o->Object.IdType = type;
    o->Object.IdOwner = owner;
    o->Position = {x, y};
    SectorInsertObject(db->HoldingSector(x, y), o);
    return o;
  }
  // A masked cell drawn on black at (dx, dy) of a fresh picture.
  QImage Expected(int dx, int dy, int maskX, int maskY, int picX, int w, int h) {
    QImage out(100, 100, QImage::Format_RGB32);
    out.fill(Qt::black);
    if (maskX >= 0) Platform::DrawSprite(out, dx, dy, sheet, QRect(maskX, maskY, w, h), QRect(picX, maskY, w, h));
    else Platform::BitBlt(out, dx, dy, w, h, sheet, picX, maskY);
    return out;
  }
  QImage Drawn(TListObject* o) {
    picture.fill(Qt::black);
    Platform::TMapCanvas map(*canvas, 0.1, Game::World().VisibleRect.left, Game::World().VisibleRect.top, scanner,
                             nullptr);
    o->Draw(map);
    return canvas->Picture().copy();
  }

  QImage sheet;
  const QImage* scanner = nullptr;
  QImage picture;
  std::unique_ptr<Platform::TCanvas> canvas;
};

TEST_F(Draw, EachOwnerClassPicksItsCell) {
  // Players: 1 self, 2 allied, 3 neutral, 4 hostile; 200 names no player.
  struct Case {
    uint8_t owner;
    int packet, debris, field;
  } cases[] = {{1, 40, 121, 6}, {4, 50, 128, 12}, {2, 45, 128, 9}, {3, 55, 128, 15}, {200, 55, 128, 15}};
  for (const Case& c : cases) {
    auto* packet = Make<TMineralPacket>(otMineralPacket, c.owner, 500, 500);
    EXPECT_EQ(Drawn(packet), Expected(48, 48, 35, 9, c.packet, 5, 5)) << int(c.owner);
    auto* debris = Make<TDebris>(otDebris, c.owner, 300, 300);
    EXPECT_EQ(Drawn(debris), Expected(27, 27, 114, 0, c.debris, 7, 7)) << int(c.owner);
    auto* field = Make<TMineField>(otMineField, c.owner, 700, 700);
    EXPECT_EQ(Drawn(field), Expected(69, 69, -1, 0, c.field, 3, 3)) << int(c.owner);
  }
  auto* ownerless = Make<TDebris>(otDebris, 0, 300, 300);
  EXPECT_EQ(Drawn(ownerless), Expected(27, 27, 114, 0, 135, 7, 7));
  auto* wormhole = Make<TWormhole>(otWormhole, 0, 500, 500);
  EXPECT_EQ(Drawn(wormhole), Expected(46, 46, 45, 15, 54, 9, 9));
}

TEST_F(Draw, HiddenObjectsAndCoveredMinefieldCentresDrawNothing) {
  QImage black(100, 100, QImage::Format_RGB32);
  black.fill(Qt::black);
  auto* packet = Make<TMineralPacket>(otMineralPacket, 4, 500, 500);
  packet->Object.Flags |= ofHidden;
  EXPECT_EQ(Drawn(packet), black);

  auto* field = Make<TMineField>(otMineField, 1, 200, 200);
  auto* debris = Make<TDebris>(otDebris, 1, 200, 200);
  EXPECT_EQ(Drawn(field), black);
  debris->Object.Flags |= ofHidden;  // a hidden neighbour does not cover it
  EXPECT_NE(Drawn(field), black);
  // Without a canvas or a sheet nothing is drawn and nothing fails.
  packet->Object.Flags &= static_cast<uint8_t>(~ofHidden);
  EXPECT_NE(Drawn(packet), black);
  scanner = nullptr;
  EXPECT_EQ(Drawn(packet), black);
}

TEST_F(Draw, FleetArrowsTurnWithTheHeadingAndShowMixedOwners) {
  struct Case {
    uint16_t heading;
    int row;
    uint8_t owner;
    int column;
  } cases[] = {{2249, 0, 1, 173}, {2250, 1, 4, 187}, {35999, 0, 2, 180}, {9000, 2, 3, 194}};
  int x = 100;
  for (const Case& c : cases) {
    x += 100;  // each alone at its point
    auto* fleet = Make<TFleet>(otFleet, c.owner, x, 500);
    fleet->Heading = c.heading;
    EXPECT_EQ(Drawn(fleet), Expected(x / 10 - 3, 47, 166, c.row * 7 + 72, c.column, 7, 7)) << c.heading;
    fleet->Object.Flags |= ofAtPlanet;  // a fleet at a planet leaves the point to the planet
    EXPECT_EQ(Drawn(fleet), Expected(0, 0, -1, 0, 0, 0, 0));
  }
  // An own fleet that shares its point with a hostile one shows several owners.
  auto* own = Make<TFleet>(otFleet, 1, 800, 800);
  auto* enemy = Make<TFleet>(otFleet, 4, 800, 800);
  ASSERT_NE(own->Neighbours, nullptr);
  own->Neighbours->Flags = 1 | 8;
  own->VisibleShipCount = 0;
  enemy->VisibleShipCount = 0;
  EXPECT_EQ(Drawn(own), Expected(77, 77, 166, 72, 201, 7, 7));
  // The selected fleet gets the large symbol, its battle form at a battle.
  WorldHost().SelectOwnObject(own, false);
  EXPECT_EQ(Drawn(own), Expected(75, 75, 221, 0, 243, 11, 11));
  own->Neighbours->Flags |= 16;
  EXPECT_EQ(Drawn(own), Expected(75, 75, 221, 0, 210, 11, 11));
  // Another fleet at the selected one's battle draws nothing there.
  EXPECT_EQ(Drawn(enemy), Expected(0, 0, -1, 0, 0, 0, 0));
  WorldHost().SelectOwnObject(nullptr, false);
}

TEST_F(Draw, MarkerPinsAreTheirSheetsMaskAndColourCells) {
  // A pin is the row's mask cell ANDed, then the colour's cell ORed, its
  // point at the middle of the cell's bottom edge; cut by the picture's
  // edges and the clip; a cell past the sheet (or no sheet) draws nothing.
  QImage pins;
  ASSERT_TRUE(Platform::LoadBitmapResource("Markers", pins));
  pins = pins.convertToFormat(QImage::Format_RGB32);
  const int kinds = pins.height() / 13, colours = pins.width() / 13 - 1;
  ASSERT_GT(kinds, 1);
  ASSERT_GT(colours, 1);
  // The same pins from a sheet of another format take the general copies.
  const QImage other = pins.convertToFormat(QImage::Format_ARGB32);
  struct Case {
    int x, y, kind, colour;
    QRect clip;
  } cases[] = {{50, 50, 0, 0, {}},
               {20, 70, kinds - 1, std::min(colours, 15) - 1, {}},
               {5, 12, 1, 2, {}},
               {97, 99, 2, 1, {}},
               {50, 50, 1, 1, QRect(48, 40, 20, 5)},
               {50, 50, kinds, 0, {}},
               {50, 50, 0, colours, {}},
               {50, 50, 32, 0, {}}};
  QImage noise(100, 100, QImage::Format_RGB32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) noise.setPixel(x, y, qRgb(x * 2, y * 2, (x * y) % 256));
  const QImage* const sheets[] = {&pins, &other, nullptr};
  for (const QImage* sheet : sheets)
    for (const Case& c : cases) {
      picture = noise;
      canvas->SetClip(c.clip);
      Platform::TMapCanvas map(*canvas, 0.1, 0, 0, scanner, sheet);
      DrawMarkerPin(map, nullptr, c.x, c.y, static_cast<uint8_t>(c.kind), static_cast<uint8_t>(c.colour));
      EXPECT_EQ(canvas->CopyMode, Platform::RasterOp::SrcCopy);
      QImage expected = noise;
      const bool onSheet = sheet != nullptr && c.kind < 32 && c.colour < 15 && c.kind < kinds && c.colour < colours;
      if (onSheet) {
        QImage drawn = noise;
        Platform::DrawSprite(drawn, c.x - 6, c.y - 13, pins, QRect(0, 13 * c.kind, 13, 13),
                             QRect(13 * (c.colour + 1), 13 * c.kind, 13, 13));
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 100; ++x)
            if (c.clip.isEmpty() || c.clip.contains(x, y)) expected.setPixel(x, y, drawn.pixel(x, y));
        ASSERT_NE(expected, noise) << c.kind << "," << c.colour;
      }
      EXPECT_EQ(canvas->Picture(), expected)
          << (sheet == &other ? "other format " : "") << c.x << "," << c.y << " pin " << c.kind << "," << c.colour;
      canvas->SetClip(QRect());
    }
}

}  // namespace
}  // namespace SpaceTest
