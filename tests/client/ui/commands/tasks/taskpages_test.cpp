// The task parts of the fleet task page on the main window over a small
// world: the task type groups, the speed gauge's warps, the list's delete
// keys, the duration, neighbours and template menus and the transport editor,
// each change marking the page dirty exactly when the route differs from the
// fleet's, and Send carrying it.
#include "client/ui/commands/tasks/taskpages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/waypointcommand.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/worldclasses.h"
#include "client/ui/main/frame/main.h"
#include "client/ui/main/frame/smallgame.h"
#include "client/ui/main/frame/testgame.h"
#include "client/ui/main/gauges/cc_speed.h"
#include "client/ui/main/map/backbuffer.h"
#include "support/commandcapture.h"
#include "support/pictures.h"
#include "support/qtapp.h"
#include "support/tempdir.h"

namespace {

using namespace Game;

// The tests act as a user would: they set a widget's state, call the matching handler of the parts
// by hand, then read the edited route, the widgets and the dirty flag. The handler call belongs to
// the action, because setting a row, an index or a check mark from code doesn't emit Qt's clicked
// or activated signals. The edit box for amounts is the exception here, as setText alone is enough
// for it.
class TaskPage : public TestSupport::SmallGameWindow<> {
 protected:
  // The label arrays are filled before the window opens and long before LoadMainTexts, which is
  // where the combos take their texts from. The page has to be installed and joined to its parts
  // before the game opens and is shown.
  void SetUp() override {
    lblObjectTypeF[1] = "Deep space";
    // Numbered labels let a test tell which index was looked up: a gauge caption of W5 means label
    // 5 was used.
    for (int w = 0; w < lblWayPointWarpCount; ++w) lblWayPointWarpF[w] = TString(("W" + std::to_string(w)).c_str());
    for (int d = 0; d < lblDurationTaskCount; ++d) lblDurationTaskF[d] = TString(("D" + std::to_string(d)).c_str());
    for (int a = 0; a < lblActionTransportTaskCount; ++a)
      lblActionTransportTaskF[a] = TString(("A" + std::to_string(a)).c_str());
    OpenWindow("[pnCmdFT]\nsTaskCustomize=Customize\n");
    // A failed ASSERT inside OpenWindow leaves only that helper, so without this check the next
    // line would go on to use a window that may not be there.
    if (HasFatalFailure()) return;
    page = new TFleetTaskPage(*main);
    main->Pages().Install(cmdFleetTasks, page);
    main->WayPointEditor = page;
    parts = new TTaskPages(*main, *page);
    // The Qt parent ties the lifetime of the parts to the page, so the fixture keeps plain
    // pointers and deletes neither.
    parts->setParent(page);
    page->SetParts(parts);
    // Questions are answered with yes and messages are dropped, so no dialog waits for a user in
    // the middle of a test.
    page->Confirm = [](const QString&, const QString&) { return true; };
    page->Tell = [](const QString&) {};
    OpenGame();
    // The page fills its combos and both read their texts, as at the start.
    main->LoadMainTexts();
    page->sNever = "never";
    // The number in each text shows which of the five colonising messages the memo picked.
    for (int i = 0; i < 5; ++i) page->sMColonize[i] = QString("colonise %1").arg(i);
    ShowGame();
  }
  // The labels and CommonSets are globals that outlive the window, so they are emptied here to
  // keep one test's texts out of the next.
  void TearDown() override {
    SmallGameWindow::TearDown();
    CommonSets = 0;
    lblObjectTypeF[1] = "";
    for (auto* labels : {lblWayPointWarpF, lblDurationTaskF, lblActionTransportTaskF}) (void)labels;
    for (auto& l : lblWayPointWarpF) l = "";
    for (auto& l : lblDurationTaskF) l = "";
    for (auto& l : lblActionTransportTaskF) l = "";
  }

