/*
 * Checks that the difference between an edited route and its base becomes the exact bytes of a
 * route command. A test fills the fleet's own waypoints, copies them twice into TWayPoints, edits
 * one copy and then either builds the messages directly or sends them into a capture sink. The
 * expected bytes are put together by hand from the head, the encoding of a target and the
 * operation codes 20 to 26. Both copies must be taken before the edit, since they are the common
 * start of the comparison.
 */
#include "client/model/world/fleets/waypointcommand.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/model/world/base/worldmap.h"
#include "client/model/world/fleets/routefixture.h"
#include "support/commandcapture.h"

namespace FleetTest {
namespace {

using Bytes = std::vector<uint8_t>;

// The three waypoints have the ids 3, 5 and 6 at the indexes 0, 1 and 2. Edits use the index while
// operations carry the id, so a mix-up of the two shows in the bytes.
class RouteCommand : public RouteWorld {
 protected:
  void SetUp() override {
    RouteWorld::SetUp();
    fleet = PutFleet(1, 7, 1000, 1000, {{0, 1}});
    a = PutPlanet(1, 3, 3000, 1000);
    b = PutPlanet(0, 4, 5000, 1000);
    fleet->WayPointFlags = FLG_RunTask;
    Add(*fleet, 3, 18, a);
    Add(*fleet, 5, 5, b);
    Add(*fleet, 6, 5, Point(7000, 7000));
  }

  // The head of a route command for the fleet with n operations.
  Bytes Head(uint8_t n) const {
    TByteWriter w;
    w.U8(4);
    fleet->MakeKey().Write(w);
    // The key takes 8 bytes, so the operation count stands at offset 1 + 8 + 1 = 10, where
    // CountsNeverWrapPastAByte reads it.
    w.U8(18).U8(n);
    return w.Take();
  }
  static Bytes TargetBytes(const TObject* o) {
    TByteWriter w;
    // The key of a deep-space point is made from the sector of its position. With either kind of
    // key, key and position take 16 bytes together.
    if (o->Type() == otDeepSpace) TObjectKey::Make(1, 0, KeySectorIndex(o->Position.x, o->Position.y), 0).Write(w);
    else MakeObjectKey(o).Write(w);
    w.I32(o->Position.x).I32(o->Position.y);
    return w.Take();
  }
  // A braced list becomes a Bytes of those values: {22, 5} is two bytes, and {warp} is one byte,
  // not a vector of that length.
  static Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  // edited is not const because building can adjust it: the two intercept tests see a waypoint's
  // target or its task changed afterwards.
  std::vector<Bytes> Build(TWayPoints& edited, const TWayPoints& base) {
    return BuildWaypointChanges(edited, fleet->MakeKey(), base);
  }

  TFleet* fleet = nullptr;
  TTestPlanet* a = nullptr;
  TTestPlanet* b = nullptr;
};

TEST_F(RouteCommand, SameRouteSendsNothingButSucceeds) {
  TWayPoints base(*fleet), edited(*fleet);
  TestSupport::CommandCapture sink;
  EXPECT_TRUE(SendWaypointChanges(edited, *fleet, base));
  EXPECT_TRUE(sink.blocks.empty());
}

TEST_F(RouteCommand, RepeatAloneIsOneOperation) {
  TWayPoints base(*fleet), edited(*fleet);
  edited.Flags |= FLG_Repeat;
  TestSupport::CommandCapture sink;
  ASSERT_TRUE(SendWaypointChanges(edited, *fleet, base));
  ASSERT_EQ(sink.blocks.size(), 1u);
  // The repeat flag is an operation of its own, code 20 and the new value, outside the groups that
  // code 23 opens.
  EXPECT_EQ(sink.blocks[0], Cat({Head(1), {20, 1}}));
}

TEST_F(RouteCommand, RefusedWhileCommandsCannotBeSent) {
  TWayPoints base(*fleet), edited(*fleet);
  edited.Flags |= FLG_Repeat;
  TestSupport::CommandCapture sink(false);
  EXPECT_FALSE(SendWaypointChanges(edited, *fleet, base));
  EXPECT_TRUE(sink.blocks.empty());
  EXPECT_FALSE(SameWayPoints(base, edited));  // the edit is still there
}

TEST_F(RouteCommand, DeletesComeBeforeModificationsAndWarpBeforeTask) {
  TWayPoints base(*fleet), edited(*fleet);
  // Waypoint 6 (the last) changes warp and task; waypoint 5 goes.
  edited[2].SetWarp(7);
  edited[2].SetTask(new TColonizeTask());
  // Deleted after the edits above, because waypoint 6 now moves from index 2 to index 1.
  ASSERT_TRUE(edited.DeleteWayPoint(1));
  const auto messages = Build(edited, base);
  ASSERT_EQ(messages.size(), 1u);
  // Two operations: the delete {22, 5} and one group. 23 opens the group and 2 counts its entries:
  // 25 sets waypoint 6 to warp 7, and 26 gives it task type 2, which packs to that single byte.
  EXPECT_EQ(messages[0], Cat({Head(2), {22, 5}, {23, 2, 25, 6, 7, 26, 6, 2}}));
}

TEST_F(RouteCommand, ANewPointAtTheSamePositionIsNoNewTarget) {
  TWayPoints base(*fleet), edited(*fleet);
  // Another object with equal coordinates: points are compared by position, not by pointer.
  edited[2].SetTarget(Point(7000, 7000));
  EXPECT_TRUE(Build(edited, base).empty());
  TTestPlanet* c = PutPlanet(0, 8, 9000, 9000);
  edited[2].SetTarget(c);
  const auto messages = Build(edited, base);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], Cat({Head(1), {23, 1, 24, 6}, TargetBytes(c)}));
}

