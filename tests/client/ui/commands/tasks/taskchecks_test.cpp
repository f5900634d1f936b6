/*
 * Checks the rules behind the task page: which warning a task earns at a waypoint, whether
 * colonists are aboard there, which task object replaces another after a type change, and how a
 * patrol mode byte is turned into selections. Most tests build a small world of planets and
 * fleets, lay a route over it and pass that route with its length and a waypoint index to the
 * function. Warnings are compared by text key, so no translated texts are needed. Tables hold the
 * cases, and several of them depend on which check comes first.
 */
#include "client/ui/commands/tasks/taskchecks.h"

#include <gtest/gtest.h>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/ui/commands/tasks/taskfixture.h"

using namespace Game;

namespace {

class TaskChecks : public TaskTest::TaskWorld {};

// The cast is unchecked, so the index must belong to a waypoint that was given a transport task.
TTransportTask* TransportAt(std::vector<TFleetWayPoint>& route, size_t i) {
  return static_cast<TTransportTask*>(route[i].Task);
}

}  // namespace

TEST_F(TaskChecks, ColoniseWarnsInOrder) {
  TPlanet* own = MakePlanet(1, 10, 1000, 1000);
  TPlanet* free = MakePlanet(0, 11, 3000, 3000);
  TDeepSpace* point = new TDeepSpace(5000, 5000);
  // The pairs seem alike but differ on purpose: the second number is how many ships of the design
  // the fleet has, one here and two in the next fleet.
  TFleet* colonizer = PutFleet(1, 20, 1000, 1000, {{1, 1}});
  TFleet* pair = PutFleet(1, 21, 1000, 1000, {{1, 2}});
  TFleet* noModule = PutFleet(1, 22, 1000, 1000, {{2, 1}});

  // The route: load colonists at the own planet, then colonise the free one.
  auto route = Route({{own, wtTransport}, {free, wtColonize}, {point, wtColonize}, {own, wtColonize}});
  // Each row fails one check: no colonising part, no planet at the waypoint, a planet that already
  // has an owner, no colonists loaded, more than one ship. The last row passes them and gets an
  // empty key.
  struct Row {
    TFleet* fleet;
    int index;
    bool loads;
    const char* memo;
  } rows[] = {
      {noModule, 1, true, "sMColonize0"},  // a mechanical part without the colonising flag
      {colonizer, 2, true, "sMColonize1"},
      {colonizer, 3, true, "sMColonize2"},
      {colonizer, 1, false, "sMColonize3"},
      {pair, 1, true, "sMColonize4"},
      {colonizer, 1, true, ""},
  };
  for (const Row& r : rows) {
    // Cargo entry 3 is the colonists. Action 3 loads them and action 2 does not, and the route is
    // shared, so it is set anew for each row.
    TransportAt(route, 0)->Cargo[3].Action = r.loads ? 3 : 2;
    EXPECT_EQ(TaskMemo(wtColonize, *r.fleet, route.data(), 4, r.index).Key, r.memo) << r.memo;
  }
}

TEST_F(TaskChecks, ColonistsAboardLooksBackFromTheWaypoint) {
  TPlanet* own = MakePlanet(1, 10, 1000, 1000);
  TPlanet* foreign = MakePlanet(4, 12, 2000, 2000);
  TPlanet* free = MakePlanet(0, 11, 3000, 3000);
  TFleet* fleet = PutFleet(1, 20, 1000, 1000, {{1, 1}});
  // The load under test sits at index 2, between a foreign planet's transport at 1 and the
  // colonising at 3.
  auto route = Route({{own, wtNoTask}, {foreign, wtTransport}, {own, wtTransport}, {free, wtColonize}});

  // Waypoint 0 without colonists aboard: nothing before it.
  EXPECT_FALSE(ColonistsAboard(*fleet, route.data(), 4, 0));
  // These odd actions are the ones that count as loading.
  for (uint8_t action : {1, 3, 5, 7}) {
    TransportAt(route, 2)->Cargo[3].Action = action;
    // Seen from index 3, the look back finds the load at index 2.
    EXPECT_TRUE(ColonistsAboard(*fleet, route.data(), 4, 3)) << int(action);
    // The load comes after waypoint 2: not aboard there.
    EXPECT_FALSE(ColonistsAboard(*fleet, route.data(), 4, 2)) << int(action);
  }
  // Loading at another player's planet, or an unloading action, brings none.
  TransportAt(route, 2)->Cargo[3].Action = 2;
  // Now the only loading action is at the planet of player 4, which does not count, and the own
  // planet's action is 2.
  TransportAt(route, 1)->Cargo[3].Action = 1;
  EXPECT_FALSE(ColonistsAboard(*fleet, route.data(), 4, 3));
  // Colonists in the hold count everywhere, waypoint 0 included.
  fleet->CargoAmounts[3] = 5;
  // Index 0 has no earlier waypoint to look at, so only the hold can give this result.
  EXPECT_TRUE(ColonistsAboard(*fleet, route.data(), 4, 0));
}