  TPlanet* Planet(uint8_t owner, int32_t x, int32_t y, uint32_t id) { return Put(new TPlanet, owner, x, y, id); }
  // Writes straight into the fleet's own route, not into the page's edited one. Without a given
  // task the waypoint gets a TNoTask, so Task isn't null for code that asks for its type.
  static void Add(TFleet& fleet, uint8_t id, uint8_t warp, TObject* target, TWayPointTask* task = nullptr) {
    TFleetWayPoint w;
    w.Id = id;
    w.Warp = warp;
    w.Target = target;
    w.Task = task != nullptr ? task : new TNoTask();
    fleet.WayPoints.push_back(std::move(w));
  }
  // An own fleet resting at a planet with a route of two more planets; the
  // second has a patrol the server knows.
  TFleet* RoutedFleet(uint8_t secondWarp = 5) {
    home = Planet(1, 3000, 3000, 11);
    a = Planet(0, 3240, 3000, 12);
    b = Planet(0, 3240, 3180, 13);
    TFleet* fleet = Put(new TFleet, 1, 3000, 3000, 21);
    fleet->FleetName = "Routed";
    fleet->WayPointFlags = FLG_RunTask;
    Add(*fleet, 1, 18, home);
    Add(*fleet, 2, 5, a);
    auto* patrol = new TPatrolTask();
    // The low three bits hold the index of the range and the bits above them that of whom to
    // attack: 2 | 3 << 3 is 2 + 24 = 26, which the combos show as 2 and 3.
    patrol->PatrolMode = 2 | 3 << 3;
    Add(*fleet, 3, secondWarp, b, patrol);
    // Selecting comes last, so that the page takes over a finished route and starts out clean.
    main->SelectOwnObject(fleet, true);
    return fleet;
  }
  void Select(int line) {
    page->pnCmdFT_lbWPs->setCurrentRow(line);
    parts->pnCmdFT_lbWPsClick();
  }
  void ChooseType(int type) {
    page->pnCmdFT_cbTaskType->setCurrentIndex(type);
    parts->pnCmdFT_cbTaskTypeChange();
  }
  bool Dirty() const { return main->CommandArea().CommandPageDirty[cmdFleetTasks]; }
  // Fetch the task again after a change of type: the waypoint then holds an object of another
  // class, and a pointer from before no longer stands for it.
  TWayPointTask* TaskAt(int i) const { return (*page->EditedWayPoints)[i].Task; }
  // Separators are skipped because they carry no data, and an empty QVariant reads as 0, which
  // would match a search for entry 0. The result is null when no entry has the number.
  QAction* Item(QMenu* menu, int data) const {
    for (QAction* action : menu->actions())
      if (!action->isSeparator() && action->data().toInt() == data) return action;
    return nullptr;
  }

