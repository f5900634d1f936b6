// The fleet task page's frame on the main window over a small world: loading
// the selected fleet's route, editing it on the map, the unsent-changes mark,
// Send and Cancel, and the travel read-outs. The map is 10 light years of 600
// units; at the largest zoom one map unit is one pixel.
#include "client/ui/commands/route/fleettaskpage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointcommand.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/markertype.h"
#include "client/model/world/worldclasses.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/smallgame.h"
#include "client/ui/main/frame/testgame.h"
#include "client/ui/main/map/backbuffer.h"
#include "support/commandcapture.h"
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;

// Runs the page inside a real main window. Tests act through the page's methods or through mouse
// events on the map, then compare the list shown, the edited copy of the route and the Send and
// Cancel buttons.
class RoutePage : public TestSupport::SmallGameWindow<> {
 protected:
  void SetUp() override {
    lblObjectTypeF[1] = "Deep space";
    OpenWindow("[pnScanner]\nsWP=WP %d\n");
    // A fatal failure inside OpenWindow ends only that function, so without this check the set-up
    // would go on with a window that may not exist.
    if (HasFatalFailure()) return;
    page = new TFleetTaskPage(*main);
    // Installing makes the page the one for fleet tasks; setting it as the waypoint editor as well
    // routes clicks and drags on the map to it.
    main->Pages().Install(cmdFleetTasks, page);
    main->WayPointEditor = page;
    // Fixed texts keep the expectations independent of any language file.
    page->sNever = "never";
    page->sDropWP = "Drop";
    page->sCreateTfM = "Points?";
    page->sNotSent = "Not sent";
    // Stands in for the question box: it records title and text, and returns the answer the test
    // has chosen, so no dialog waits for a user.
    page->Confirm = [this](const QString& title, const QString& text) {
      asked.push_back((title + "|" + text).toStdString());
      return answer;
    };
    page->Tell = [this](const QString& text) { told.push_back(text.toStdString()); };
    // The game is opened after the page is installed and its texts are set, so the page is in
    // place when the game is first shown.
    OpenGame();
    ShowGame();
  }
  void TearDown() override {
    SmallGameWindow::TearDown();
    // The option bits and the label are globals. Clearing them keeps the polyline test's option
    // out of later tests.
    CommonSets = 0;
    lblObjectTypeF[1] = "";
  }

  TPlanet* Planet(uint8_t owner, int32_t x, int32_t y, uint32_t id) { return Put(new TPlanet, owner, x, y, id); }
  // Appends to the fleet's stored route directly, without the page. It must therefore run before
  // the fleet is selected if the page is to load the waypoint.
  static void Add(TFleet& fleet, uint8_t id, uint8_t warp, TObject* target) {
    TFleetWayPoint w;
    w.Id = id;
    w.Warp = warp;
    w.Target = target;
    w.Task = new TNoTask();
    fleet.WayPoints.push_back(std::move(w));
  }
  // An own fleet resting at a planet with a route of two more planets.
  TFleet* RoutedFleet() {
    // The legs are short and easy to compute: 240 units from home to the second planet, then 180
    // to the third.
    home = Planet(1, 3000, 3000, 11);
    a = Planet(0, 3240, 3000, 12);
    b = Planet(0, 3240, 3180, 13);
    TFleet* fleet = Put(new TFleet, 1, 3000, 3000, 21);
    fleet->WayPointFlags = FLG_RunTask;
    Add(*fleet, 1, 18, home);
    Add(*fleet, 2, 5, a);
    Add(*fleet, 3, 5, b);
    return fleet;
  }
  // Turns map units into screen pixels with the window's own mapping, so the clicks follow the
  // current scroll and zoom.
  QPoint Pixel(const TPoint& p) const { return main->MapMouse().UniverseToScreen(p); }
  // Press and release at the same pixel make a click; the handlers are called directly, without
  // going through the event queue.
  void Click(Qt::KeyboardModifiers mods, const QPoint& at) {
    main->ScannerMouseDown(Qt::LeftButton, mods, at.x(), at.y());
    main->ScannerMouseUp(Qt::LeftButton, mods, at.x(), at.y());
  }
  // The move between press and release is what tells a drag from a click.
  void Drag(const QPoint& from, const QPoint& to) {
    main->ScannerMouseDown(Qt::LeftButton, Qt::NoModifier, from.x(), from.y());
    main->ScannerMouseMove(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
    main->ScannerMouseUp(Qt::LeftButton, Qt::NoModifier, to.x(), to.y());
  }
  // Reads the texts the user sees. Tests check the edited copy separately, as list and copy could
  // drift apart.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < page->pnCmdFT_lbWPs->count(); ++i)
      lines.push_back(page->pnCmdFT_lbWPs->item(i)->text().toStdString());
    return lines;
  }
  // The buttons are found by object name. Their enabled state is how the tests read the
  // unsent-changes mark.
  bool SendEnabled() const { return main->findChild<QPushButton*>("bnSend_Tasks")->isEnabled(); }
  bool CancelEnabled() const { return main->findChild<QPushButton*>("bnCancel_Tasks")->isEnabled(); }