TEST_F(TaskChecks, WarningsOfTheOtherTypes) {
  TPlanet* own = MakePlanet(1, 10, 1000, 1000);
  TPlanet* foreign = MakePlanet(4, 12, 2000, 2000);
  TPlanet* free = MakePlanet(0, 11, 3000, 3000);
  TFleet* ownFleet = PutFleet(1, 30, 4000, 4000, {{0, 1}});
  TFleet* foreignFleet = PutFleet(4, 31, 4500, 4500, {});
  TDeepSpace* point = new TDeepSpace(5000, 5000);
  TFleet* plain = PutFleet(1, 20, 1000, 1000, {{0, 1}});
  TFleet* bomber = PutFleet(1, 21, 1000, 1000, {{3, 1}});
  TFleet* layer = PutFleet(1, 22, 1000, 1000, {{4, 1}});
  TFleet* miner = PutFleet(1, 23, 1000, 1000, {{5, 1}});
  // The tasks stay empty because the type to check is passed in separately. The indices used below
  // are 0 own planet, 1 foreign planet, 2 free planet, 3 own fleet, 4 foreign fleet and 5 open
  // space.
  auto route = Route({{own, 0}, {foreign, 0}, {free, 0}, {ownFleet, 0}, {foreignFleet, 0}, {point, 0}});
  struct Row {
    uint8_t type;
    TFleet* fleet;
    int index;
    const char* memo;
    uint8_t owner;
  } rows[] = {
      {wtRemoteMining, plain, 2, "sMRMining0", 0},
      {wtRemoteMining, miner, 5, "sMRMining1", 0},
      {wtRemoteMining, miner, 1, "sMRMining2", 0},
      {wtRemoteMining, miner, 2, "", 0},
      {wtLayMine, plain, 0, "sMMineLay0", 0},
      {wtLayMine, layer, 0, "", 0},
      {wtMergeWithFleet, plain, 0, "sMMWFleet0", 0},
      {wtMergeWithFleet, plain, 4, "sMMWFleet1", 0},
      {wtCatchSelfFleet, plain, 3, "", 0},
      {wtTransferFleet, plain, 3, "", 0},
      {wtTransferFleet, plain, 4, "sMTRFleet0", 4},
      {wtTransferFleet, plain, 2, "sMBomb2", 0},
      {wtTransferFleet, plain, 0, "sMMWFleet0", 0},
      {wtTransferFleet, plain, 1, "sMTRFleet0", 4},
      {wtTransferFleet, plain, 5, "sMMWFleet0", 0},
      {wtUpgradeFleet, plain, 0, "sUpgrade0", 0},
      {wtScrapFleet, plain, 0, "sMSrapFleet0", 0},
      {wtBombPlanet, plain, 1, "sMBomb0", 0},
      {wtBombPlanet, bomber, 5, "sMBomb1", 0},
      {wtBombPlanet, bomber, 2, "sMBomb2", 0},
      {wtBombPlanet, bomber, 0, "sMBomb3", 0},
      {wtBombPlanet, bomber, 1, "", 0},
      {wtNoTask, plain, 0, "", 0},
      {wtPatrol, plain, 0, "", 0},
  };
  for (const Row& r : rows) {
    const TTaskMemo memo = TaskMemo(r.type, *r.fleet, route.data(), 6, r.index);
    // The type is an 8-bit number and would print as a character without the conversion.
    EXPECT_EQ(memo.Key, r.memo) << int(r.type) << " at " << r.index;
    EXPECT_EQ(memo.Owner, r.owner) << int(r.type) << " at " << r.index;
  }
}

