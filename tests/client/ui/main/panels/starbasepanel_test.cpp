// The starbase summary panel: an own and a foreign starbase, the damage read-out
// and the mass-driver warp slider with what a drag sends.
#include "client/ui/main/panels/starbasepanel.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/planets/planet.h"
#include "client/ui/main/map/qtpictures.h"
#include "panelfixture.h"
#include "support/commandcapture.h"
#include "support/technology.h"

namespace {

using namespace Game;

class StarbasePanel : public PanelTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    m_Game.Server.ServerParams.MaxPlayers = 8;
    players = std::make_unique<TPlayers>(nullptr);
    auto self = std::make_unique<TSelfPlayer>();
    self->Number = 1;
    AddDesign(*self, 3, "Harbour", 400);
    players->SetPlayer(std::move(self));
    auto other = std::make_unique<TPlayer>(2);
    AddDesign(*other, 0, "Bastion", 900);
    players->SetPlayer(std::move(other));
    sb = std::make_unique<TStarbasePanel>(panel.get());
    name = new QLineEdit(panel.get());
    sb->NameEdit = name;
    planet.Object.IdOwner = 1;
    planet.StarBase = std::make_unique<TStarBase>();
    planet.StarBase->Player = 1;
    planet.StarBase->Design = 3;
    planet.StarBase->Value = 150;
    planet.StarBase->MDWarp = 6;
    m_Game.World.MapFocus = &planet;
  }
  void TearDown() override {
    sb.reset();
    players.reset();
    Fixture::TearDown();
  }
  static void AddDesign(TPlayer& player, uint8_t slot, const char* name, int32_t armour) {
    auto design = std::make_unique<TDesignItem>();
    design->Name = name;
    design->Armor = armour;
    player.Designs.SetDesign(slot, std::move(design));
  }
  void Mouse(QEvent::Type type, int x) {
    const QPointF at(x, 5);
    QMouseEvent e(type, at, sb->sgWarp->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(sb->sgWarp, &e);
  }
  std::unique_ptr<TPlayers> players;
  std::unique_ptr<TStarbasePanel> sb;
  QLineEdit* name = nullptr;
  TPlanet planet;
};

TEST_F(StarbasePanel, DamageIsAWholePercentOfTheArmourAndNoneWithoutEither) {
  EXPECT_EQ(StarbaseDamageText(150, 400), "38.0%");
  EXPECT_EQ(StarbaseDamageText(0, 400), "None");
  EXPECT_EQ(StarbaseDamageText(150, 0), "None");  // no armour to measure it against
  EXPECT_EQ(MassDriverIndex(0), 18);
  EXPECT_EQ(MassDriverIndex(7), 6);
  const struct {
    int index;
    Platform::TColor colour;
  } cases[] = {{5, Platform::clLime}, {7, Platform::clLime}, {9, Platform::clYellow}, {10, Platform::clRed}};
  for (const auto& c : cases) EXPECT_EQ(MassDriverWarpColour(c.index, 7), c.colour) << c.index;
  // A sheet smaller than a cell holds none; three columns: three rows a style.
  EXPECT_TRUE(StarbaseHullCell(0, 0, 32, 640).isEmpty());
  EXPECT_EQ(StarbaseHullCell(4, 1, 192, 384), QRect(64, 256, 64, 64));
}

TEST_F(StarbasePanel, AnOwnStarbaseShowsItsFiguresAndAForeignOneOnlyItsDesign) {
  sb->ShowObject(&planet);
  Shot();
  EXPECT_TRUE(name->text().startsWith("Harbour, "));
  EXPECT_EQ(sb->vArmor->text(), "400dp");
  EXPECT_EQ(sb->vDamage->text(), "38.0%");
  EXPECT_EQ(sb->vSweepMine->text(), "None");
  EXPECT_EQ(sb->vArmor->x() + sb->vArmor->width(), 216);
  EXPECT_TRUE(sb->vArmor->isVisible());
  EXPECT_FALSE(sb->gbMassDrv->isVisible());  // no mass driver on this planet

  planet.Object.IdOwner = 2;
  planet.StarBase->Player = 2;
  planet.StarBase->Design = 0;
  planet.Planet.Flags = plMassDriver;
  sb->ShowObject(&planet);
  EXPECT_TRUE(name->text().startsWith("Bastion, "));
  for (QLabel* l : {sb->sArmor, sb->vArmor, sb->sDamage, sb->vDamage, sb->sSweepMine, sb->vSweepMine})
    EXPECT_FALSE(l->isVisible()) << l->objectName().toStdString();
  EXPECT_FALSE(sb->gbMassDrv->isVisible());

  // A design the owner no longer has names nothing and fails nothing.
  planet.StarBase->Design = 40;
  sb->ShowObject(&planet);
  EXPECT_TRUE(name->text().startsWith("???, "));
}