  TFleetTaskPage* page = nullptr;  // owned by the window
  TPlanet *home = nullptr, *a = nullptr, *b = nullptr;
  std::vector<std::string> asked, told;
  // The reply given to each question; true unless a test sets it to false.
  bool answer = true;
};

TEST_F(RoutePage, SelectingAFleetLoadsItsRouteAndAPlanetLeavesIt) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  // Ends the test if no copy was made, since the lines below depend on it.
  ASSERT_TRUE(page->HasEditedCopy());
  EXPECT_EQ(page->EditedFleet(), fleet);
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[1], a->GetName().c_str());
  EXPECT_EQ(page->SelectedLine(), 0);
  EXPECT_FALSE(SendEnabled());
  // The travel block shows the leg to waypoint 1 on line 0.
  EXPECT_FALSE(page->pnCmdFT_vDistance->isHidden());
  // 240 units of 600 to the light year are 0.4.
  EXPECT_EQ(page->pnCmdFT_vDistance->text(), "0.400LY");
  // Selecting a planet does not unload the route: the page goes on showing the last fleet.
  main->SelectOwnObject(home, false);
  EXPECT_EQ(page->EditedFleet(), fleet);
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(RoutePage, ShiftClicksAddWaypointsBehindTheSelectedOneAndMarkThePageDirty) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  // Created after the route was loaded, so it is on the map but not among the waypoints.
  TPlanet* c = Planet(0, 2850, 3150, 14);
  // On the fleet itself: a point where the fleet is, behind line 0.
  Click(Qt::ShiftModifier, Pixel(c->Position) + QPoint(3, 3));
  ASSERT_EQ(Lines().size(), 4u);
  EXPECT_EQ(Lines()[1], c->GetName().c_str());
  // The new waypoint becomes the selected line, and that is why the next click inserts at index 2
  // and not at 1 again.
  EXPECT_EQ(page->SelectedLine(), 1);
  EXPECT_TRUE(SendEnabled());
  EXPECT_TRUE(CancelEnabled());
  // Open space: a point at the 10-pixel cell's centre.
  const QPoint open = Pixel({2900, 2800}) + QPoint(2, 2);
  Click(Qt::ShiftModifier, open);
  ASSERT_EQ(Lines().size(), 5u);
  EXPECT_EQ(page->SelectedLine(), 2);
  EXPECT_EQ((*page->EditedWayPoints)[2].Target->Type(), otDeepSpace);
  // The same point again is refused and changes nothing.
  Click(Qt::ShiftModifier, open);
  EXPECT_EQ(Lines().size(), 5u);
  // Deleting both new ones by hand makes the page clean again.
  EXPECT_TRUE(page->DeleteWayPoint(2));
  EXPECT_TRUE(page->DeleteWayPoint(1));
  // The mark follows the content, not the history: once both additions are gone the route equals
  // the fleet's again.
  EXPECT_FALSE(SendEnabled());
  // The first waypoint cannot be deleted; the call reports this by returning false.
  EXPECT_FALSE(page->DeleteWayPoint(0));
}

TEST_F(RoutePage, ADirtyPageKeepsItsEditsThroughNotificationsUntilCancel) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  page->AddWayPointAt(new TDeepSpace(100, 100), false);
  ASSERT_EQ(Lines().size(), 4u);
  // Checked first, because the notifications below are harmless only to a page that is marked as
  // changed.
  ASSERT_TRUE(main->CommandArea().CommandPageDirty[cmdFleetTasks]);
  // These are the messages that would make the page reload its route. With unsent edits it must
  // ignore them, or the user's work would be lost.
  for (uint8_t code : {mnSelection, mnFleetTasks, mnFleetWayPoints}) main->OnModelNotify({nkMain, code}, 0);
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_EQ(page->EditedWayPoints->Count(), 4);
  main->bnCmdCancelClick();
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_FALSE(main->CommandArea().CommandPageDirty[cmdFleetTasks]);
  EXPECT_EQ(page->SelectedLine(), 0);
  EXPECT_EQ(Game::World().MapFocus, fleet->WayPoints[0].Target);
}