TEST_F(TaskChecks, ATypeChangeBringsBackTheServersTaskOnlyForASentWaypoint) {
  TPlanet* planet = MakePlanet(4, 12, 2000, 2000);
  TFleetWayPoint base, sent, fresh, toPoint;
  base.Id = 3;
  base.Target = planet;
  auto* patrol = new TPatrolTask();
  // 0x1A is 3 x 8 + 2, which differs from the default mode 1, so a restored task can be told from
  // a new one.
  patrol->PatrolMode = 0x1A;
  patrol->Duration = 4;
  base.SetTask(patrol);
  // The same id as the base waypoint marks this one as known to the server.
  sent.Id = 3;
  sent.Target = planet;

  // The function returns a new object that the caller must delete, hence the smart pointer.
  std::unique_ptr<TWayPointTask> back(ReplacementTask(sent, &base, wtPatrol));
  ASSERT_EQ(back->Type(), wtPatrol);
  EXPECT_EQ(static_cast<TPatrolTask*>(back.get())->PatrolMode, 0x1A);
  EXPECT_EQ(back->Duration, 4);
  // A copy is required: if both waypoints shared one task, editing it would change the server's
  // state too.
  EXPECT_NE(back.get(), base.Task);
  EXPECT_TRUE(back->IsEqual(*base.Task));

  // A waypoint the server does not know yet gets the class defaults.
  fresh.Target = planet;
  std::unique_ptr<TWayPointTask> made(ReplacementTask(fresh, nullptr, wtPatrol));
  EXPECT_EQ(static_cast<TPatrolTask*>(made.get())->PatrolMode, 1);
  // Another type than the base's: defaults too.
  std::unique_ptr<TWayPointTask> other(ReplacementTask(sent, &base, wtSplitFleet));
  EXPECT_EQ(static_cast<TSplitFleetTask*>(other.get())->SplitMode, 0);

  // A new interception aims at the waypoint's object, but at nothing on a point.
  std::unique_ptr<TWayPointTask> atPlanet(ReplacementTask(sent, nullptr, wtIntercept));
  EXPECT_EQ(static_cast<TInterceptTask*>(atPlanet.get())->Target, planet);
  toPoint.SetTarget(new TDeepSpace(10, 10));
  std::unique_ptr<TWayPointTask> atPoint(ReplacementTask(toPoint, nullptr, wtIntercept));
  EXPECT_EQ(static_cast<TInterceptTask*>(atPoint.get())->Target, nullptr);
  EXPECT_EQ(static_cast<TInterceptTask*>(atPoint.get())->Corrections, 3);
}

TEST_F(TaskChecks, PatrolSelectionClampsWhatItShows) {
  struct Row {
    // The low three bits select the range and the bits above them the kind.
    uint8_t mode;
    int items;
    int range, kind;
  } rows[] = {
      {0x01, 8, 1, 0}, {0x07 | 4 << 3, 3, 2, 4}, {0x02 | 5 << 3, 8, 2, 0}, {0x05 | 31 << 3, 0, -1, 0}, {0x00, 1, 0, 0},
  };
  for (const Row& r : rows) {
    // Starts from values that no row expects, so an output left unwritten is noticed.
    int range = 99, kind = 99;
    PatrolSelection(r.mode, r.items, range, kind);
    EXPECT_EQ(range, r.range) << int(r.mode);
    EXPECT_EQ(kind, r.kind) << int(r.mode);
  }
  // Sets the ranges 30, 60 and 90 followed by zeros; the zeros are not offered, which leaves 3.
  for (int i = 0; i < 8; ++i) m_Game.Server.PatrolRanges[i] = i < 3 ? 30 * (i + 1) : 0;
  EXPECT_EQ(OfferedPatrolRanges(), 3);
}