  TFleetTaskPage* page = nullptr;  // owned by the window
  TTaskPages* parts = nullptr;     // owned by the page
  TPlanet *home = nullptr, *a = nullptr, *b = nullptr;
};

TEST_F(TaskPage, ASwitchAndBackBringsTheServersTaskBackAndTheNewWaypointGetsDefaults) {
  // Four patrol ranges offered.
  for (int i = 0; i < 8; ++i) m_Game.Server.PatrolRanges[i] = i < 4 ? 30 * (i + 1) : 0;
  RoutedFleet();
  Select(2);
  ASSERT_EQ(page->pnCmdFT_cbTaskType->currentIndex(), wtPatrol);
  EXPECT_EQ(page->pnCmdFT_cbPatrolRange->currentIndex(), 2);
  EXPECT_EQ(page->pnCmdFT_cbPatrolWhom->currentIndex(), 3);
  EXPECT_FALSE(Dirty());
  ChooseType(wtSplitFleet);
  EXPECT_EQ(TaskAt(2)->Type(), wtSplitFleet);
  EXPECT_TRUE(Dirty());
  EXPECT_FALSE(page->pnCmdFT_pnSplit->isHidden());
  EXPECT_TRUE(page->pnCmdFT_cbPatrolRange->isHidden());
  // The patrol that comes back has mode 26 and not the class default of 1, so it was taken from
  // the server's waypoint. That makes the route equal to the fleet's again and clears the dirty
  // flag.
  ChooseType(wtPatrol);
  EXPECT_EQ(static_cast<TPatrolTask*>(TaskAt(2))->PatrolMode, 2 | 3 << 3);
  EXPECT_FALSE(Dirty());

  // A waypoint the server does not know: class defaults, also after a switch back.
  page->AddWayPointAt(new TDeepSpace(100, 100), false);
  // AddWayPointAt leaves the new waypoint selected, which is why ChooseType below works on it
  // without a Select.
  const int fresh = page->SelectedLine();
  ASSERT_EQ((*page->EditedWayPoints)[fresh].Id, NewWayPointId);
  ChooseType(wtPatrol);
  // The 5 is set behind the page's back and must be lost in the switch to no task and back: for a
  // new waypoint there is no server task to restore, and the edited value isn't remembered.
  static_cast<TPatrolTask*>(TaskAt(fresh))->PatrolMode = 5;
  ChooseType(wtNoTask);
  ChooseType(wtPatrol);
  EXPECT_EQ(static_cast<TPatrolTask*>(TaskAt(fresh))->PatrolMode, 1);

  // The patrol combos write their bits into the task.
  page->pnCmdFT_cbPatrolWhom->setCurrentIndex(4);
  // Both combos share one number, so each handler has to keep the other's bits. From the default
  // of 1, whom 4 adds 4 << 3 = 32, and range 0 then clears the low bits, which leaves 32.
  parts->pnCmdFT_cbPatrolWhomChange();
  page->pnCmdFT_cbPatrolRange->setCurrentIndex(0);
  parts->pnCmdFT_cbPatrolRangeChange();
  EXPECT_EQ(static_cast<TPatrolTask*>(TaskAt(fresh))->PatrolMode, 0 | 4 << 3);
}

// Shows that both the target text and the gauge lock follow the task type and the waypoint: a bare
// point has no object to name, a planet has, and changing from interception to colonising unlocks
// the gauge again.
TEST_F(TaskPage, InterceptionOnAPointShowsNoTargetAndLocksTheGauge) {
  RoutedFleet();
  page->AddWayPointAt(new TDeepSpace(100, 100), false);
  ChooseType(wtIntercept);
  EXPECT_EQ(page->pnCmdFT_vITarget->text(), "???");
  EXPECT_EQ(page->pnCmdFT_vICorrections->text(), "3");
  EXPECT_TRUE(parts->Gauge()->ReadOnly());
  Select(1);
  ChooseType(wtIntercept);
  EXPECT_EQ(page->pnCmdFT_vITarget->text(), QString::fromLatin1(a->GetName().c_str()));
  ChooseType(wtColonize);
  EXPECT_FALSE(parts->Gauge()->ReadOnly());
  // A fleet without a colonising module is told so.
  EXPECT_FALSE(page->pnCmdFT_sMemo->isHidden());
  EXPECT_EQ(page->pnCmdFT_sMemo->text(), "colonise 0");
}

TEST_F(TaskPage, TheGaugeOnLineZeroSetsTheFirstLegAndNeverRewritesAWarpItCannotShow) {
  RoutedFleet(15);
  TSpeedGauge* gauge = parts->Gauge();
  Select(0);
  EXPECT_EQ(gauge->Speed(), 5 + 1);
  EXPECT_EQ(gauge->Caption(), "W5");
  gauge->SetSpeed(3);
  EXPECT_EQ((*page->EditedWayPoints)[1].Warp, 2);
  EXPECT_TRUE(Dirty());
  gauge->SetSpeed(6);
  EXPECT_FALSE(Dirty());
  // Positions 0 and 11: stop in lime, the stargate in aqua.
  gauge->SetSpeed(0);
  EXPECT_EQ((*page->EditedWayPoints)[1].Warp, WarpStop);
  EXPECT_EQ(gauge->Caption(), "W18");
  EXPECT_EQ(gauge->BarColour(), Platform::clLime);
  gauge->SetSpeed(11);
  EXPECT_EQ((*page->EditedWayPoints)[1].Warp, WarpStargate);
  EXPECT_EQ(gauge->BarColour(), Platform::clAqua);
  gauge->SetSpeed(6);
  ASSERT_FALSE(Dirty());

  // A stored warp of 15 shows at the top and stays 15: the page stays clean.
  Select(2);
  // Warp 15 would need position 16, but the gauge ends at 11. Showing the capped position must not
  // be taken for a user's change, or merely selecting the line would turn 15 into a stargate warp.
  EXPECT_EQ(gauge->Speed(), 11);
  EXPECT_EQ((*page->EditedWayPoints)[2].Warp, 15);
  EXPECT_FALSE(Dirty());
}

TEST_F(TaskPage, DeleteKeysAndTheRepeatBox) {
  RoutedFleet();
  // sendEvent delivers the key at once, so the route can be checked right after the call. The
  // modifiers decide between deleting one line and clearing the route.
  auto key = [&](Qt::KeyboardModifiers mods) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, mods);
    QApplication::sendEvent(page->pnCmdFT_lbWPs, &e);
  };
  Select(0);
  key(Qt::NoModifier);
  EXPECT_EQ(page->EditedWayPoints->Count(), 3);
  page->pnCmdFT_chRepeat->setChecked(true);
  parts->pnCmdFT_chRepeatClick();
  EXPECT_TRUE(page->EditedWayPoints->Flags & FLG_Repeat);
  EXPECT_TRUE(Dirty());
  page->pnCmdFT_chRepeat->setChecked(false);
  // The repeat flag is part of the comparison with the fleet's route, so taking it away again
  // makes the page clean.
  parts->pnCmdFT_chRepeatClick();
  EXPECT_FALSE(Dirty());
  Select(2);
  key(Qt::NoModifier);
  EXPECT_EQ(page->EditedWayPoints->Count(), 2);
  page->AddWayPointAt(new TDeepSpace(100, 100), false);
  page->AddWayPointAt(new TDeepSpace(200, 100), false);
  ASSERT_EQ(page->EditedWayPoints->Count(), 4);
  key(Qt::ControlModifier);
  EXPECT_EQ(page->EditedWayPoints->Count(), 1);
  EXPECT_EQ(page->pnCmdFT_lbWPs->count(), 1);
}

