/*
 * Checks the three byte records of a waypoint task: the command packed for the server, the record
 * unpacked from the server, and the one saved to and loaded from disk. A table runs the kinds 0 to
 * 14 through all three and compares sizes; the tests after it look at field order, short records,
 * units, equality and cloning. The intercept task gets a fleet world of its own, because its key
 * has to be resolved to a fleet: at once when unpacked, but in a second step after loading.
 */
#include "client/model/world/fleets/waypointtask.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/model/world/fleets/fleetfixture.h"
#include "support/freshgame.h"
#include "support/messages.h"

namespace FleetTest {
namespace {

using Task = std::unique_ptr<TWayPointTask>;

std::vector<uint8_t> Packed(const TWayPointTask& task) {
  TByteWriter out;
  task.Pack(out);
  return out.Take();
}

std::vector<uint8_t> Saved(const TWayPointTask& task) {
  TByteWriter out;
  task.Save(out);
  return out.Take();
}

// Per kind: initial Duration, and the sizes of its command, server and disk records.
struct KindCase {
  uint8_t type;
  uint8_t duration;
  // pack counts the leading type byte, the other two have none. For transport, 1 type + 1 Duration
  // + 5 orders of 3 bytes make 17 packed, and 1 Duration + 4 TimeSpan + 15 make 20 from the
  // server.
  size_t pack, unpack, disk;
};

TEST(WayPointTask, EveryKindHasItsInitialValuesAndRecordSizes) {
  const KindCase cases[] = {
      {0, 8, 2, 5, 5},    {1, 8, 17, 20, 20}, {2, 8, 1, 0, 5},  {3, 9, 2, 13, 13}, {4, 8, 3, 6, 6},
      {5, 8, 18, 17, 24}, {6, 9, 2, 5, 13},   {7, 8, 2, 1, 6},  {8, 8, 1, 0, 5},   {9, 8, 1, 0, 5},
      {10, 8, 1, 0, 5},   {11, 8, 1, 0, 5},   {12, 8, 1, 0, 5}, {13, 8, 2, 5, 5},  {14, 9, 2, 9, 9},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type));
    Task task(CreateWayPointTask(c.type));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->Type(), c.type);
    EXPECT_EQ(task->Duration, c.duration);
    EXPECT_EQ(task->TimeSpan, -1);
    const std::vector<uint8_t> pack = Packed(*task);
    ASSERT_EQ(pack.size(), c.pack);
    EXPECT_EQ(pack[0], c.type);
    EXPECT_EQ(Saved(*task).size(), c.disk);

    // A server record of exactly its size is read whole; one byte short is refused.
    std::vector<uint8_t> body(c.unpack, 0);
    // Zeros are enough to check the size. Where the record holds a Duration, it becomes 0 here, so
    // the disk round trip below works on more than initial values.
    TByteReader whole(body);
    EXPECT_TRUE(task->Unpack(whole));
    EXPECT_TRUE(whole.AtEnd());
    // Kinds with an empty server record have no shorter one, and size() - 1 would wrap to a huge
    // length.
    if (c.unpack > 0) {
      TByteReader shortRecord(body.data(), body.size() - 1);
      EXPECT_FALSE(task->Unpack(shortRecord));
    }
    // The disk record reads back into a fresh task.
    const std::vector<uint8_t> disk = Saved(*task);
    // The disk record does not start with the type, so the right kind must be created before Load
    // is called.
    Task again(CreateWayPointTask(c.type));
    TByteReader in(disk);
    EXPECT_TRUE(again->Load(in));
    EXPECT_TRUE(in.AtEnd());
    // Comparing the saved bytes covers the stored fields of each kind without a cast to its class.
    EXPECT_EQ(Saved(*again), disk);
  }
  // 14 is the last kind, so 15 is the first type refused; 255 is the largest a byte can hold.
  EXPECT_EQ(CreateWayPointTask(15), nullptr);
  EXPECT_EQ(CreateWayPointTask(255), nullptr);
}

