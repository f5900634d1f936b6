// The neighbours page's icon grid on the planet tests' world: a planet with a
// starbase and fleets of several groups at one point, its content size, rows,
// scroll bars and scrolling, what it draws (pictures, damage bars, the blank
// planet row when scrolled sideways) and what its clicks ask of the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/world/base/worldstate.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planetfixture.h"
#include "client/model/world/planets/starbase.h"
#include "client/ui/commands/planet/neighbourgrid.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/map/backbuffer.h"

namespace {

using namespace Game;

// Answers as the main window does, in the test's world.
struct Recorder : TNeighbourActions {
  explicit Recorder(TWorldState& world) : world(world) {}
  void FocusMapObject(TObject* o) override {
    log.push_back("focus " + std::to_string(o->Object.IdName));
    world.MapFocus = o;
  }
  void SelectOwnObject(TObject* o) override {
    log.push_back("select " + std::to_string(o->Object.IdName));
    world.SelectedObject = static_cast<TListObject*>(o);
  }
  void ShowStarbaseSummary(bool starbase) override {
    log.push_back(starbase ? "starbase view" : "planet view");
    if (starbase) InterfaceFlags |= vfStarbaseSummary;
    else InterfaceFlags &= ~vfStarbaseSummary;
  }
  void DesignPreview(uint8_t player, uint8_t design, const QPoint&) override {
    log.push_back("preview " + std::to_string(player) + "/" + std::to_string(design));
  }
  void RaceHint(TObject* o, const QPoint&) override { log.push_back("race " + std::to_string(o->Object.IdName)); }
  TWorldState& world;
  std::vector<std::string> log;
};

// A list of n icons, each filled with its own colour.
TImageList Icons(int n, QRgb base) {
  TImageList list;
  for (int i = 0; i < n; ++i) {
    QImage icon(32, 32, QImage::Format_RGB32);
    icon.fill(base + static_cast<QRgb>(i));
    list.Images.push_back(icon);
  }
  return list;
}

class NeighbourGrid : public PlanetTest::Planets {
 protected:
  static void SetUpTestSuite() {
    if (QApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    s_pApp = new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete s_pApp;
    s_pApp = nullptr;
  }
  void SetUp() override {
    Planets::SetUp();
    panel.resize(400, 400);
    image = new QWidget(&panel);
    image->setGeometry(2, 2, 300, 200);
    hor = new QScrollBar(Qt::Horizontal, &panel);
    hor->setFixedHeight(16);
    ver = new QScrollBar(Qt::Vertical, &panel);
    ver->setFixedWidth(16);
    dummy = new QWidget(&panel);
    dummy->resize(16, 16);
    InterfaceFlags &= ~vfStarbaseSummary;

    planet = NewPlanet(3);
    planet->Object.IdOwner = 1;
    Starbase(game->Self(), 2, 0, 100).Armor = 120;
    planet->StarBase = std::make_unique<TStarBase>();
    planet->StarBase->Player = 1;
    planet->StarBase->Design = 2;
    TPlayer& foreign = *players->Player(2);
    for (uint8_t d = 0; d < 3; ++d) Starbase(foreign, d, 0, 0).Armor = 100;
    big = Fleet(11, 2, {0, 1, 2});
    small = Fleet(12, 1, {2});
    Starbase(game->Self(), 0, 0, 0).Armor = 100;
    m_Game.World.MapFocus = planet;
    m_Game.World.SelectedObject = nullptr;
  }
  void TearDown() override {
    grid.reset();
    InterfaceFlags &= ~vfStarbaseSummary;
    Planets::TearDown();
  }
  TFleet* Fleet(uint32_t id, uint8_t owner, std::vector<uint8_t> designs) {
    auto* fleet = new TFleet();
    fleet->Object.IdName = id;
    fleet->Object.IdOwner = owner;
    for (uint8_t d : designs) fleet->Groups.push_back({d, 1, {}});
    EXPECT_TRUE(PlaceOrMoveObject(fleet, {1500, 2500}));
    return fleet;
  }
  TDrawBuffer& Grid() {
    if (!grid) {
      TNeighbourPictures pictures;
      pictures.SB32 = &sb32;
      pictures.FT32 = &ft32;
      pictures.OT32 = &ot32;
      pictures.Race16 = &race16;
      grid = std::make_unique<TDrawBuffer>(TNeighbourControls{image, hor, ver, dummy}, pictures, actions);
    }
    return *grid;
  }
  QRgb Pixel(int contentX, int contentY) {
    const TDrawBuffer& g = Grid();
    return g.Bitmap.pixel(contentX - g.ViewRect.left, contentY - g.ViewRect.top) & 0xFFFFFF;
  }

  static inline QApplication* s_pApp = nullptr;
  QWidget panel;
  QWidget* image = nullptr;
  QScrollBar *hor = nullptr, *ver = nullptr;
  QWidget* dummy = nullptr;
  TImageList sb32 = Icons(8, 0x100000), ft32 = Icons(8, 0x200000), ot32 = Icons(7, 0x300000),
             race16 = Icons(4, 0x400000);
  TPlanet* planet = nullptr;
  TFleet *big = nullptr, *small = nullptr;
  Recorder actions{m_Game.World};
  std::unique_ptr<TDrawBuffer> grid;
};

TEST_F(NeighbourGrid, PlanetWithAStarbaseAndTwoFleets) {
  TDrawBuffer& g = Grid();
  g.Reload();
  ASSERT_EQ(g.Objects.size(), 3u);
  EXPECT_EQ(g.Objects[0], planet);
  EXPECT_EQ(Game::World().NeighboursInUse, planet->Neighbours);
  EXPECT_EQ(g.ContentWidth, 116);   // 20 + 3 x 32
  EXPECT_EQ(g.ContentHeight, 128);  // 64 + 2 x 32
  EXPECT_EQ(g.Scale, 1.0);
  EXPECT_FALSE(hor->isVisibleTo(&panel));
  EXPECT_FALSE(ver->isVisibleTo(&panel));
  // The first fleet's row starts at y 64: its first group's hull icon is there.
  const TFleet* first = static_cast<const TFleet*>(g.Objects[1]);
  const QRgb firstIcon = 0x200000 + static_cast<QRgb>(HullIconIndex(0, 0, 8));
  EXPECT_EQ(Pixel(25, 64 + 10), firstIcon) << first->Object.IdName;
  // The starbase's hull icon under the planet picture.
  EXPECT_EQ(Pixel(60, 50), 0x100000u);
}

TEST_F(NeighbourGrid, StarbaseDamageBarIsAQuarterRed) {
  planet->StarBase->Value = 30;  // of armour 120
  Grid().Reload();
  EXPECT_EQ(Pixel(80, 59), 0xFF0000u);
  EXPECT_EQ(Pixel(80, 50), 0x00FF00u);
}

// The damages come from the wire: a sum past any armour fills the bar, a
// NaN leaves it empty, and neither is a number the bar cannot take.
TEST_F(NeighbourGrid, FleetDamageBarsTakeAnyDamageTheWireSends) {
  big->Groups[0].Damage = {1e30f};
  small->Groups[0].Damage = {std::nanf("")};
  Grid().Reload();
  const auto& objects = Grid().Objects;
  for (size_t i = 1; i < objects.size(); ++i) {
    const int rowTop = 64 + 32 * static_cast<int>(i - 1);
    const bool full = objects[i] == big;
    EXPECT_EQ(Pixel(48, rowTop + 22), full ? 0xFF0000u : 0x00FF00u) << i;
  }
}

TEST_F(NeighbourGrid, AFocusAloneShowsOneObject) {
  TPlanet* lone = NewPlanet(4, 3000, 3000);
  m_Game.World.MapFocus = lone;
  Grid().Reload();
  ASSERT_EQ(Grid().Objects.size(), 1u);
  EXPECT_EQ(Game::World().NeighboursInUse, nullptr);
  EXPECT_EQ(Grid().ContentHeight, 64);
  m_Game.World.MapFocus = nullptr;
  Grid().FocusChanged();
  EXPECT_TRUE(Grid().Objects.empty());
  EXPECT_EQ(Grid().ContentWidth, 0);
}

TEST_F(NeighbourGrid, StarbaseIconSwitchesTheSummaryPictureSelects) {
  Grid().Reload();
  // A focused own planet, not selected, with the planet in the summary.
  Grid().Click(Qt::LeftButton, 60, 40, {});
  EXPECT_EQ(actions.log, (std::vector<std::string>{"starbase view"}));
  EXPECT_EQ(Game::World().SelectedObject, nullptr);
  InterfaceFlags &= ~vfStarbaseSummary;
  actions.log.clear();
  Grid().Click(Qt::LeftButton, 10, 10, {});
  EXPECT_EQ(actions.log, (std::vector<std::string>{"select 3"}));
  EXPECT_EQ(Game::World().SelectedObject, planet);
  // Right of the picture column a planet row takes no clicks; the right
  // button on the starbase previews its design.
  actions.log.clear();
  Grid().Click(Qt::LeftButton, 100, 10, {});
  Grid().Click(Qt::RightButton, 60, 40, {});
  EXPECT_EQ(actions.log, (std::vector<std::string>{"preview 1/2"}));
}

TEST_F(NeighbourGrid, ForeignFleetFocusesOnceAndPreviewsItsGroups) {
  Grid().Reload();
  const int row = 64 + (Grid().Objects[1] == big ? 0 : 32);
  Grid().Click(Qt::LeftButton, 30, row + 5, {});
  Grid().Click(Qt::LeftButton, 30, row + 5, {});
  EXPECT_EQ(actions.log, (std::vector<std::string>{"focus 11"}));
  actions.log.clear();
  Grid().Click(Qt::RightButton, 20 + 32 + 5, row + 5, {});      // second group
  Grid().Click(Qt::RightButton, 20 + 3 * 32 + 5, row + 5, {});  // past the last group
  Grid().Click(Qt::RightButton, 5, row + 5, {});                // race column
  EXPECT_EQ(actions.log, (std::vector<std::string>{"preview 2/1", "race 11"}));
}

TEST_F(NeighbourGrid, ScrolledSidewaysThePlanetRowIsBlank) {
  for (int i = 0; i < 3; ++i) big->Groups.push_back({0, 1, {}});  // 6 groups: 212 wide
  image->resize(100, 100);
  auto* packet = new WorldTest::TThing(otMineralPacket);
  packet->Object.IdName = 20;
  ASSERT_TRUE(PlaceOrMoveObject(packet, {1500, 2500}));
  TDrawBuffer& g = Grid();
  g.Reload();
  ASSERT_EQ(g.Objects.size(), 4u);
  EXPECT_TRUE(hor->isVisibleTo(&panel));
  EXPECT_TRUE(ver->isVisibleTo(&panel));
  EXPECT_TRUE(dummy->isVisibleTo(&panel));
  EXPECT_EQ(g.Bitmap.width(), 84);
  int position = 100;
  g.Scroll(true, scThumbTrack, position);
  EXPECT_EQ(g.ScrollX, 100);
  EXPECT_EQ(position, 100);
  // The end of the thumb's move leaves the view where tracking put it.
  g.Scroll(true, scEndScroll, position);
  EXPECT_EQ(g.ScrollX, 100);
  EXPECT_EQ(Pixel(110, 10), 0x000000u) << "no planet picture";
  // The packet's icon stands in the first visible column (x 32 x 2 + 20).
  const int index = static_cast<int>(std::find(g.Objects.begin(), g.Objects.end(), packet) - g.Objects.begin());
  const int packetRow = 64 + 32 * (index - 1);
  position = packetRow;
  g.Scroll(false, scThumbTrack, position);
  EXPECT_EQ(Pixel(105, packetRow + 5), 0x300000u + static_cast<QRgb>(OtherObjectIcon(*packet)));
  position = 0;
  g.Scroll(false, scThumbTrack, position);
  // Steps and pages, clamped to the content.
  g.Scroll(true, scLineDown, position);
  EXPECT_EQ(g.ScrollX, 108);
  g.Scroll(true, scPageDown, position);
  EXPECT_EQ(g.ScrollX, 212 - 84);
  g.Scroll(true, scPageUp, position);
  EXPECT_EQ(g.ScrollX, 128 - 63);
  g.Scroll(true, scLineUp, position = 0);
  EXPECT_EQ(g.ScrollX, 57);
  EXPECT_EQ(position, 57);
}

TEST_F(NeighbourGrid, LargeGridsCountTheBarsInSteps) {
  TDrawBuffer& g = Grid();
  std::vector<std::unique_ptr<WorldTest::TThing>> things;
  for (int i = 0; i < 1100; ++i) things.push_back(std::make_unique<WorldTest::TThing>(otDebris));
  for (auto& t : things) g.Objects.push_back(t.get());
  g.UpdateSizes();
  EXPECT_EQ(g.ContentHeight, 35200);
  EXPECT_DOUBLE_EQ(g.Scale, 35200.0 / 32766);
  EXPECT_EQ(ver->maximum(), static_cast<int>((35200 - g.ViewRect.Height()) / g.Scale));
  int position = ver->maximum();
  g.Scroll(false, scThumbTrack, position);
  EXPECT_GE(g.ViewRect.bottom, 35190);
  EXPECT_LE(g.ViewRect.bottom, 35199);
  g.Objects.clear();
}

TEST(NeighbourIcons, HullAndOtherIndexesStayInTheirLists) {
  EXPECT_EQ(HullIconIndex(0, 3, 40), 3);
  EXPECT_EQ(HullIconIndex(2, 3, 40), 23);
  EXPECT_EQ(HullIconIndex(3, 9, 40), 39);
  EXPECT_EQ(HullIconIndex(4, 0, 40), -1);   // a race block the list lacks
  EXPECT_EQ(HullIconIndex(1, 10, 40), -1);  // a hull beyond the block
  EXPECT_EQ(HullIconIndex(0, 0, 3), -1);    // a list too short for four blocks
}

}  // namespace
