// The fleet summary panel: own and alien fleets, the arrival time of the speed
// line, the task line and the task details.
#include "client/ui/main/panels/fleetpanel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/gametime.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "panelfixture.h"

namespace {

using namespace Game;

// Fixture for the fleet panel tests: a fleet of player 1 with two waypoints, deep space at its own
// position and a planet further on, and a TFleetPanel built on the base fixture's panel. Tests
// change the warp, flags, owner or tasks and then call the text functions directly or pass the
// fleet to ShowObject.
class FleetPanel : public PanelTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // These label tables are global, so the entries set here would leak into other tests if
    // TearDown did not empty them again.
    lblWayPointTaskF[wtNoTask] = "No task";
    lblWayPointTaskF[wtTransport] = "Transport";
    lblWayPointTaskF[wtIntercept] = "Intercept";
    lblMovingMineralF[0] = "Ironium";
    lblMovingMineralF[3] = "Colonists";
    lblActionTransportTaskF[1] = "Load all";
    lblActionTransportTaskF[3] = "Load";
    ft = std::make_unique<TFleetPanel>(panel.get());
    auto texts = Texts("[pnSumFT]\nsWPTaskC=Task:\nsWPTaskN=Next:\nsWarp=Speed:\n");
    ft->LoadTexts(*texts);
    fleet.Object.IdOwner = 1;
    fleet.Position = {1000, 1000};
    fleet.Fuel = 120;
    // Both points share x, so the distance is 51000 - 1000 = 50000 map units, which makes 1000
    // units a light year here.
    target.Position = {1000, 51000};  // 50 light years on
    fleet.WayPoints.resize(2);
    fleet.WayPoints[0].SetTarget(new TDeepSpace(1000, 1000));
    fleet.WayPoints[0].SetTask(new TNoTask);
    // The second target is a member of the fixture, not a heap object like the first one.
    fleet.WayPoints[1].SetTarget(&target);
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so target goes before fleet. Clearing the waypoints
    // here keeps the fleet from holding a pointer to a planet that is gone.
    fleet.WayPoints.clear();
    // The panel was built on the base fixture's panel, so it has to go before Fixture::TearDown
    // runs.
    ft.reset();
    for (auto& l : lblWayPointTaskF) l = "";
    for (auto& l : lblMovingMineralF) l = "";
    for (auto& l : lblActionTransportTaskF) l = "";
    Fixture::TearDown();
  }
  std::unique_ptr<TFleetPanel> ft;
  TFleet fleet;
  TPlanet target;
};

TEST_F(FleetPanel, TheSpeedLineGivesTheArrivalOnlyWhileAnOwnFleetTravelsToItsNextWaypoint) {
  fleet.Warp = 4;  // 25 light years a year
  fleet.WayPointFlags = FLG_Complete;
  // 50 light years at 25 a year take 2 years, and the result 2000 counts thousandths of a year.
  // The label shows the stored warp plus one, hence "Warp 5" for 4.
  EXPECT_EQ(FleetArrivalTime(fleet), 2000);
  QString hint;
  EXPECT_EQ(FleetSpeedText(fleet, &hint), "Warp 5   [" + QString::fromLatin1(FormatGameSpan(2000)).toLower() + "]");
  EXPECT_TRUE(hint.startsWith("Real time: "));
  const struct {
    uint8_t warp, flags, owner;
  } none[] = {{18, FLG_Complete, 1}, {10, FLG_Complete, 1}, {4, FLG_RunTask, 1}, {4, FLG_Complete, 2}};
  for (const auto& c : none) {
    fleet.Warp = c.warp;
    fleet.WayPointFlags = c.flags;
    fleet.Object.IdOwner = c.owner;
    EXPECT_EQ(FleetArrivalTime(fleet), -1) << int(c.warp) << "/" << int(c.flags) << "/" << int(c.owner);
    EXPECT_EQ(FleetSpeedText(fleet, &hint), WarpLabel(c.warp));
    // The hint still holds the real time from the call above when the loop starts, so this also
    // proves that FleetSpeedText clears it.
    EXPECT_TRUE(hint.isEmpty());
  }
}