// The header picture shows the hull of the starbase's design; a starbase
// whose design or hull is not known shows none, not the last one drawn.
TEST_F(StarbasePanel, AStarbaseOfAnUnknownDesignOrHullLeavesNoPictureBehind) {
  InstallQtPictureLoader();
  const TString root = RootPath, lang = LangPath;
  RootPath = ORVANE_PROGRAM_DIR;  // the orbital hulls' picture sheet the build draws
  LangPath = temp.Path().c_str();
  TestSupport::WriteFileBytes(temp.Path() + "/TECHNLGY.TXT", "");
  struct TRestore {
    TString root, lang;
    ~TRestore() {
      SetPictureLoader(nullptr);
      RootPath = root;
      LangPath = lang;
    }
  } restore{root, lang};
  auto catalogue = std::make_unique<TTechnology>();
  TestSupport::TechItem hull;
  hull.number = 3;
  hull.category = 12;
  hull.own = TestSupport::PatternRecord(12, 1);
  const std::vector<uint8_t> section = TestSupport::TechSection({hull});
  TByteReader in(section);
  catalogue->Load(in);
  ASSERT_NE(PictureImage(catalogue->CategoryPicture(12)), nullptr);
  auto* picture = new QLabel(panel.get());
  picture->resize(64, 64);
  sb->Picture = picture;
  auto blank = [picture] {
    const QImage shown = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.isNull()) return false;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) != qRgb(0, 0, 0)) return false;
    return true;
  };
  const struct {
    const char* name;
    uint8_t design;  // of player 1: 3 is on hull 0 of the catalogue
    uint8_t hull;
    bool drawn;
  } cases[] = {
      {"known design and hull", 3, 0, true},
      {"design not in the owner's list", 40, 0, false},
      {"known design and hull again", 3, 0, true},
      {"hull not in the catalogue", 3, 7, false},
  };
  for (const auto& c : cases) {
    players->Player(1)->Designs.Design(3)->Kind = static_cast<uint8_t>(c.hull << 1);  // a starbase hull
    planet.StarBase->Design = c.design;
    sb->ShowObject(&planet);
    EXPECT_EQ(!blank(), c.drawn) << c.name;
  }
}

TEST_F(StarbasePanel, TheWarpSliderSendsOnTheEndOfADragAndGoesBackWhenNothingCanBeSent) {
  planet.Planet.Flags = plMassDriver;
  planet.m_pBuilding = std::make_unique<TPlanetBuilding>();
  sb->ShowObject(&planet);
  const QImage shot = Shot();
  ASSERT_TRUE(sb->gbMassDrv->isVisible());
  EXPECT_EQ(sb->vMDLimit->text(), "None");
  EXPECT_EQ(sb->vMDTarget->text(), "None");
  EXPECT_EQ(sb->sgWarp->Speed(), 7);
  EXPECT_EQ(sb->sgWarp->Caption(), "Warp 7");
  // A design without a mass driver rates none: the slider reaches warp 18.
  EXPECT_EQ(sb->sgWarp->MinSpeed(), 5);
  EXPECT_EQ(sb->sgWarp->MaxSpeed(), 19);
  // Drawn: 2 of 14 steps on 203 pixels, a bar to x 29 in the safe colour.
  auto at = [&](int x) { return shot.pixel(sb->sgWarp->mapTo(panel.get(), QPoint(x, 11))); };
  EXPECT_EQ(at(3), Platform::ToQRgb(Platform::clLime));
  EXPECT_EQ(at(27), Platform::ToQRgb(Platform::clLime));
  EXPECT_EQ(at(195), Platform::ToQRgb(Platform::clBtnFace));

  TestSupport::CommandCapture capture(false);
  Mouse(QEvent::MouseButtonPress, 20);
  EXPECT_TRUE(sb->MDWarpDragging);
  Mouse(QEvent::MouseMove, 150);
  EXPECT_EQ(sb->sgWarp->Speed(), 16);
  EXPECT_EQ(planet.StarBase->MDWarp, 15);  // follows the slider at once
  // A refresh during the drag leaves the slider where the mouse has it.
  sb->ShowObject(&planet);
  EXPECT_EQ(sb->sgWarp->Speed(), 16);
  Mouse(QEvent::MouseButtonRelease, 150);
  EXPECT_FALSE(sb->MDWarpDragging);
  EXPECT_TRUE(capture.blocks.empty());
  EXPECT_EQ(sb->sgWarp->Speed(), 7);
  EXPECT_EQ(planet.StarBase->MDWarp, 6);

  capture.Allow(true);
  Mouse(QEvent::MouseButtonPress, 20);
  Mouse(QEvent::MouseButtonRelease, 150);
  ASSERT_EQ(capture.blocks.size(), 1u);
  const std::vector<uint8_t>& b = capture.blocks[0];
  ASSERT_EQ(b.size(), 1u + 8 + 2 + 2);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[9], 1);
  EXPECT_EQ(b[10], 0);
  EXPECT_EQ(b[11], 12);
  EXPECT_EQ(b[12], 15);
  EXPECT_EQ(planet.StarBase->MDWarp, 15);
}

}  // namespace