TEST_F(TaskPage, DurationAndNeighboursMenus) {
  TFleet* fleet = RoutedFleet();
  Select(1);
  parts->pnCmdFT_bnDurationClick();
  QMenu* menu = main->MDuration;
  ASSERT_EQ(menu->actions().size(), 11);
  EXPECT_TRUE(Item(menu, 8)->isChecked());
  menu->hide();
  // With a time span set, the menu gains a separator and a line showing the span: 11 durations + 2
  // = 13 entries, with the separator at index 11. The menu is rebuilt on the click, so the same
  // QMenu pointer stays in use.
  TaskAt(1)->TimeSpan = 600;
  parts->pnCmdFT_bnDurationClick();
  ASSERT_EQ(menu->actions().size(), 13);
  EXPECT_TRUE(menu->actions()[11]->isSeparator());
  Item(menu, 3)->trigger();
  menu->hide();
  EXPECT_EQ(TaskAt(1)->Duration, 3);
  EXPECT_TRUE(Dirty());
  Item(menu, -1)->trigger();  // the span line is only a read-out
  EXPECT_EQ(TaskAt(1)->Duration, 3);

  // Neighbours of the home planet: the planet first, no deep-space item, never the fleet itself.
  TFleet* other = Put(new TFleet, 1, 3000, 3000, 22);
  other->FleetName = "Other";
  Select(0);
  parts->pnCmdFT_bnNeighboursClick();
  menu = main->MNeighbours;
  std::vector<QString> items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) items.push_back(action->text());
  menu->hide();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front(), QString::fromLatin1(home->GetName().c_str()));
  EXPECT_EQ(std::count(items.begin(), items.end(), QString("Deep space")), 0);
  EXPECT_EQ(std::count(items.begin(), items.end(), QString::fromLatin1(fleet->GetName().c_str())), 0);
  EXPECT_EQ(std::count(items.begin(), items.end(), QString::fromLatin1(other->GetName().c_str())), 1);
}