TEST(WayPointTask, NewPatrolAndInterceptPackTheirBytes) {
  // Type 4, Duration 8, then the patrol mode, which starts at 1.
  EXPECT_EQ(Packed(TPatrolTask()), (std::vector<uint8_t>{0x04, 0x08, 0x01}));
  // An intercept command has no Duration: after the type come the key, the position and the number
  // of corrections, 3 in a new task.
  const std::vector<uint8_t> intercept = Message().U8(0x05).NoKey().Zeros(8).U8(0x03).Take();
  EXPECT_EQ(Packed(TInterceptTask()), intercept);
  TTransportTask transport;
  transport.Duration = 2;
  transport.Cargo[0] = {3, 500};
  transport.Cargo[4] = {9, 0xABCD};
  // Five orders, each an action byte and a 16-bit amount; Zeros(9) stands for the three empty ones
  // in between. 0xABCD has its top bit set and must come out unchanged.
  EXPECT_EQ(Packed(transport), Message().U8(1).U8(2).U8(3).U16(500).Zeros(9).U8(9).U16(0xABCD).Take());
}

TEST(WayPointTask, UnpackStoresOnlyAWholeRecord) {
  TTransportTask task;
  const std::vector<uint8_t> body = Message().U8(4).I32(77).U8(1).U16(10).Zeros(12).Take();
  // The cut falls in the last order, when Duration, TimeSpan and the first order could already
  // have been read. They must still hold their initial values, so nothing may be stored before the
  // whole record has been read.
  TByteReader shortRead(body.data(), body.size() - 1);
  EXPECT_FALSE(task.Unpack(shortRead));
  EXPECT_EQ(task.Duration, 8);
  EXPECT_EQ(task.TimeSpan, -1);
  EXPECT_EQ(task.Cargo[0].Action, 0);
  TByteReader in(body);
  EXPECT_TRUE(task.Unpack(in));
  EXPECT_EQ(task.Duration, 4);
  EXPECT_EQ(task.TimeSpan, 77);
  EXPECT_EQ(task.Cargo[0], (TCargoOrder{1, 10}));
}

TEST(WayPointTask, MiningRateIsStoredInMapUnits) {
  TestSupport::TFreshGame game;
  // Must be set before Unpack, which multiplies by it: 2.0 from the server times 1000 gives 2000.
  game.Server.ServerParams.UnitsPerYear = 1000;
  TRemoteMiningTask task;
  const std::vector<uint8_t> body = Message().U8(9).I32(-1).I32(42).F32(2.0f).Take();
  TByteReader in(body);
  ASSERT_TRUE(task.Unpack(in));
  EXPECT_FLOAT_EQ(task.MiningRate, 2000.0f);
  EXPECT_EQ(task.MiningValue, 42);
  // The disk keeps the stored rate as it is.
  TRemoteMiningTask loaded;
  const std::vector<uint8_t> disk = Saved(task);
  TByteReader back(disk);
  // A second conversion at this point would give 2000000.
  ASSERT_TRUE(loaded.Load(back));
  EXPECT_FLOAT_EQ(loaded.MiningRate, 2000.0f);
}

TEST(WayPointTask, EqualityComparesWhatThePlayerCanChange) {
  TTransportTask a, b;
  a.Cargo[2] = {5, 50};
  b.Cargo[2] = {5, 50};
  // TimeSpan arrives with the server record but is not part of the packed command, so a difference
  // in it is no edit.
  b.TimeSpan = 1234;
  EXPECT_TRUE(a.IsEqual(b));
  b.Cargo[2].Amount = 51;
  EXPECT_FALSE(a.IsEqual(b));
  b.Cargo[2].Amount = 50;
  // The amounts are equal again, so Duration alone makes the difference.
  b.Duration = 3;
  EXPECT_FALSE(a.IsEqual(b));

  TBombPlanet bombA, bombB;
  bombB.BombTime = 999;
  EXPECT_TRUE(bombA.IsEqual(bombB));
  TPatrolTask patrol;
  patrol.PatrolMode = 9;
  EXPECT_FALSE(patrol.IsEqual(TPatrolTask()));
  TSplitFleetTask split;
  split.SplitMode = 1;
  EXPECT_FALSE(split.IsEqual(TSplitFleetTask()));
  // Another type is never equal, even with the same Duration.
  EXPECT_FALSE(TNoTask().IsEqual(TRouteTask()));
}