TEST_F(FleetPanel, AnOwnFleetShowsGaugesAndTaskLineAndAnAlienOneOnlyItsFigures) {
  fleet.Warp = 4;
  fleet.WayPointFlags = FLG_Complete;
  auto* transport = new TTransportTask;
  // An entry is an action and an amount, indexed by cargo kind: {3, 150} reads "Load:150", while
  // {1, 0} reads "Load all" with no number.
  transport->Cargo[0] = {3, 150};
  transport->Cargo[3] = {1, 0};
  fleet.WayPoints[1].SetTask(transport);
  // Two ships of a design with 200mg of fuel and 100kT of hold each.
  m_Game.Server.ServerParams.MaxPlayers = 8;
  auto players = std::make_unique<TPlayers>(nullptr);
  auto self = std::make_unique<TSelfPlayer>();
  self->Number = 1;
  auto design = std::make_unique<TDesignItem>();
  design->FuelCapacity = 200;
  design->Cargo = 100;
  self->Designs.SetDesign(0, std::move(design));
  players->SetPlayer(std::move(self));
  // The group names design 0 and two ships, so the capacities double: 2 * 200 = 400mg of fuel and
  // 2 * 100 = 200kT of hold.
  fleet.Groups.push_back({0, 2, {}});
  fleet.CargoAmounts[0] = 30;
  fleet.CargoAmounts[2] = 50;
  fleet.CargoAmounts[3] = 10;
  ft->Init();
  ft->ShowObject(&fleet);
  const QImage shot = Shot();
  EXPECT_EQ(ft->vCoord->text(), "x:1.000 y:1.000");
  EXPECT_EQ(ft->sWPTask->text(), "Next:");
  EXPECT_TRUE(ft->vNextWP->isVisible());
  EXPECT_EQ(ft->vNextWP->text(), " " + QString::fromLatin1(target.GetName().c_str()) + ":");
  EXPECT_EQ(ft->vWPTask->text(), "Transport");
  // The task follows the waypoint name on the same line, so its x depends on the width of the
  // name: one space in that font and 2 pixels more.
  EXPECT_EQ(ft->vWPTask->x(),
            ft->vNextWP->x() + ft->vNextWP->width() + ft->vNextWP->fontMetrics().horizontalAdvance(' ') + 2);
  // The gauges: fuel 120 of 400 in fuchsia, read-only; the hold's 90 of 200
  // stacked from the left in the cargo colours.
  ASSERT_TRUE(ft->gFuel->isVisible());
  EXPECT_TRUE(ft->gFuel->ReadOnly());
  EXPECT_EQ(GaugeCaption(ft->gFuel->OutMask(), ft->gFuel->CargoAmount(), ft->gFuel->CargoCapacity()), "120 / 400mg");
  EXPECT_EQ(GaugeCaption(ft->gCargo->OutMask(), ft->gCargo->TotalCargo(), ft->gCargo->CargoCapacity()), "90 / 200kT");
  // The shot covers the whole panel, so a point inside a gauge is mapped to panel coordinates
  // first. Row 11 crosses the bar.
  auto at = [&](QWidget* gauge, int x) { return shot.pixel(gauge->mapTo(panel.get(), QPoint(x, 11))); };
  const QRgb fuchsia = Platform::ToQRgb(Platform::clFuchsia), face = Platform::ToQRgb(Platform::clBtnFace);
  EXPECT_EQ(at(ft->gFuel, 3), fuchsia);  // 170 pixels: the bar ends at 51
  EXPECT_EQ(at(ft->gFuel, 49), fuchsia);
  EXPECT_EQ(at(ft->gFuel, 160), face);
  // Of 170 pixels, 30 of 200 end at 25 and 30 + 50 = 80 of 200 end at 68. All 90 end at 76, so x =
  // 160 shows the bare face.
  EXPECT_EQ(at(ft->gCargo, 3), Platform::ToQRgb(CargoColours[0]));   // ironium to 25
  EXPECT_EQ(at(ft->gCargo, 30), Platform::ToQRgb(CargoColours[2]));  // liberium to 68
  EXPECT_EQ(at(ft->gCargo, 160), face);
  EXPECT_EQ(FleetTaskLines(fleet, "", ""), (QStringList{"Ironium - Load:150", "Colonists - Load all"}));
  // The details are drawn: the ironium line in its cargo colour (blue).
  const QRect details = ft->imgTaskMore->geometry();
  int blue = 0;
  // The first 14 rows hold the first task line. Counting clearly blue pixels instead of comparing
  // exact ones keeps the check independent of the font and its smoothing.
  for (int y = details.top(); y < details.top() + 14; ++y)
    for (int x = details.left(); x < details.left() + 60; ++x) {
      const QColor c(shot.pixel(x, y));
      blue += c.blue() > 150 && c.red() < 90 && c.green() < 90;
    }
  EXPECT_GT(blue, 5);

  // At work on waypoint 0: its task, no next waypoint.
  fleet.WayPointFlags = FLG_RunTask;
  // The same fleet is shown again, so the panel must also hide what the previous call made
  // visible.
  ft->ShowObject(&fleet);
  EXPECT_EQ(ft->sWPTask->text(), "Task:");
  EXPECT_FALSE(ft->vNextWP->isVisible());
  EXPECT_EQ(ft->vWPTask->text(), "No task");

  fleet.Object.IdOwner = 2;
  ft->ShowObject(&fleet);
  for (QWidget* w :
       {static_cast<QWidget*>(ft->gFuel), static_cast<QWidget*>(ft->gCargo), static_cast<QWidget*>(ft->sWPTask),
        static_cast<QWidget*>(ft->vWPTask), static_cast<QWidget*>(ft->imgTaskMore)})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(ft->vShipCount->isVisible());
  // The groups refer to designs held by the local players object, so they are emptied before it
  // goes out of scope.
  fleet.Groups.clear();
}