TEST_F(TaskPage, TransportAmountsAreClampedAndStoredBackAndFuelHasTwoMoreActions) {
  RoutedFleet();
  auto* transport = new TTransportTask();
  // 65000 is above the limit of 64000 for quantities. The order is put in directly, so it is the
  // editor that has to cut it when the kind is shown, in the task as well as in the text. The
  // waypoint keeps this very object, which lets the test read the results through the pointer.
  transport->Cargo[0] = {3, 65000};
  (*page->EditedWayPoints)[1].SetTask(transport);
  Select(1);
  ASSERT_EQ(page->pnCmdFT_cbTaskType->currentIndex(), wtTransport);
  page->pnCmdFT_cbTranMineral->setCurrentIndex(0);
  parts->pnCmdFT_cbTranMineralChange(page->pnCmdFT_cbTranMineral);
  EXPECT_EQ(page->pnCmdFT_eTranAction->text(), "64000");
  EXPECT_EQ(transport->Cargo[0].Amount, 64000);
  EXPECT_EQ(page->pnCmdFT_sTranAction->text(), "kT");
  EXPECT_TRUE(Dirty());
  page->pnCmdFT_eTranAction->setText("70000");
  EXPECT_EQ(transport->Cargo[0].Amount, 64000);
  EXPECT_EQ(page->pnCmdFT_eTranAction->text(), "64000");
  // Zero is stored as a number but shown as an empty box.
  page->pnCmdFT_eTranAction->setText("0");
  EXPECT_EQ(transport->Cargo[0].Amount, 0);
  EXPECT_EQ(page->pnCmdFT_eTranAction->text(), "");

  // Percent: 150 stores 100.
  page->pnCmdFT_cbTranAction->setCurrentIndex(5);
  parts->pnCmdFT_cbTranActionChange(page->pnCmdFT_cbTranAction);
  EXPECT_EQ(transport->Cargo[0].Action, 5);
  page->pnCmdFT_eTranAction->setText("150");
  EXPECT_EQ(transport->Cargo[0].Amount, 100);
  EXPECT_EQ(page->pnCmdFT_sTranAction->text(), "%");

  // Index 4 is fuel, which has no order yet: its action is 0, and that action takes no amount, so
  // the edit is hidden. Going back to kind 1 must shrink the action list from 11 to 9 again.
  page->pnCmdFT_cbTranMineral->setCurrentIndex(4);
  parts->pnCmdFT_cbTranMineralChange(page->pnCmdFT_cbTranMineral);
  EXPECT_EQ(page->pnCmdFT_cbTranAction->count(), 11);
  EXPECT_EQ(page->pnCmdFT_cbTranAction->currentIndex(), 0);
  EXPECT_TRUE(page->pnCmdFT_eTranAction->isHidden());
  page->pnCmdFT_cbTranMineral->setCurrentIndex(1);
  parts->pnCmdFT_cbTranMineralChange(page->pnCmdFT_cbTranMineral);
  EXPECT_EQ(page->pnCmdFT_cbTranAction->count(), 9);
  // The kind with an order is drawn green.
  EXPECT_EQ(page->pnCmdFT_cbTranMineral->itemData(0, Qt::ForegroundRole).value<QColor>(),
            Platform::ToQColor(Platform::clGreen));
  EXPECT_FALSE(page->pnCmdFT_cbTranMineral->itemData(2, Qt::ForegroundRole).isValid());
}

TEST_F(TaskPage, AFixedTemplateFillsTheTransportAndIsSent) {
  TFleet* fleet = RoutedFleet();
  Select(1);
  ChooseType(wtTransport);
  parts->pnCmdFT_bnTemplateClick();
  QMenu* menu = main->MTemplate;
  EXPECT_EQ(menu->actions().back()->text(), "Customize");
  // The fixed templates carry their number as the entry's data. Number 2 sets duration 10 and
  // shares of 33, 33 and 34 percent for the first three kinds, 100 together.
  Item(menu, 2)->trigger();
  menu->hide();
  auto* task = static_cast<TTransportTask*>(TaskAt(1));
  ASSERT_EQ(task->Type(), wtTransport);
  EXPECT_EQ(task->Duration, 10);
  EXPECT_EQ(task->Cargo[2], (TCargoOrder{5, 34}));
  EXPECT_TRUE(Dirty());

  // The capture has to exist before Send is clicked. The command mode is set too, since Send works
  // on the current page.
  TestSupport::CommandCapture sink;
  main->SetCommandMode(cmdFleetTasks);
  ASSERT_EQ(main->CurrentCommandPage, main->tsFleetTasks);
  main->bnCmdSendClick();
  ASSERT_EQ(sink.blocks.size(), 1u);
  const std::vector<uint8_t>& m = sink.blocks[0];
  // The task's record follows its type byte: duration, then the five orders.
  const std::vector<uint8_t> record = {wtTransport, 10, 5, 33, 0, 5, 33, 0, 5, 34, 0, 0, 0, 0, 0, 0, 0};
  // The record is 17 bytes: type, duration, and five orders of an action byte and a two-byte
  // amount with the low byte first, so 33 is sent as 33, 0. It is searched for within the block,
  // so the test doesn't depend on what stands before it.
  EXPECT_NE(std::search(m.begin(), m.end(), record.begin(), record.end()), m.end());
  (void)fleet;
}

}  // namespace