TEST_F(RoutePage, SendQueuesTheChangesAndReloadsButKeepsThemWhenItCannotSend) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  // Selects the last line so that the new point goes behind the waypoint with id 3, which the
  // message must name later.
  page->SelectWayPoint(2);
  page->AddWayPointAt(new TDeepSpace(100, 100), false);
  // Starts out refusing commands, so the first Send fails.
  TestSupport::CommandCapture sink(false);
  main->bnCmdSendClick();
  EXPECT_TRUE(sink.blocks.empty());
  EXPECT_TRUE(SendEnabled());
  // All four waypoints are still there, so the user can press Send again without redoing the edit.
  EXPECT_EQ(page->EditedWayPoints->Count(), 4);
  EXPECT_EQ(told, std::vector<std::string>{"Not sent"});

  sink.Allow(true);
  main->bnCmdSendClick();
  // Only the second attempt produced a block; the refused one was not kept and sent along.
  ASSERT_EQ(sink.blocks.size(), 1u);
  const std::vector<uint8_t>& m = sink.blocks[0];
  // Guards the indexing below, which reads up to byte 12.
  ASSERT_GE(m.size(), 13u);
  EXPECT_EQ(m[9], fcWayPointChanges);
  EXPECT_EQ(m[10], 1);
  EXPECT_EQ(m[11], wopInsert);
  // The server's id 3 is sent, not the list index 2 that was selected.
  EXPECT_EQ(m[12], 3);  // behind the waypoint the server numbers 3
  // The page shows the route the fleet still has until the server answers.
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_FALSE(SendEnabled());
}

TEST_F(RoutePage, DroppingOnANeighbourAsksBeforeRemovingTheWaypoint) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  answer = false;
  Drag(Pixel(b->Position), Pixel(a->Position));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].substr(0, 5), "Drop|");
  // After a refusal the route is unchanged and the page stays clean.
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_FALSE(SendEnabled());
  answer = true;
  Drag(Pixel(b->Position), Pixel(a->Position));
  EXPECT_EQ(Lines().size(), 2u);
  EXPECT_TRUE(SendEnabled());
}

TEST_F(RoutePage, DraggingAWaypointRetargetsIt) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  // Lies on none of the route's waypoints, so the drop moves the waypoint without a question.
  TPlanet* c = Planet(0, 2800, 3200, 14);
  Drag(Pixel(b->Position), Pixel(c->Position));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ((*page->EditedWayPoints)[2].Target, c);
  EXPECT_EQ(Lines()[2], c->GetName().c_str());
  EXPECT_EQ(page->SelectedLine(), 2);
  EXPECT_TRUE(SendEnabled());
}

TEST_F(RoutePage, TheFirstWaypointOfAFleetInFlightStaysWithTheFleet) {
  TFleet* fleet = RoutedFleet();
  // Without the resting flag and with a warp speed set, the fleet counts as being in flight.
  fleet->WayPointFlags = FLG_Complete;
  fleet->Warp = 5;
  main->SelectOwnObject(fleet, true);
  const TObject* first = (*page->EditedWayPoints)[0].Target;
  // The stored route starts at the home planet, but the page's copy starts at a point in space
  // that belongs to the moving fleet.
  ASSERT_EQ(first->Type(), otDeepSpace);
  page->DropWayPoint(0, new TDeepSpace(10, 10));
  // The pointers are compared, so even a new point at the same position would fail here.
  EXPECT_EQ((*page->EditedWayPoints)[0].Target, first);
  EXPECT_FALSE(SendEnabled());
  // Line 0 of a fleet in open space focuses the fleet, not its point.
  page->SelectWayPoint(0);
  EXPECT_EQ(Game::World().MapFocus, fleet);
}