TEST_F(RouteCommand, RunsOfNewWaypointsAreAnchoredAndWrittenLastToFirst) {
  TWayPoints base(*fleet), edited(*fleet);
  // Route 3, N1, N2, 5, 6, N3.
  ASSERT_EQ(edited.InsertWayPoint(0, *fleet, Point(100, 100), false), 1);
  ASSERT_EQ(edited.InsertWayPoint(1, *fleet, Point(200, 200), false), 2);
  // Index 4 is waypoint 6 by now, since the two inserts before moved it up from 2.
  ASSERT_EQ(edited.InsertWayPoint(4, *fleet, Point(300, 300), false), 5);
  const uint8_t warp = edited[1].Warp;
  const auto messages = Build(edited, base);
  ASSERT_EQ(messages.size(), 1u);
  auto insert = [&](uint8_t anchor, const TObject* target) {
    // The final 0, 8 is a packed TNoTask: its type and its initial Duration.
    return Cat({{21, anchor}, TargetBytes(target), {warp}, {0, 8}});
  };
  // New waypoints have no server id yet, so each names the last known waypoint before it as its
  // anchor. N2 goes out before N1 because both are placed right behind 3: first 3, N2, then 3, N1,
  // N2.
  EXPECT_EQ(messages[0],
            Cat({Head(3), insert(3, edited[2].Target), insert(3, edited[1].Target), insert(6, edited[5].Target)}));
}

TEST_F(RouteCommand, NewInterceptWaypointGoesToItsFleet) {
  TWayPoints base(*fleet), edited(*fleet);
  TFleet* prey = PutFleet(4, 30, 8000, 2000, {{0, 1}});
  ASSERT_EQ(edited.InsertWayPoint(2, *fleet, Point(8000, 1990), false), 3);
  auto* intercept = new TInterceptTask();
  intercept->Target = prey;
  edited[3].SetTask(intercept);
  const auto messages = Build(edited, base);
  ASSERT_EQ(messages.size(), 1u);
  // Building has moved the waypoint from the point at (8000, 1990) to the fleet its task pursues,
  // so the message carries the key and position of the fleet.
  EXPECT_EQ(edited[3].Target, prey);
  TByteWriter task;
  intercept->Pack(task);
  EXPECT_EQ(messages[0], Cat({Head(1), {21, 6}, TargetBytes(prey), {edited[3].Warp}, task.Take()}));
}

TEST_F(RouteCommand, AnInterceptTaskFollowsItsWaypointsNewTarget) {
  auto* intercept = new TInterceptTask();
  // Set before the copies are made, so that base and edited both start with an intercept task
  // without a target.
  fleet->WayPoints[2].SetTask(intercept);
  TWayPoints base(*fleet), edited(*fleet);
  TFleet* prey = PutFleet(4, 31, 8000, 2000, {{0, 1}});
  edited[2].SetTarget(prey);
  const auto messages = Build(edited, base);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(static_cast<TInterceptTask*>(edited[2].Task)->Target, prey);
  // The task now differs from the base's too: target, then task.
  TByteWriter task;
  edited[2].Task->Pack(task);
  EXPECT_EQ(messages[0], Cat({Head(1), {23, 2, 24, 6}, TargetBytes(prey), {26, 6}, task.Take()}));
}

TEST_F(RouteCommand, CountsNeverWrapPastAByte) {
  // 99 waypoints known to the server, each with a new target, warp and task:
  // 297 modifications, more than one group can count.
  fleet->WayPoints.clear();
  Add(*fleet, 0, 18, a);
  for (uint8_t id = 1; id < 100; ++id) Add(*fleet, id, 5, Point(10 * id, 10));
  TWayPoints base(*fleet), edited(*fleet);
  for (int i = 1; i < 100; ++i) {
    edited[i].SetTarget(Point(10 * i, 20));
    edited[i].SetWarp(6);
    edited[i].SetTask(new TColonizeTask());
  }
  const auto messages = Build(edited, base);
  ASSERT_EQ(messages.size(), 1u);
  const Bytes& m = messages[0];
  ASSERT_GT(m.size(), 11u);
  EXPECT_EQ(m[10], 2);  // two groups
  EXPECT_EQ(m[11], 23);
  EXPECT_EQ(m[12], 255);
  // Walk the first group to find the second: 24 is 18 bytes, 25 three, 26 three (colonise).
  size_t at = 13;
  // The step depends on the code at each entry, so the walk holds for whatever order the entries
  // have inside the group.
  for (int k = 0; k < 255; ++k) at += m[at] == 24 ? 18 : 3;
  ASSERT_LT(at + 1, m.size());
  EXPECT_EQ(m[at], 23);
  // 99 waypoints with 3 changes make 297 entries: 255 fill the first group, the most its count
  // byte can hold, and 42 are left for the second.
  EXPECT_EQ(m[at + 1], 297 - 255);
}

TEST_F(RouteCommand, ASentRouteOfOneWaypointInFlightRestsThere) {
  fleet->WayPointFlags = FLG_Complete;
  TWayPoints base(*fleet), edited(*fleet);
  ASSERT_TRUE(edited.DeleteWayPoint(2));
  ASSERT_TRUE(edited.DeleteWayPoint(1));
  TestSupport::CommandCapture sink;
  ASSERT_TRUE(SendWaypointChanges(edited, *fleet, base));
  ASSERT_EQ(sink.blocks.size(), 1u);
  // The deletes follow the order of the base route, 5 before 6, although 6 was deleted first.
  EXPECT_EQ(sink.blocks[0], Cat({Head(2), {22, 5, 22, 6}}));
  EXPECT_EQ(edited.Flags & (FLG_Complete | FLG_RunTask), FLG_RunTask);
}

}  // namespace
}  // namespace FleetTest
