#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/fleets/fleetfixture.h"
#include "support/commandcapture.h"

namespace FleetTest {
namespace {

constexpr uint32_t kFleetWord = KeyWord(otFleet, 1, 0);

// The head of a message to own fleet 12: the key and the sub-code.
Message To(uint8_t code, uint8_t owner = 1, uint32_t idName = 12) {
  return Message().Key(otFleet, owner, 0, idName).U8(code);
}

// A full own-fleet record up to the waypoints: position, lead group, heading,
// fuel, cargo, one group of design 0 with `ships` ships, no plans.
Message& FullHead(Message& m, int32_t x, int32_t y, uint8_t ships = 1, int32_t fuel = 50, int32_t colonists = 4) {
  return m.Position(x, y).U8(0).U16(9000).I32(fuel).I32(1).I32(2).I32(3).I32(colonists).U8(1).ShipGroup(0, ships).U8(0);
}

class FleetMessages : public FleetWorld {
 protected:
  void SetUp() override {
    FleetWorld::SetUp();
    AddDesign(1, 0, {.name = "Scout"});
    AddDesign(1, 1, {.name = "Freighter", .hull = 1, .engine = 1, .mass = 20, .cargo = 30});
    planet = Put(otPlanet, 0, 7, 3000, 3000);
  }
  TFleet* Fleet(uint32_t idName = 12, uint8_t owner = 1) {
    return dynamic_cast<TFleet*>(db->FindObject(TObjectKey::Make(otFleet, owner, 0, idName)));
  }
  // Own fleet 12 at (1000, 1000) with three waypoints: a transport here, a
  // patrol at the planet, an intercept in open space.
  std::vector<uint8_t> ThreeWayPoints(uint8_t flags, int32_t colonists = 4) {
    Message m = To(scFullInfo);
    FullHead(m, 1000, 1000, 3, 50, colonists);
    m.U8(flags).U8(3);
    m.WireWayPoint(1, 18, KeyWord(otDeepSpace, 0, 11), 0, 1000, 1000, wtTransport)
        .U8(2)
        .I32(300)
        .U8(1)
        .U16(100)
        .Zeros(12);
    m.WireWayPoint(2, 5, KeyWord(otPlanet, 0, 33), 7, 3000, 3000, wtPatrol).U8(4).I32(-1).U8(0x11);
    m.WireWayPoint(3, 6, KeyWord(otDeepSpace, 0, 55), 0, 5500, 5500, wtIntercept)
        .Key(otPlanet, 0, 33, 7)
        .Position(5600, 5600)
        .U8(2);
    return m.Take();
  }
  WorldTest::TThing* planet = nullptr;
};

TEST_F(FleetMessages, FullRecordPlacesAndNamesTheFleet) {
  ASSERT_TRUE(Send(ThreeWayPoints(FLG_Complete)));
  TFleet* fleet = Fleet();
  ASSERT_NE(fleet, nullptr);
  EXPECT_EQ(fleet->Position, (TPoint{1000, 1000}));
  EXPECT_EQ(fleet->LastUpdate, 1000u);
  EXPECT_STREQ(fleet->FleetName.c_str(), "Scout [3] #12");
  ASSERT_EQ(fleet->WayPointCount(), 3);
  // Travelling: the leg's warp, and waypoint 0 holds no task.
  EXPECT_EQ(fleet->Warp, 5);
  EXPECT_EQ(fleet->WayPoints[0].Task->Type(), wtNoTask);
  EXPECT_EQ(fleet->WayPoints[1].Target, planet);
  EXPECT_TRUE(fleet->WayPoints[2].TargetIsPoint());
  auto* intercept = dynamic_cast<TInterceptTask*>(fleet->WayPoints[2].Task);
  ASSERT_NE(intercept, nullptr);
  EXPECT_EQ(intercept->Target, planet);
  EXPECT_EQ(fleet->CargoAmounts[3], 4);
  EXPECT_EQ(fleet->VisibleShips(), 3);

  // The player's own name survives a record with the same lead design and counts.
  fleet->FleetName = "Home guard";
  ASSERT_TRUE(Send(ThreeWayPoints(FLG_RunTask)));
  EXPECT_STREQ(fleet->FleetName.c_str(), "Home guard");
  EXPECT_EQ(fleet->Warp, 18);
  EXPECT_EQ(fleet->WayPoints[0].Task->Type(), wtTransport);
  ASSERT_TRUE(Send(ThreeWayPoints(0)));
  EXPECT_EQ(fleet->Warp, 18);
  // ... but a name with "???" is made again.
  fleet->FleetName = "??? [3] #12";
  ASSERT_TRUE(Send(ThreeWayPoints(0)));
  EXPECT_STREQ(fleet->FleetName.c_str(), "Scout [3] #12");
}

TEST_F(FleetMessages, AFleetNewerThanTheModelRefusesEveryMessage) {
  ASSERT_TRUE(Send(ThreeWayPoints(0)));
  TFleet* fleet = Fleet();
  fleet->LastUpdate = 120;
  m_Game.Server.ServerParams.ModelTime = 100;
  m_Game.Server.MessageTrace = "";
  EXPECT_FALSE(Send(To(fmBreakageEngine).Take()));
  const std::string trace = Server().MessageTrace.c_str();
  EXPECT_EQ(trace.substr(trace.size() - 19), "SysTM:100,OjbTM:120");
}

TEST_F(FleetMessages, RecordsNeedingAPlacedFleetAreRefusedBeforeTheFirstFullRecord) {
  for (uint8_t code :
       std::initializer_list<uint8_t>{scRefreshSelf, fmWPsFullInfo, fmWPLostTarget, fmFleetEngineKill, fmFleetFuelEnd,
                                      fmBreakageEngine, fmFailureStargate, fmFleetBattlePlans}) {
    SCOPED_TRACE(int(code));
    EXPECT_FALSE(Send(To(code, 1, 40).Zeros(60).Take()));
    EXPECT_EQ(Fleet(40), nullptr);
  }
  // Event-only records are taken (and leave nothing behind).
  EXPECT_TRUE(Send(To(fmFleetBegRMining, 1, 40).Take()));
  EXPECT_TRUE(Send(To(scMarkDelete, 1, 40).Take()));
  EXPECT_EQ(Fleet(40), nullptr);
  EXPECT_EQ(ObjectsInWorld(), 1u);
}

TEST_F(FleetMessages, RefreshBranches) {
  ASSERT_TRUE(Send(ThreeWayPoints(FLG_Complete)));
  TFleet* fleet = Fleet();

  // Travelling on: waypoint 1 gets the record's target and warp, waypoint 0's
  // no-task is reset in place.
  auto* noTask = fleet->WayPoints[0].Task;
  noTask->Duration = 3;
  noTask->TimeSpan = 70;
  Message travel = To(scRefreshSelf);
  travel.Position(1200, 1100).U16(4500).U8(7).I32(40).I32(0).I32(0).I32(0).I32(9).U16(1).U8(0).U8(1).F32(2.5f);
  travel.U8(FLG_Complete).Key(otDeepSpace, 0, 99, 0).Position(8000, 8000);
  ASSERT_TRUE(Send(travel.Take()));
  EXPECT_EQ(fleet->Position, (TPoint{1200, 1100}));
  EXPECT_EQ(fleet->Warp, 7);
  EXPECT_EQ(fleet->Fuel, 40);
  EXPECT_EQ(fleet->Groups[0].Damage, (std::vector<float>{2.5f}));
  EXPECT_EQ(fleet->WayPoints[1].Warp, 7);
  ASSERT_TRUE(fleet->WayPoints[1].TargetIsPoint());
  EXPECT_EQ(fleet->WayPoints[1].Target->Position, (TPoint{8000, 8000}));
  EXPECT_EQ(fleet->WayPoints[0].Task, noTask);
  EXPECT_EQ(noTask->Duration, 8);
  EXPECT_EQ(noTask->TimeSpan, -1);

  // At work: the task of the record's type replaces waypoint 0's; a point key
  // puts a point at the record's position.
  fleet->WayPoints[0].SetTarget(planet);
  Message work = To(scRefreshSelf);
  work.Position(1300, 1300).U16(0).U8(18).I32(40).I32(0).I32(0).I32(0).I32(9).U16(0);
  work.U8(FLG_RunTask).Key(otDeepSpace, 0, 0, 0).U8(wtPatrol).U8(5).I32(600).U8(0x21);
  ASSERT_TRUE(Send(work.Take()));
  ASSERT_TRUE(fleet->WayPoints[0].TargetIsPoint());
  EXPECT_EQ(fleet->WayPoints[0].Target->Position, (TPoint{1300, 1300}));
  auto* patrol = dynamic_cast<TPatrolTask*>(fleet->WayPoints[0].Task);
  ASSERT_NE(patrol, nullptr);
  EXPECT_EQ(patrol->PatrolMode, 0x21);
  EXPECT_EQ(patrol->TimeSpan, 600);
  EXPECT_EQ(fleet->WayPointFlags, FLG_RunTask);
}

TEST_F(FleetMessages, ARefreshThatDoesNotFitTheFleetChangesNothing) {
  ASSERT_TRUE(Send(ThreeWayPoints(FLG_Complete)));
  TFleet* fleet = Fleet();
  auto refresh = [](uint16_t changed, const std::vector<uint8_t>& entries, uint8_t flags,
                    const std::vector<uint8_t>& tail) {
    Message m = To(scRefreshSelf);
    m.Position(1500, 1500).U16(0).U8(9).I32(1).I32(0).I32(0).I32(0).I32(0).U16(changed).Bytes(entries).U8(flags);
    return m.Bytes(tail).Take();
  };
  const std::vector<uint8_t> cases[] = {
      refresh(1, Message().U8(1).U8(1).F32(9.0f).Take(), 0, {}),              // group 1 of 1
      refresh(2, Message().U8(0).U8(1).F32(9.0f).U8(0).U8(0).Take(), 0, {}),  // more than the groups
      refresh(1, Message().U8(0).U8(200).F32(9.0f).Take(), 0, {}),            // damage past the end
      refresh(1, Message().U8(0).U8(1).F32(9.0f).Take(), FLG_RunTask,
              Message().Key(otDeepSpace, 0, 0, 0).U8(99).Take()),  // unknown task
  };
  for (const auto& bytes : cases) {
    EXPECT_FALSE(Send(bytes));
    EXPECT_EQ(fleet->Position, (TPoint{1000, 1000}));
    EXPECT_TRUE(fleet->Groups[0].Damage.empty());
    EXPECT_EQ(fleet->Fuel, 50);
  }
  // Waypoint 0 needed when there is none.
  ASSERT_TRUE(Send(To(fmWPsFullInfo).U8(0).U8(0).Take()));
  EXPECT_FALSE(Send(refresh(0, {}, FLG_RunTask, Message().Key(otDeepSpace, 0, 0, 0).U8(0).U8(8).I32(-1).Take())));
  EXPECT_FALSE(Send(refresh(0, {}, FLG_Complete, Message().Key(otDeepSpace, 0, 0, 0).Position(1, 1).Take())));
  EXPECT_EQ(fleet->Fuel, 50);
  // A full record whose flags need waypoint 0 fails as well.
  Message full = To(scFullInfo);
  FullHead(full, 4000, 4000).U8(FLG_RunTask).U8(0);
  EXPECT_FALSE(Send(full.Take()));
  EXPECT_EQ(fleet->Position, (TPoint{1000, 1000}));
}

TEST_F(FleetMessages, ColonistsLostFromACargoOfAnyValue) {
  // The cargo is an i32 of the wire and the loss a u32: a negative cargo
  // loses nobody, and nothing overflows on the way.
  const struct {
    int32_t colonists;
    uint32_t lost;
    int32_t left;
  } losses[] = {{INT32_MIN, 1, 0},         {-5, 3, 0},
                {10, 0xFFFFFFFF, 0},       {10, 0x80000000, 0},
                {INT32_MAX, 0, INT32_MAX}, {INT32_MAX, 1, INT32_MAX - 1}};
  for (const auto& c : losses) {
    ASSERT_TRUE(Send(ThreeWayPoints(FLG_Complete, c.colonists)));
    TFleet* fleet = Fleet();
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->CargoAmounts[3], c.colonists);
    ASSERT_TRUE(Send(To(fmFleetEngineKill).U32(c.lost).Take()));
    EXPECT_EQ(fleet->CargoAmounts[3], c.left) << c.colonists << " " << c.lost;
  }
}

TEST_F(FleetMessages, WayPointAndStateSubCodes) {
  ASSERT_TRUE(Send(ThreeWayPoints(FLG_Complete)));
  TFleet* fleet = Fleet();

  // 28: a new route.
  Message route = To(fmWPsFullInfo);
  route.U8(FLG_Complete).U8(2).WireWayPoint(1, 18, kFleetWord, 12, 1000, 1000, wtNoTask).U8(8).I32(-1);
  route.WireWayPoint(2, 3, KeyWord(otFleet, 4, 0), 999, 6000, 6000, wtColonize);
  ASSERT_TRUE(Send(route.Take()));
  ASSERT_EQ(fleet->WayPointCount(), 2);
  EXPECT_EQ(fleet->Warp, 3);
  // A key the database does not hold becomes a point at the record's position.
  ASSERT_TRUE(fleet->WayPoints[1].TargetIsPoint());
  EXPECT_EQ(fleet->WayPoints[1].Target->Position, (TPoint{6000, 6000}));
  EXPECT_FALSE(Send(To(fmWPsFullInfo).U8(0).U8(1).WireWayPoint(1, 1, kFleetWord, 12, 0, 0, 77).Take()));
  EXPECT_EQ(fleet->WayPointCount(), 2);

  // 29: the next target moves to the planet.
  ASSERT_TRUE(Send(To(fmWPLostTarget).U8(1).Key(otPlanet, 0, 33, 7).Position(3000, 3000).Take()));
  EXPECT_EQ(fleet->WayPoints[1].Target, planet);
  // 33: colonists lost, never below 0.
  ASSERT_TRUE(Send(To(fmFleetEngineKill).U32(3).Take()));
  EXPECT_EQ(fleet->CargoAmounts[3], 1);
  ASSERT_TRUE(Send(To(fmFleetEngineKill).U32(30).Take()));
  EXPECT_EQ(fleet->CargoAmounts[3], 0);
  // 34: out of fuel, the optimal warp whatever the record says.
  ASSERT_TRUE(Send(To(fmFleetFuelEnd).U8(9).Take()));
  EXPECT_EQ(fleet->Warp, 5);
  EXPECT_EQ(fleet->WayPoints[1].Warp, 5);
  // 35: the engine broke.
  ASSERT_TRUE(Send(To(fmBreakageEngine).Take()));
  EXPECT_EQ(fleet->Warp, 18);
  EXPECT_EQ(fleet->WayPoints[1].Warp, 18);
  // 38: a stargate failed.
  ASSERT_TRUE(Send(To(fmFailureStargate).U8(2).Take()));
  EXPECT_EQ(fleet->Warp, 2);
  EXPECT_EQ(fleet->WayPoints[1].Warp, 2);
  // 40: battle plans, and none again.
  Message plans = To(fmFleetBattlePlans).U8(1).U8(0);
  TBattlePlan plan;
  plan.SplitAt = 4;
  TByteWriter body;
  plan.Pack(body);
  ASSERT_TRUE(Send(plans.Bytes(body.Vector()).Take()));
  ASSERT_EQ(fleet->BattlePlanCount(), 1);
  EXPECT_EQ(fleet->BattlePlans[0].Design, 0);
  EXPECT_EQ(fleet->BattlePlans[0].SplitAt, 4);
  EXPECT_FALSE(Send(To(fmFleetBattlePlans).U8(2).U8(0).Bytes(body.Vector()).Take()));
  EXPECT_EQ(fleet->BattlePlanCount(), 1);
  ASSERT_TRUE(Send(To(fmFleetBattlePlans).U8(0).Take()));
  EXPECT_EQ(fleet->BattlePlanCount(), 0);
  // 30: nothing to read.
  EXPECT_TRUE(Send(To(fmWPTasksComplete).Take()));
  // 4: gone from the world.
  EXPECT_TRUE(Send(To(scMarkDelete).Take()));
  EXPECT_EQ(Fleet(), nullptr);
  EXPECT_TRUE(fleet->IsRemoved());
}

TEST_F(FleetMessages, ReducedRecordMakesAndMovesHullDesigns) {
  // Player 4 has a ship design of another hull in slot 5, used by its fleet 30.
  AddDesign(4, 5, {.name = "Old", .hull = 2, .number = 1});
  TFleet* other = PutFleet(4, 30, 7000, 7000, {{5, 2}});
  auto reference = [](uint8_t slot, uint8_t hull, uint8_t number) {
    return static_cast<uint16_t>(slot | hull << 7 | number << 13);
  };
  Message m = To(scRefreshOther, 4, 31);
  m.Position(2000, 2000).U8(0).U16(100).U8(4).U32(250).U8(2);
  m.U16(reference(5, 1, 3)).U8(4).U16(reference(9, 0, 2)).U8(1);
  ModelTest::SmallGame::Sent().clear();
  ASSERT_TRUE(Send(m.Take()));
  // Every notice of the change names player 4, whose designs changed, so that
  // a window showing that player follows.
  int designNotices = 0;
  for (const ModelTest::Notification& n : ModelTest::SmallGame::Sent()) {
    if (n.kind != nkDesigns) continue;
    ++designNotices;
    EXPECT_EQ(n.value, 4) << int(n.subKind);
  }
  EXPECT_GE(designNotices, 3);  // the move and the two new hull designs
  TFleet* fleet = Fleet(31, 4);
  ASSERT_NE(fleet, nullptr);
  const TPlayerDesigns& designs = PlayerState().Players->Player(4)->Designs;
  ASSERT_NE(designs.Design(5), nullptr);
  EXPECT_EQ(designs.Design(5)->HullIndex(), 1);
  EXPECT_EQ(designs.Design(5)->RaceType, 3);
  ASSERT_NE(designs.Design(9), nullptr);
  EXPECT_EQ(designs.Design(9)->HullIndex(), 0);
  // The old design moved to a free slot and the other fleet follows it.
  const uint8_t moved = other->Groups[0].Design;
  EXPECT_NE(moved, 5);
  ASSERT_NE(designs.Design(moved), nullptr);
  EXPECT_STREQ(designs.Design(moved)->Name.c_str(), "Old");
  EXPECT_EQ(fleet->CargoAmounts[3], 250);
  EXPECT_EQ(fleet->GetMass(), 250);
  EXPECT_EQ(fleet->Warp, 4);
  const std::string name = fleet->FleetName.c_str();
  EXPECT_EQ(name.substr(0, 8), "Enemy - ");
}

TEST_F(FleetMessages, AnUnknownOwnerIsRefused) {
  Message m = To(scRefreshOther, 3, 5);
  m.Position(2000, 2000).U8(0).U16(0).U8(4).U32(1).U8(0);
  EXPECT_FALSE(Send(m.Take()));
  EXPECT_EQ(Fleet(5, 3), nullptr);
}

TEST_F(FleetMessages, MergeAndSplitCommands) {
  TFleet* a = PutFleet(1, 12, 1000, 1000, {{0, 5}});
  TFleet* b = PutFleet(1, 13, 1000, 1000, {{0, 1}});
  TFleet* c = PutFleet(1, 14, 2500, 1000, {{0, 1}});
  TestSupport::CommandCapture capture;
  TFleet* list[] = {b, c};
  ASSERT_TRUE(a->SendMergeFleets(list, 2));
  const std::vector<uint8_t> merge =
      Message().U8(4).Key(otFleet, 1, 11, 12).U8(0x0E).U16(2).Key(otFleet, 1, 11, 13).Key(otFleet, 1, 12, 14).Take();
  ASSERT_EQ(capture.blocks.size(), 1u);
  EXPECT_EQ(capture.blocks[0], merge);
  EXPECT_EQ(merge.size(), 28u);
  const TSplitEntry entry{0, 3};
  ASSERT_TRUE(a->SendSplitFleet(1, &entry));
  EXPECT_EQ(capture.blocks[1], Message().U8(4).Key(otFleet, 1, 11, 12).U8(0x11).U8(1).U8(0).U8(3).Take());
  EXPECT_EQ(capture.blocks[1].size(), 13u);
  // Nothing to send, or not allowed to.
  EXPECT_FALSE(a->SendMergeFleets(list, 0));
  EXPECT_FALSE(a->SendSplitFleet(0, &entry));
  capture.Allow(false);
  EXPECT_FALSE(a->SendMergeFleets(list, 2));
  EXPECT_FALSE(a->SendSplitFleet(1, &entry));
  EXPECT_EQ(capture.blocks.size(), 2u);
}

// An own fleet with three waypoints of several tasks: its full record, a
// partial refresh, the database and a merge order all agree.
TEST_F(FleetMessages, AFleetSurvivesRefreshDatabaseAndMerge) {
  ASSERT_TRUE(Send(ThreeWayPoints(FLG_Complete)));
  Message travel = To(scRefreshSelf);
  travel.Position(1200, 1100)
      .U16(4500)
      .U8(5)
      .I32(40)
      .I32(1)
      .I32(2)
      .I32(3)
      .I32(4)
      .U16(1)
      .U8(0)
      .U8(2)
      .F32(1.5f)
      .F32(3.0f);
  travel.U8(FLG_Complete).Key(otPlanet, 0, 33, 7).Position(3000, 3000);
  ASSERT_TRUE(Send(travel.Take()));
  TFleet* fleet = Fleet();
  fleet->Memo = "watch";

  TByteWriter saved;
  ASSERT_TRUE(db->Save(saved));
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in(saved.Vector());
  ASSERT_TRUE(db->Load(in));
  TFleet* loaded = Fleet();
  ASSERT_NE(loaded, nullptr);
  TByteWriter again;
  ASSERT_TRUE(db->Save(again));
  EXPECT_EQ(again.Vector(), saved.Vector());
  EXPECT_STREQ(loaded->FleetName.c_str(), "Scout [3] #12");
  EXPECT_STREQ(loaded->Memo.c_str(), "watch");
  EXPECT_EQ(loaded->Groups[0].Damage, (std::vector<float>{1.5f, 3.0f}));
  ASSERT_EQ(loaded->WayPointCount(), 3);
  EXPECT_EQ(loaded->WayPoints[1].Target, db->FindObject(TObjectKey::Make(otPlanet, 0, 33, 7)));
  EXPECT_EQ(loaded->WayPoints[0].Task->Type(), wtNoTask);
  EXPECT_EQ(loaded->WayPoints[1].Task->Type(), wtPatrol);
  auto* intercept = dynamic_cast<TInterceptTask*>(loaded->WayPoints[2].Task);
  ASSERT_NE(intercept, nullptr);
  EXPECT_EQ(intercept->Target, loaded->WayPoints[1].Target);

  // The loaded fleet orders a merge under its own key.
  TFleet* other = PutFleet(1, 13, 1200, 1100, {{1, 1}});
  TestSupport::CommandCapture capture;
  TFleet* list[] = {other};
  ASSERT_TRUE(loaded->SendMergeFleets(list, 1));
  EXPECT_EQ(capture.blocks.at(0), Message().U8(4).Key(otFleet, 1, 11, 12).U8(14).U16(1).Key(otFleet, 1, 11, 13).Take());
}

}  // namespace
}  // namespace FleetTest