TEST_F(FleetPanel, AnInterceptThatLostItsTargetShowsQuestionMarks) {
  auto* intercept = new TInterceptTask;
  intercept->Corrections = 3;
  fleet.WayPoints[1].SetTask(intercept);
  fleet.WayPointFlags = FLG_Complete;
  EXPECT_EQ(FleetTaskLines(fleet, "", ""), QStringList{"??? / 3"});
  intercept->Target = &target;
  EXPECT_EQ(FleetTaskLines(fleet, "", ""), QStringList{QString::fromLatin1(target.GetName().c_str()) + " / 3"});
  intercept->Target = nullptr;
  // Neither at work nor on the way: no task named.
  fleet.WayPointFlags = 0;
  EXPECT_TRUE(FleetTaskLines(fleet, "", "").isEmpty());
  ft->ShowObject(&fleet);
  EXPECT_EQ(ft->vWPTask->text(), "");
}

// A right click on the picture of a fleet of several designs lists them in a
// menu, each name as it is: its '&' marks no shortcut, and a click on it
// previews that design.
TEST_F(FleetPanel, TheCompositionMenuNamesTheDesignsAsTheyAre) {
  m_Game.Server.ServerParams.MaxPlayers = 8;
  auto players = std::make_unique<TPlayers>(nullptr);
  auto self = std::make_unique<TSelfPlayer>();
  self->Number = 1;
  const char* names[2] = {"R&D <b>Eye</b>", "Barge"};
  for (uint8_t n = 0; n < 2; ++n) {
    auto design = std::make_unique<TDesignItem>();
    design->Name = names[n];
    self->Designs.SetDesign(static_cast<uint8_t>(4 + n), std::move(design));
  }
  players->SetPlayer(std::move(self));
  fleet.Groups = {{4, 2, {}}, {5, 1, {}}, {9, 1, {}}};
  QMenu menu;
  ft->MComposition = &menu;
  // The design previews the panel asks for, in force while it lives.
  struct Previews : TSummaryPanelLinks {
    // Installs itself and remembers the links it replaces, so the destructor puts them back even
    // when an assertion ends the test early.
    Previews() : previous(SummaryPanelLinks()) { SetSummaryPanelLinks(this); }
    ~Previews() override { SetSummaryPanelLinks(previous); }
    void PaintDesignSummary(QWidget*, const TPlayer&, uint8_t) override {}
    void DesignPreview(uint8_t, uint8_t, uint8_t design, int32_t, int32_t) override { designs.push_back(design); }
    void TechPreviewAt(uint8_t, uint8_t, uint8_t, int32_t, int32_t, uint8_t) override {}
    TSummaryPanelLinks* previous;
    std::vector<int> designs;
  } previewed;
  // The mouse handler gets a button and a point but no fleet, so the focus is set before the
  // click.
  m_Game.World.MapFocus = &fleet;
  ft->PictureMouseDown(Qt::RightButton, QPoint(10, 10));
  std::vector<std::string> items;
  for (QAction* item : menu.actions()) {
    items.push_back(item->text().toStdString());
    // Qt takes a single '&' as a shortcut mark and "&&" as a literal one, so the name has to reach
    // the menu with its ampersand doubled.
    EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty()) << items.back();
  }
  EXPECT_EQ(items, (std::vector<std::string>{"R&&D <b>Eye</b>", "Barge", "???"}));
  menu.close();
  menu.actions().at(0)->trigger();
  // The preview gets the design number 4, not the menu row 0.
  EXPECT_EQ(previewed.designs, std::vector<int>{4});
  // The menu is local while the panel lives until TearDown, so the pointer is taken back here.
  ft->MComposition = nullptr;
  fleet.Groups.clear();
}

TEST_F(FleetPanel, HullCellsStayOnTheSheet) {
  // A cell is 64 pixels square. A sheet 32 wide has no whole column and one 32 high no whole row,
  // and both give an empty rectangle.
  EXPECT_TRUE(FleetHullCell(0, 32, 640).isEmpty());
  EXPECT_TRUE(FleetHullCell(0, 640, 32).isEmpty());
  // 10 columns: 4 rows a block; block 3 of 2 wraps to block 1.
  EXPECT_EQ(FleetHullCell(0x0312, 640, 512), QRect(512, 320, 64, 64));
}

}  // namespace