TEST_F(RoutePage, APolylineMarkerBecomesWaypointsInItsOrderSkippingRepeats) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  // Switches on the option under which the page offers to copy a marker's points into the route.
  CommonSets |= 1u << csCopyMWP;
  auto* marker = Put(new TMarker(mtMultiLine), 1, 1000, 1000, 31);
  auto* shape = static_cast<TMarkerMultiLine*>(marker->Shape.get());
  // Five points of which three can be used: the second repeats the first, and x = 7000 lies
  // outside the map, which ends at 10 x 600 = 6000.
  shape->Points = {{1500, 1000}, {1500, 1000}, {2000, 1200}, {7000, 1200}, {2500, 1500}};
  page->SelectWayPoint(1);
  answer = false;
  page->AddWayPointAt(marker, false);
  // Cancel: the marker's own waypoint only.
  ASSERT_EQ(Lines().size(), 4u);
  EXPECT_EQ((*page->EditedWayPoints)[2].Target, marker);
  ASSERT_EQ(asked.size(), 1u);
  page->Cancel();
  page->SelectWayPoint(1);
  answer = true;
  page->AddWayPointAt(marker, false);
  // OK: the marker, then its points inside the map, a repeated point once.
  ASSERT_EQ(page->EditedWayPoints->Count(), 7);
  // The count of 7 is made up of the three old waypoints, the marker and its three usable points.
  const TWayPoints& e = *page->EditedWayPoints;
  EXPECT_EQ(e[2].Target, marker);
  EXPECT_EQ(e[3].Target->Position, (TPoint{1500, 1000}));
  EXPECT_EQ(e[4].Target->Position, (TPoint{2000, 1200}));
  EXPECT_EQ(e[5].Target->Position, (TPoint{2500, 1500}));
  // The old last waypoint has moved from index 2 to 6: the whole group went in before it, in the
  // marker's order.
  EXPECT_EQ(e[6].Target, b);
  // The selection rests on the marker, not on the last point added.
  EXPECT_EQ(page->SelectedLine(), 2);
}

TEST_F(RoutePage, ANewMarkerIsTakenAsAPointAtItsPosition) {
  TFleet* fleet = RoutedFleet();
  main->SelectOwnObject(fleet, true);
  auto* marker = Put(new TMarker(mtPoint), 1, 1000, 2000, 32);
  // A marker in this state is not used as a target itself; a point in space with the same position
  // takes its place.
  marker->State = msNew;
  page->AddWayPointAt(marker, false);
  const TObject* t = (*page->EditedWayPoints)[1].Target;
  EXPECT_EQ(t->Type(), otDeepSpace);
  EXPECT_EQ(t->Position, marker->Position);
}

TEST_F(RoutePage, TravelTextsShowNeverSpansAndFuel) {
  struct Case {
    int32_t before, leg;
    float fuelBefore, fuelLeg, left;
    const char *travel, *fuel;
    bool never, shortOfFuel;
  };
  // A time of -1 means the leg is never finished, and this counts as short of fuel even with 10
  // left. Fuel is rounded up: 3.2 becomes 4, and with 2 used before, 5.2 becomes 6. A negative
  // rest also marks a shortage.
  const Case cases[] = {
      {-1, -1, 0, 0, 10, "never", "never", true, true},
      {0, 0, 0, 3.2f, 10, "", "4mg", false, false},
      {0, 0, 2, 3.2f, -1, "", "4mg/6mg", false, true},
  };
  for (const Case& c : cases) {
    TRouteEstimate e;
    e.Distance = 1200;
    e.TimeBefore = c.before;
    e.TimeLeg = c.leg;
    e.FuelBefore = c.fuelBefore;
    e.FuelLeg = c.fuelLeg;
    e.FuelLeft = c.left;
    const TTravelTexts t = FormatTravelTexts(e, "never", "RT");
    // An empty expectation skips the comparison, because the text of a real time span is not fixed
    // by this test.
    if (*c.travel) {
      EXPECT_EQ(t.Travel.toStdString(), c.travel);
    }
    EXPECT_EQ(t.Fuel.toStdString(), c.fuel);
    EXPECT_EQ(t.TravelNever, c.never);
    EXPECT_EQ(t.FuelShort, c.shortOfFuel);
  }
  // A leg never reached after a known time: "never/<span>".
  TRouteEstimate e;
  e.TimeBefore = 600;
  e.TimeLeg = -1;
  const TTravelTexts t = FormatTravelTexts(e, "never", "RT");
  EXPECT_TRUE(t.Travel.startsWith("never/"));
  // "never/" has six characters, so a longer text proves that a span follows the slash.
  EXPECT_GT(t.Travel.size(), 6);
  EXPECT_TRUE(t.TravelHint.startsWith("RT: never / "));
  EXPECT_TRUE(t.TravelNever);
}

}  // namespace
