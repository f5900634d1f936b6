// The planet summary panel over planets made by hand, with the self player's race.
#include "client/ui/main/panels/planetpanel.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/players/players.h"
#include "client/model/world/planets/planet.h"
#include "client/ui/main/panels/panelcommon.h"
#include "panelfixture.h"
#include "platform/gdi/colors.h"
#include "platform/ui/readableink.h"

namespace {

using namespace Game;

// Checks the planet panel at two levels: the free functions for mining, scale marks and unit texts
// by their results, and the panel by its labels, read-outs and pixels after ShowObject. SetUp
// installs a self player whose tolerances and mining rates the expected values rest on, then
// builds the panel and an own planet. Tests change that planet and show it again, so they also
// check that a refresh clears the earlier state. The mineral scale is a global shared with the
// map, which is why TearDown puts it back.
class PlanetPanel : public PanelTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    self = std::make_unique<TSelfPlayer>();
    m_Game.PlayerState.SelfPlayer = self.get();
    for (int i = 0; i < 3; ++i) {
      self->EnvMin[i] = 20;
      self->EnvMax[i] = 80;
    }
    // Per 10000 colonists: 25000 of them can work 25 mines.
    self->NMineWork10000 = 10;
    self->NMineralYFrom10Mine = 10;
    pt = std::make_unique<TPlanetPanel>(panel.get());
    auto texts = Texts("[pnSumPT]\nsPValue=Value:\nsPopul=Population:\nUnihabit=Uninhabited\n");
    pt->LoadTexts(*texts);
    planet.Object.IdOwner = 1;
    planet.LastUpdate = 5;
    // This flag makes the mineral amounts valid; with the flags at 0 the panel gives an amount of
    // 0.
    planet.Planet.Flags = plDetails;
    planet.Planet.Habitability = 40;
    planet.Planet.TerraformedHabitability = 55;
    planet.Planet.Population = 25000;
    for (int i = 0; i < 3; ++i) {
      planet.Planet.Minerals[i] = 300;
      planet.Planet.Concentration[i] = 50;
      planet.Planet.Environment[i] = planet.Planet.NaturalEnv[i] = 50;
    }
  }
  void TearDown() override {
    // The panel goes first, while the self player and the container it was built in still exist.
    pt.reset();
    self.reset();
    MnrScale = 1000;
    Fixture::TearDown();
  }
  std::unique_ptr<TSelfPlayer> self;
  std::unique_ptr<TPlanetPanel> pt;
  TPlanet planet;
};

TEST_F(PlanetPanel, MiningAddsWhatTheWorkableMinesBringInAYear) {
  // 25000 colonists work 25 of the 100 mines: trunc(25 x 0.2 x 10 x 50 x 0.005 + 0.5).
  EXPECT_EQ(MinedPerYear(25000, 100, 10, 10, 50), 13);
  // All 5 mines are worked: 5 x 0.2 x 10 x 50 x 0.005 = 2.5, and the added half makes it 3.
  EXPECT_EQ(MinedPerYear(25000, 5, 10, 10, 50), 3);  // fewer mines built than workable
  EXPECT_EQ(MinedPerYear(0, 100, 10, 10, 50), 0);
}

TEST_F(PlanetPanel, AnOwnPlanetShowsPopulationValuesAndMineralsWithAYearOfMining) {
  planet.m_pBuilding = std::make_unique<TPlanetBuilding>();
  // More mines than the 25 that can be worked, so the population sets the limit: 13 kT a year on
  // top of 300 gives the projected 313.
  planet.m_pBuilding->Mines = 100;
  pt->ShowObject(&planet);
  const QImage shot = Shot();
  // The gravity read-out's tolerance window (20..80) in navy, black outside it.
  EXPECT_EQ(QColor(shot.pixel(73 + 60, 32)), QColor(0, 0, 0x80));
  EXPECT_EQ(QColor(shot.pixel(73 + 20, 32)), QColor(0, 0, 0));
  // The ironium bar: 313 kT of 1000 reach about 75 of the 240 bar pixels.
  EXPECT_EQ(QColor(shot.pixel(73 + 30, 81 + 8)), QColor(0, 0, 0xFF));
  // Pixel 120 lies past both the amount and the projection, so the background shows.
  EXPECT_EQ(QColor(shot.pixel(73 + 120, 81 + 8)), QColor(0, 0, 0));
  EXPECT_EQ(pt->vPopul->text(), "25000");
  EXPECT_FALSE(pt->vRace->isVisible());
  // A blank and 2 pixels between the caption and its value.
  EXPECT_EQ(pt->sPopul->x() + pt->sPopul->width() + pt->sPopul->fontMetrics().horizontalAdvance(' ') + 2,
            pt->vPopul->x());
  EXPECT_EQ(pt->vCPValue->text(), "40%");
  EXPECT_EQ(pt->vFPValue->text(), "(55%)");
  // Green, as it reads on the panel's face.
  const QColor face = pt->vCPValue->parentWidget()->palette().color(QPalette::Window);
  // The expected colour goes through the same readability adjustment as the label's, so the check
  // holds whatever face colour the style gives the panel.
  EXPECT_EQ(pt->vCPValue->palette().color(QPalette::WindowText),
            Platform::ReadableOn(kGreen, face, Platform::kReadableAim));
  EXPECT_EQ(pt->infMnr[0]->Amount(), 300);
  EXPECT_EQ(pt->infMnr[0]->Projected(), 313);
  EXPECT_EQ(pt->infMnr[0]->Concentration(), 50);
  EXPECT_EQ(pt->infEnv[1]->Lo(), 20);
  EXPECT_EQ(pt->infEnv[1]->Hi(), 80);
  EXPECT_EQ(pt->infEnv[1]->Current(), 50);

  // Without a building nothing is mined; without valid amounts nothing shows
  // but the concentration.
  planet.m_pBuilding.reset();
  pt->ShowObject(&planet);
  EXPECT_EQ(pt->infMnr[0]->Amount(), 300);
  // No mining gives a projection of 0, not the unchanged 300; code that reads it must not take it
  // for a future amount.
  EXPECT_EQ(pt->infMnr[0]->Projected(), 0);
  planet.Planet.Flags = 0;
  pt->ShowObject(&planet);
  EXPECT_EQ(pt->infMnr[0]->Amount(), 0);
  EXPECT_EQ(pt->infMnr[0]->Concentration(), 50);
}