TEST(WayPointTask, ColoniseRecordKeepsTheTaskTiming) {
  TColonizeTask task;
  task.Duration = 3;
  task.TimeSpan = 40;
  // This kind has an empty server record: reading nothing succeeds and must not reset the timing
  // to 8 and -1.
  TByteReader in(nullptr, 0);
  EXPECT_TRUE(task.Unpack(in));
  EXPECT_EQ(task.Duration, 3);
  EXPECT_EQ(task.TimeSpan, 40);
  Task clone(task.Clone());
  EXPECT_EQ(clone->Type(), wtColonize);
  EXPECT_EQ(clone->TimeSpan, 40);
}

// Keys are resolved against the objects of a world, which the plain tests above do not have.
class InterceptTask : public FleetWorld {};

TEST_F(InterceptTask, KeyOnTheWireTargetOnDisk) {
  TFleet* enemy = PutFleet(4, 77, 2500, 2500, {});
  TInterceptTask task;
  // Key, position, corrections. The position differs from the fleet's own (2500, 2500), which
  // shows that Point is taken from the record and not from the target.
  const std::vector<uint8_t> body = Message().Key(otFleet, 4, 0, 77).Position(2600, 2700).U8(5).Take();
  TByteReader in(body);
  ASSERT_TRUE(task.Unpack(in));
  EXPECT_EQ(task.Target, enemy);
  EXPECT_EQ(task.Point.Position, (TPoint{2600, 2700}));
  EXPECT_EQ(task.Corrections, 5);

  // A clone shares the target and compares equal.
  Task clone(task.Clone());
  EXPECT_TRUE(clone->IsEqual(task));
  // The clone holds the fleet's pointer without owning it, so its end must leave the fleet alive
  // for the steps below.
  clone.reset();
  EXPECT_EQ(task.Target, enemy);

  // Saved and loaded: the timing comes back initial, the target through the database.
  task.Duration = 2;
  task.TimeSpan = 50;
  const std::vector<uint8_t> disk = Saved(task);
  TInterceptTask loaded;
  TByteReader back(disk);
  ASSERT_TRUE(loaded.Load(back));
  EXPECT_EQ(loaded.Duration, 8);
  EXPECT_EQ(loaded.TimeSpan, -1);
  // Load leaves the pointer null; ResolveCRelations has to run before Target can be used.
  EXPECT_EQ(loaded.Target, nullptr);
  ASSERT_TRUE(db->ResolveCRelations());
  EXPECT_EQ(loaded.Target, enemy);
  EXPECT_EQ(loaded.Point.Position, (TPoint{2600, 2700}));

  // A target that left the world is saved without its key but still packed with it.
  enemy->Object.Flags |= ofRemoved;
  const std::vector<uint8_t> removed = Saved(task);
  // The disk record starts with the 8 bytes of the key.
  EXPECT_EQ(std::vector<uint8_t>(removed.begin(), removed.begin() + 8), Message().NoKey().Take());
  const std::vector<uint8_t> pack = Packed(task);
  // Offset 1 skips the type byte that a packed command starts with.
  EXPECT_EQ(std::vector<uint8_t>(pack.begin() + 1, pack.begin() + 9), Message().Key(otFleet, 4, 22, 77).Take());
  enemy->Object.Flags &= static_cast<uint8_t>(~ofRemoved);
}

}  // namespace
}  // namespace FleetTest
