// The battle and debris summary panels over objects made by hand.
#include "client/ui/main/panels/battlepanels.h"

#include <gtest/gtest.h>

#include <QGroupBox>

#include "client/model/world/battles/battle.h"
#include "client/model/world/space/debris.h"
#include "panelfixture.h"

namespace {

using namespace Game;

class BattlePanels : public PanelTest::Fixture {};

TEST_F(BattlePanels, TheTableSplitsShipsIntoArmedAndUnarmedBySide) {
  // 10 ships: 4 own (3 armed), 5 enemy (2 armed), 6 armed in all.
  const TBattleTable t = MakeBattleTable(10, 4, 5, 6, 3, 2);
  const int64_t want[3][4] = {{3, 2, 1, 6}, {1, 3, 0, 4}, {4, 5, 1, 10}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t.Cells[r][c], want[r][c]) << r << "," << c;
}

TEST_F(BattlePanels, ABattleWithRoundsShowsItsTableAndOneWithoutCountsTheFleetsThere) {
  TBattlePanel bt(panel.get());
  auto texts = Texts("[pnCommand]\nsCoord=Position:\n[pnSumBT]\nsShips=Ships:\nsRound=Round:\nbnView=Watch\n");
  bt.LoadTexts(*texts);
  EXPECT_EQ(bt.sCoord->text(), "Position:");
  // A blank and 2 pixels after its caption.
  EXPECT_EQ(bt.vCoord->x(), bt.sCoord->x() + bt.sCoord->width() + bt.sCoord->fontMetrics().horizontalAdvance(' ') + 2);
  TBattle battle;
  battle.Position = {12345, 6789};
  battle.Object.Flags = bfRounds;
  battle.Summary = {7, 10, 4, 5, 6, 3, 2, 3};
  bt.ShowObject(&battle);
  Shot();
  EXPECT_EQ(bt.vCoord->text(), "x:12.345 y:6.789");
  EXPECT_EQ(bt.vRound->text(), "8");
  EXPECT_EQ(bt.vShips->text(), "10");
  EXPECT_EQ(bt.vPlayers->text(), "3");
  EXPECT_EQ(bt.Values[0][2]->text(), "1");  // other armed
  EXPECT_EQ(bt.Values[1][3]->text(), "4");  // unarmed in all
  EXPECT_TRUE(bt.gbStat->isVisible());
  EXPECT_TRUE(bt.bnView->isVisible());

  // Without round data: the table, the round and the button go, and the
  // counts are those of the fleets at the point (none here).
  battle.Object.Flags = 0;
  bt.ShowObject(&battle);
  EXPECT_FALSE(bt.gbStat->isVisible());
  EXPECT_FALSE(bt.bnView->isVisible());
  EXPECT_FALSE(bt.vRound->isVisible());
  EXPECT_EQ(bt.vShips->text(), "0");
  EXPECT_EQ(bt.vPlayers->text(), "0");
}

TEST_F(BattlePanels, TheViewButtonDoesNothingWithoutTheBattlesRecordFile) {
  struct TOpenCount final : TBattleViewerLink {
    void Open(uint32_t) override { ++opened; }
    int opened = 0;
  } viewer;
  SetBattleViewerLink(&viewer);
  TBattlePanel bt(panel.get());
  TBattle battle;
  battle.Object.IdName = 424242;
  m_Game.World.MapFocus = &battle;
  bt.bnViewClick();
  EXPECT_EQ(viewer.opened, 0);
  SetBattleViewerLink(nullptr);
}

TEST_F(BattlePanels, DebrisShowsItsMineralsAndTheirSum) {
  TDebrisPanel dr(panel.get());
  auto texts = Texts("[pnSumDR]\ngbContents=Contents\n");
  dr.LoadTexts(*texts);
  TDebris debris;
  debris.Debris.Contents[0] = 10;
  debris.Debris.Contents[2] = 5;
  dr.ShowObject(&debris);
  const QImage shot = Shot();
  EXPECT_EQ(dr.sMnr[0]->text(), "Ironium");
  EXPECT_EQ(dr.vMnr[0]->text(), "10kT");
  EXPECT_EQ(dr.vMnr[1]->text(), "0kT");
  EXPECT_EQ(dr.vMnr[2]->text(), "5kT");
  EXPECT_EQ(dr.vMass->text(), "15.0kT");
  // The value is drawn: some navy pixels where its label lies.
  const QRect at = dr.vMass->geometry().translated(dr.gbContents->pos());
  int navy = 0;
  for (int y = at.top(); y <= at.bottom(); ++y)
    for (int x = at.left(); x <= at.right(); ++x)
      navy += QColor(shot.pixel(x, y)).blue() > 0x40 && QColor(shot.pixel(x, y)).red() < 0x40;
  EXPECT_GT(navy, 5);
}

}  // namespace