TEST_F(PlanetPanel, ForeignUnownedAndUnseenPlanets) {
  planet.Object.IdOwner = 2;
  planet.Planet.Habitability = -10;
  planet.Planet.TerraformedHabitability = -10;
  pt->ShowObject(&planet);
  Shot();
  // The population field is unchanged; a foreign owner alone puts the ± in front of it.
  EXPECT_EQ(pt->vPopul->text(), QString::fromUtf8("±25000"));
  EXPECT_TRUE(pt->vRace->isVisible());
  EXPECT_EQ(pt->vRace->text(), "Other");
  EXPECT_EQ(pt->vCPValue->text(), "-10%");
  EXPECT_EQ(pt->vCPValue->palette().color(QPalette::WindowText),
            Platform::ReadableOn(kMaroon, pt->vCPValue->parentWidget()->palette().color(QPalette::Window),
                                 Platform::kReadableAim));
  EXPECT_FALSE(pt->vFPValue->isVisible());

  // Owner 0 means nobody. The planet still holds 25000 in its population field, so the text
  // follows the owner and not the number.
  planet.Object.IdOwner = 0;
  pt->ShowObject(&planet);
  EXPECT_EQ(pt->vPopul->text(), "Uninhabited");
  EXPECT_FALSE(pt->sPopul->isVisible());
  EXPECT_FALSE(pt->vRace->isVisible());
  EXPECT_FALSE(pt->plNoInfo1->isVisible());

  // An update time of 0 stands for a planet never seen, and the cover then fills the whole panel.
  // With the earlier value of 5 it stayed hidden.
  planet.LastUpdate = 0;
  pt->ShowObject(&planet);
  EXPECT_TRUE(pt->plNoInfo1->isVisible());
  EXPECT_EQ(pt->plNoInfo1->geometry(), panel->rect());
}

TEST_F(PlanetPanel, AnImmuneParameterHasNoWindowAndNoReach) {
  // Marking the minimum is enough: the maximum is still 80, yet the upper end must read 0 too.
  self->EnvMin[2] = EnvironmentImmune;
  pt->ShowObject(&planet);
  EXPECT_EQ(pt->infEnv[2]->Lo(), 0);
  EXPECT_EQ(pt->infEnv[2]->Hi(), 0);
  EXPECT_EQ(pt->infEnv[2]->Delta(), 0);
}

TEST_F(PlanetPanel, TheScaleRowsReachTheBarsAndTheMapOnlyWhenTheyChange) {
  MnrScale = 1000;
  // Plain assignment starts the state without the redraw bit, so a bit found later was set by
  // SetScale.
  m_Game.Server.UniverseState = usLoaded;
  // Row 2 is the 1000 already in force, so choosing it must not cost a redraw of the map.
  pt->SetScale(2);
  EXPECT_EQ(Server().UniverseState & usRedrawMap, 0);
  pt->SetScale(0);
  EXPECT_EQ(MnrScale, 100);
  EXPECT_NE(Server().UniverseState & usRedrawMap, 0);
  EXPECT_EQ(pt->infMnr[1]->FullScale(), 100);
  EXPECT_EQ(pt->infMnr[1]->GridStep(), 10);
  pt->SetScale(9);  // outside the table: ignored
  EXPECT_EQ(pt->MineralScaleIndex, 0);
  // A stored scale that matches no row keeps the row chosen.
  MnrScale = 1234;
  pt->Init();
  EXPECT_EQ(pt->MineralScaleIndex, 0);
  // Init works the other way round from SetScale: it looks up the row for the stored scale. Row 8
  // is accepted and 9 was refused, so the table ends at 8.
  MnrScale = 30000;
  pt->Init();
  EXPECT_EQ(pt->MineralScaleIndex, 8);

  const QFontMetrics metrics(panel->font());
  const auto small = ScaleMarks(100, 10, 250, metrics);
  // Both ends carry a mark: 100 / 10 is ten steps and eleven marks, and 30000 / 5000 is six steps
  // and seven marks. A step of 0 could never reach the end, so it gives none.
  ASSERT_EQ(small.size(), 11u);
  EXPECT_EQ(small.front().X, 0);
  EXPECT_EQ(small.back().Value, 100);
  EXPECT_EQ(ScaleMarks(30000, 5000, 250, metrics).size(), 7u);
  EXPECT_TRUE(ScaleMarks(1000, 0, 250, metrics).empty());
}

TEST_F(PlanetPanel, EnvironmentReadOutsCarryTheirUnits) {
  lblEnvironmentM[0] = "g";
  lblEnvironmentM[1] = "C";
  EXPECT_EQ(EnvironmentValueText(0, 0), "0.80g");
  EXPECT_EQ(EnvironmentValueText(1, 100), "200C");
  EXPECT_EQ(EnvironmentValueText(0, 250), "8.00g");  // beyond the scale: its end
  // The unit labels are globals that the fixture's TearDown does not clear, so the test empties
  // them itself.
  lblEnvironmentM[0] = "";
  lblEnvironmentM[1] = "";
}

}  // namespace
