/*
 * Checks a planet's production queue from both ends: how server messages change the installations,
 * minerals and queue, and how edits made by the player become commands. The message tests queue
 * items, deliver bytes and look at the building record, the planet, the filed events and the
 * notifications. The command tests compare a snapshot, an edited copy and the planet's current
 * queue, and check the exact operations sent. A small model of the server's queue closes the
 * circle by applying such a command and sending the result back as a full queue message.
 */
#include <cmath>
#include <cstring>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "productionfixture.h"

namespace ModelTest {
namespace {

using namespace Game;
using TestSupport::Message;

// The item codes from head to tail, so that two queues can be compared by order and length at
// once.
std::vector<uint16_t> Codes(const TProductionQueue& queue) {
  std::vector<uint16_t> codes;
  for (const TProductionQueueItem* p = queue.Head(); p != nullptr; p = p->Next) codes.push_back(p->Code);
  return codes;
}

TEST_F(Production, BuildingRecordWithAndWithoutRouteTarget) {
  TPlanetBuilding& b = building();
  // The values mix signs and byte patterns on purpose of the layout check: 300 is stored as 2C 01
  // and -2 as FE FF, low byte first.
  b.Mines = 300;
  b.Factories = -2;
  b.DefenceCount = 12;
  b.ScannerIndex = 1;
  b.PercentAvg = -5;
  b.PercentLast = 7;
  b.LossAvg = 1000;
  b.LossLast = -1;
  b.UpdatedAt = 0xA0B0C0D0;
  Queued(b, 4, TechCode(18, qMines), 3);
  TByteWriter out;
  b.Save(out);
  const std::vector<uint8_t> bytes = out.Take();
  // 25 fixed bytes, one byte for the item count, then the one queued item.
  ASSERT_EQ(bytes.size(), 25u + 1 + ProductionItemSize);
  const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 26);
  const std::vector<uint8_t> expected = {0x2C, 0x01, 0xFE, 0xFF, 12,   1,    255,  0xFB, 7, 0xE8, 0x03, 0xFF, 0xFF,
                                         0xD0, 0xC0, 0xB0, 0xA0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0,    0,    0,    1};
  EXPECT_EQ(head, expected);

  // A stored target waits for the world to resolve it; none stays null.
  std::vector<std::pair<TPlanetKey, TProductionPlanet**>> kept;
  // Stands in for the world: it notes each key together with the address of the pointer that is to
  // be filled in later.
  const TKeepPlanetRelation keep = [&kept](const TPlanetKey& key, TProductionPlanet** target) {
    kept.push_back({key, target});
  };
  TPlanetBuilding back;
  TByteReader in(bytes);
  ASSERT_TRUE(back.Load(in, keep));
  // With no route stored, nothing is handed over for resolving.
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(back.RouteTarget, nullptr);
  TByteWriter again;
  back.Save(again);
  EXPECT_EQ(again.Vector(), bytes);

  FakePlanet other(900);
  b.RouteTarget = &other;
  TByteWriter routed;
  b.Save(routed);
  // The target's key lies at offsets 17 to 24: its first word, then the planet id. Without a
  // target the same bytes hold FFFFFFFF and 0, as in the expected head above.
  EXPECT_EQ(GetLE32(routed.Data() + 17), other.PlanetKey().Word);
  EXPECT_EQ(GetLE32(routed.Data() + 21), 900u);
  TPlanetBuilding loaded;
  TByteReader in2(routed.Span());
  ASSERT_TRUE(loaded.Load(in2, keep));
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].first.IdName, 900u);
  // The address points into the loaded record itself, so that record has to stay where it is until
  // the target has been resolved.
  EXPECT_EQ(kept[0].second, &loaded.RouteTarget);
}

TEST_F(Production, SmoothedPairs) {
  TPlanetBuilding& b = building();
  const int8_t values[] = {9, 3, -6};
  // The first value is taken as it is. After that the numbers fit a third each of the old average,
  // the previous value and the new one: (9 + 9 + 3) / 3 = 7, then (7 + 3 - 6) / 3 = 1 with the
  // fraction dropped.
  const int8_t avg[] = {9, 7, 1};
  for (int i = 0; i < 3; ++i) {
    b.AddPercent(values[i]);
    b.AddLoss(values[i]);
    EXPECT_EQ(b.PercentAvg, avg[i]);
    EXPECT_EQ(b.PercentLast, values[i]);
    EXPECT_EQ(b.LossAvg, avg[i]);
    EXPECT_EQ(b.LossLast, values[i]);
  }
}

TEST_F(Production, QueueEmptyFullInfoAndFailure) {
  // Both flags are set so the test can tell them apart: a full queue message clears the first and
  // keeps the second.
  planet.Flags = pfChangesSent | pfOnlyRemainder;
  planet.Selected = true;
  game.Server.ServerParams.ModelTime = 4321;
  Queued(building(), 1, TechCode(18, qMines), 3);

  const float paid[4] = {1, 2, 3, 4};
  ASSERT_TRUE(
      Deliver(pqFullInfo,
              Message().U8(2).QueueItem(7, TechCode(15, 0), 1, 1, paid).QueueItem(8, MakeItemCode(true, 0, 3), 4, 5)));
  // The message replaces the queue and does not add to it: the item queued before is gone.
  EXPECT_EQ(building().Count(), 2);
  EXPECT_EQ(building().Head()->Id, 7);
  EXPECT_EQ(building().Head()->Invested(2), 3.0f);
  EXPECT_EQ(building().Item(1)->Total, 5);
  EXPECT_EQ(planet.Flags, pfOnlyRemainder);
  // The record takes the model time of the message as its own time stamp.
  EXPECT_EQ(building().UpdatedAt, 4321u);
  ASSERT_FALSE(SmallGame::Sent().empty());
  EXPECT_EQ(SmallGame::Sent().back(), (Notification{0, 8, 77}));
  EXPECT_EQ(std::string(Server().MessageTrace.c_str()), "PQFullInfo ");

  // An item index out of range, a short message and more items than a queue
  // holds each fail whole and change nothing.
  const std::vector<TestSupport::Message> bad = [] {
    std::vector<TestSupport::Message> v(3);
    // A good item comes before the bad one, so a reader that stores items as it goes would leave a
    // changed queue behind.
    v[0].U8(2).QueueItem(1, TechCode(15, 0), 1, 1).QueueItem(2, TechCode(15, 9), 1, 1);
    v[1].U8(2).QueueItem(1, TechCode(15, 0), 1, 1).U8(2);
    v[2].U8(251);
    for (int i = 0; i < 251; ++i) v[2].QueueItem(static_cast<uint8_t>(i), TechCode(15, 0), 1, 1);
    return v;
  }();
  for (const TestSupport::Message& m : bad) {
    EXPECT_FALSE(Deliver(pqFullInfo, m));
    EXPECT_EQ(building().Count(), 2);
    EXPECT_EQ(building().Head()->Id, 7);
  }

  planet.Flags = pfChangesSent;
  ASSERT_TRUE(Deliver(pqFailureMP, Message().U8(7)));
  EXPECT_EQ(building().Count(), 1);
  // An id that is not in the queue removes nothing, yet its event is still filed, which makes two
  // events in all.
  ASSERT_TRUE(Deliver(pqFailureMP, Message().U8(99)));
  EXPECT_EQ(building().Count(), 1);
  ASSERT_EQ(game.events.size(), 2u);
  EXPECT_EQ(game.events[0].Template, 36);
  EXPECT_EQ(game.events[0].ObjectFlag, 1);
  EXPECT_EQ(GetLE32(game.events[0].Key + 4), 77u);
  EXPECT_EQ(game.events[0].X, 1500);

  ASSERT_TRUE(Deliver(pqEmpty, Message()));
  EXPECT_EQ(building().Count(), 0);
  // The queue-empty message also clears the sent-changes flag that was set above.
  EXPECT_EQ(planet.Flags, 0);
  EXPECT_EQ(game.events.back().Template, 35);
  EXPECT_EQ(SmallGame::Sent().back(), (Notification{0, 7, 77}));

  // A full queue message with no items is valid and differs from a failed one.
  ASSERT_TRUE(Deliver(pqFullInfo, Message().U8(0)));
  EXPECT_EQ(building().Count(), 0);
  EXPECT_FALSE(Deliver(21, Message()));
}

TEST_F(Production, RefreshCountsInstallationsAndMovesTheItemToTheTop) {
  TPlanetBuilding& b = building();
  // This item holds the head place, so the moves to the top below can be seen.
  Queued(b, 1, TechCode(18, qUnits), 5);
  Queued(b, 2, TechCode(16, 1), 10);
  Queued(b, 3, TechCode(18, qMines), 10);
  b.DefenceIndex = 0;
  b.DefenceCount = 40;
  b.Mines = 5;
  const float paid[4] = {0, 0, 0, 2.5f};
  TestSupport::Message m;
  // Item 2 falls from 10 units to 7, so three defences were built. They are of type 1 while type 0
  // is installed, so the count becomes 3 and not 43.
  m.U8(2).I16(7);
  for (float p : paid) m.F32(p);
  ASSERT_TRUE(Deliver(pqRefresh, m));
  // Another defence type replaces the installed one.
  EXPECT_EQ(b.DefenceIndex, 1);
  EXPECT_EQ(b.DefenceCount, 3);
  EXPECT_EQ(b.Head()->Id, 2);
  EXPECT_EQ(b.Head()->Remaining, 7);
  EXPECT_EQ(b.Head()->Invested(3), 2.5f);

  ASSERT_TRUE(Deliver(pqRefresh, Message().U8(3).I16(6).Zeros(16)));
  // From 10 to 6 means four new mines on top of the 5 there were.
  EXPECT_EQ(b.Mines, 9);
  EXPECT_EQ(b.Head()->Id, 3);
  ASSERT_TRUE(Deliver(pqRefresh, Message().U8(2).I16(5).Zeros(16)));
  // The same type again adds to the count: 7 - 5 = 2 more, on top of 3.
  EXPECT_EQ(b.DefenceCount, 5);

  // An unknown id is read and otherwise ignored; a short message fails.
  ASSERT_TRUE(Deliver(pqRefresh, Message().U8(42).I16(1).Zeros(16)));
  // One byte short of the four paid amounts. The mines still standing at 9 show that nothing was
  // taken from it.
  EXPECT_FALSE(Deliver(pqRefresh, Message().U8(3).I16(1).Zeros(15)));
  EXPECT_EQ(b.Mines, 9);
}

TEST_F(Production, ConstructedInstallationsAndEvents) {
  TPlanetBuilding& b = building();
  b.Mines = 3;
  b.Factories = 10;
  Queued(b, 1, TechCode(18, qMines), 4);
  Queued(b, 2, TechCode(18, qMinesOff), 8);
  Queued(b, 3, TechCode(18, qFactories), 2);
  Queued(b, 4, TechCode(15, 1), 1);
  Queued(b, 5, TechCode(17, 0), 3);

  // An earlier unit only updates the item.
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(1).U16(0).I16(1).F32(1).Zeros(12)));
  EXPECT_EQ(b.Mines, 6);
  EXPECT_EQ(b.FindItem(1)->Remaining, 1);
  EXPECT_EQ(b.FindItem(1)->Invested(0), 1.0f);
  EXPECT_TRUE(game.events.empty());
  // Dismantling more mines than there are leaves none.
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(2).U16(0).I16(0).Zeros(16)));
  EXPECT_EQ(b.Mines, 0);
  EXPECT_EQ(b.FindItem(2), nullptr);
  ASSERT_EQ(game.events.size(), 1u);
  EXPECT_EQ(game.events.back().Template, 46);
  // The last unit removes the item and files its event.
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(3).U16(0).I16(0).Zeros(16)));
  EXPECT_EQ(b.Factories, 12);
  EXPECT_EQ(b.FindItem(3), nullptr);
  EXPECT_EQ(game.events.back().Template, 38);
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(4).U16(0).I16(0).Zeros(16)));
  // A finished scanner item sets the scanner index to the index in its code.
  EXPECT_EQ(b.ScannerIndex, 1);
  EXPECT_EQ(game.events.back().Template, 42);
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(5).U16(0).I16(1).Zeros(16)));
  ASSERT_EQ(planet.Steps.size(), 1u);
  // The last number is the count of units just built: the item fell from 3 to 1.
  EXPECT_EQ(planet.Steps[0], (std::array<int, 4>{8, 0, 7, 2}));
  // Items 1 and 5 still have units to build, so they are the two that stay.
  EXPECT_EQ(b.Count(), 2);
  EXPECT_EQ(std::string(Server().MessageTrace.c_str()),
            "PQConstructed PQConstructed PQConstructed PQConstructed PQConstructed ");
}

TEST_F(Production, DismantlingReturnsRecycledMinerals) {
  const TBaseTechnology& defence = Own(16, 0);
  const TBaseTechnology& scanner = Own(15, 0);
  for (bool ultimate : {false, true}) {
    game.Self().Advantage = ultimate ? 0x0400 : 0;
    // The share of the cost that comes back, which depends on the advantage bit set above.
    const double factor = ultimate ? 0.835 : 0.7;
    planet.Minerals[0] = planet.Minerals[1] = planet.Minerals[2] = 1000;
    TPlanetBuilding& b = building();
    // The fixture's planet lives through both passes, so queue, minerals, installations and state
    // flags are all set again. Otherwise the redraw flag could be left over from the first pass.
    b.Clear();
    b.DefenceIndex = 0;
    b.DefenceCount = 3;
    b.ScannerIndex = 0;
    game.Server.UniverseState = 0;
    Queued(b, 1, TechCode(18, qDefencesOff), 5);
    Queued(b, 2, TechCode(18, qScannerOff), 1);
    ASSERT_TRUE(Deliver(pqConstructed, Message().U8(1).U16(0).I16(0).Zeros(16)));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(planet.Minerals[i], static_cast<int32_t>(1000 + defence.Cost[i] * 3 * factor)) << ultimate << i;
    EXPECT_EQ(b.DefenceCount, 0);
    // With the last defence gone the type is cleared as well.
    EXPECT_EQ(b.DefenceIndex, NoInstallation);
    EXPECT_EQ(game.events.back().Template, 48);
    // The scanner's refund comes on top of the stock after the defences were paid out, so that
    // stock is the base for the next check.
    const int32_t before0 = planet.Minerals[0];
    ASSERT_TRUE(Deliver(pqConstructed, Message().U8(2).U16(0).I16(0).Zeros(16)));
    EXPECT_EQ(planet.Minerals[0], static_cast<int32_t>(before0 + scanner.Cost[0] * factor));
    EXPECT_EQ(b.ScannerIndex, NoInstallation);
    EXPECT_TRUE(Server().UniverseState & usRedrawMap);
    EXPECT_EQ(game.events.back().Template, 49);
  }
}

// The counts in a queue message are the server's: a unit count that falls
// from its top to its bottom adds 65535 at once. The installations stop at
// their 16 bits, and recycled minerals at theirs, instead of wrapping.
TEST_F(Production, InstallationsAndRecycledMineralsStopAtTheirLimits) {
  TPlanetBuilding& b = building();
  b.Mines = 30000;
  b.Factories = 30000;
  // The mines go through the refresh message and the factories through the constructed one, so
  // both paths are held to the limit: 30000 + 65535 = 95535 is cut to 32767.
  Queued(b, 1, TechCode(18, qMines), 32767);
  Queued(b, 2, TechCode(18, qFactories), 32767);
  ASSERT_TRUE(Deliver(pqRefresh, Message().U8(1).I16(-32768).Zeros(16)));
  EXPECT_EQ(b.Mines, 32767);
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(2).U16(0).I16(-32768).Zeros(16)));
  EXPECT_EQ(b.Factories, 32767);

  // Leaves room for 647 more before the 32-bit maximum of 2147483647.
  planet.Minerals[0] = planet.Minerals[1] = planet.Minerals[2] = 2147483000;
  b.DefenceIndex = 0;
  b.DefenceCount = 255;
  b.ScannerIndex = 0;
  Queued(b, 3, TechCode(18, qDefencesOff), 255);
  Queued(b, 4, TechCode(18, qScannerOff), 1);
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(3).U16(0).I16(0).Zeros(16)));
  ASSERT_TRUE(Deliver(pqConstructed, Message().U8(4).U16(0).I16(0).Zeros(16)));
  for (int i = 0; i < 3; ++i) {
    // A mineral that neither installation costs gets no refund and must keep its old stock.
    const bool pays = Own(16, 0).Cost[i] > 0 || Own(15, 0).Cost[i] > 0;
    EXPECT_EQ(planet.Minerals[i], pays ? 2147483647 : 2147483000) << i;
  }
}

// The rates are the server's loss and percent pairs: the largest of them
// over the largest total gives a split at the range's end, not a wrap.
TEST_F(Production, ResourceSplitOfTheLargestRatesStaysInRange) {
  // 65534 is twice 32767, the largest pair of losses. Below, -65536 is twice -32768 and -256 twice
  // -128, the lowest loss and percent pairs.
  const TResourceSplit split = SplitResources(2147483647, 65534, 0);
  EXPECT_EQ(split.Share, 2147483647);
  EXPECT_EQ(split.Research, 0);
  const TResourceSplit negative = SplitResources(2147483647, -65536, -256);
  // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
  // written as one negated int literal.
  EXPECT_EQ(negative.Share, -2147483647 - 1);
  EXPECT_EQ(negative.Research, -2147483647 - 1);
}

TEST_F(Production, ConstructedTargetsAndRemainderSwitch) {
  FakePlanet far(500);
  planet.Others[500] = &far;
  // The planet can be found under its own id, which is how an entry that names the planet itself
  // is recognised.
  planet.Others[77] = &planet;
  planet.StarbaseDesign_ = 0;
  planet.Flags = pfUnitEntries;
  TPlanetBuilding& b = building();
  // Queues one unit with the given target and reports it finished at once, so its effect can be
  // checked right after the call.
  auto entry = [&](uint8_t id, uint8_t index, uint32_t target) {
    Queued(b, id, TechCode(18, index), 1)->SetParam32(target);
    return Deliver(pqConstructed, Message().U8(id).U16(0).I16(0).Zeros(16));
  };
  ASSERT_TRUE(entry(1, qRoute, 500));
  EXPECT_EQ(b.RouteTarget, &far);
  ASSERT_TRUE(entry(2, qRoute, 12345));  // no such planet: the route stays
  EXPECT_EQ(b.RouteTarget, &far);
  ASSERT_TRUE(entry(3, qRoute, 77));  // the planet itself: no route
  EXPECT_EQ(b.RouteTarget, nullptr);
  ASSERT_TRUE(entry(4, qMassDriver, 500));
  EXPECT_EQ(planet.Target, &far);
  ASSERT_TRUE(entry(5, qRemainderOn, 0));
  EXPECT_TRUE(planet.Flags & pfOnlyRemainder);
  ASSERT_TRUE(entry(6, qRemainderOff, 0));
  EXPECT_FALSE(planet.Flags & pfOnlyRemainder);
  // Every entry left the queue when its one unit was done, including the one whose target was not
  // found.
  EXPECT_EQ(b.Count(), 0);
}

TEST_F(Production, SingleOperationCommands) {
  FakePlanet far(500);
  const TPlanetKey own = planet.PlanetKey();
  auto key = [](const TPlanetKey& k) {
    TByteWriter w;
    w.U32(k.Word).U32(k.IdName);
    return w.Take();
  };
  // The frame shared by these commands: the byte 4, the planet's 8-byte key and the number of
  // operations, here one, followed by the operation's own bytes.
  auto command = [&](std::vector<uint8_t> ops) {
    TByteWriter w;
    w.U8(4).Bytes(key(own)).U16(1).Bytes(ops);
    return w.Take();
  };
  ASSERT_TRUE(TPlanetBuilding::SendOnlyRmd(planet, true));
  EXPECT_EQ(commands.blocks.back(), command({1, 1}));
  // No route is sent as the planet's own key, the same convention by which a finished route entry
  // naming the planet itself clears the route.
  ASSERT_TRUE(TPlanetBuilding::SendRoute(planet, nullptr));
  std::vector<uint8_t> route = {10};
  for (uint8_t byte : key(own)) route.push_back(byte);
  EXPECT_EQ(commands.blocks.back(), command(route));
  ASSERT_TRUE(TPlanetBuilding::SendMDTarget(planet, &far));
  std::vector<uint8_t> md = {11};
  for (uint8_t byte : key(far.PlanetKey())) md.push_back(byte);
  EXPECT_EQ(commands.blocks.back(), command(md));
  ASSERT_TRUE(TPlanetBuilding::SendMDWarp(planet, 7));
  EXPECT_EQ(commands.blocks.back(), command({12, 7}));
  ASSERT_TRUE(TPlanetBuilding::SendMDLimit(planet, 0x1234));
  // The limit goes out in two bytes, low byte first.
  EXPECT_EQ(commands.blocks.back(), command({13, 0x34, 0x12}));
  commands.Allow(false);
  EXPECT_FALSE(TPlanetBuilding::SendMDWarp(planet, 7));
  // The refused command added no block to the five before it.
  EXPECT_EQ(commands.blocks.size(), 5u);
}

// SendChanges.

// The operations of the one planet command sent.
std::vector<uint8_t> Operations(const TestSupport::CommandCapture& commands, uint16_t& count) {
  EXPECT_EQ(commands.blocks.size(), 1u);
  if (commands.blocks.empty()) return {};
  const std::vector<uint8_t>& block = commands.blocks[0];
  count = GetLE16(&block[9]);
  return std::vector<uint8_t>(block.begin() + 11, block.end());
}

TEST_F(Production, SendChangesNewItemsAroundServerItems) {
  TProductionQueue snapshot;
  Queued(snapshot, 10, TechCode(15, 0), 1);
  Queued(snapshot, 11, TechCode(15, 1), 1);
  TProductionQueue edited(snapshot);
  edited.Insert(NewItem(TechCode(18, qMines), 3), nullptr);              // A before X
  edited.Insert(NewItem(TechCode(18, qRoute), 1), edited.FindItem(10));  // B after X
  // The edited order is now A, X, B and then item 11, so index 2 is the route item B.
  edited.Item(2)->SetParam32(0x01020304);
  // The planet's current queue holds just the first server item. Item 11 is gone there but was not
  // edited, so it causes no operation.
  building().Append(new TProductionQueueItem(*snapshot.Head()));
  ASSERT_TRUE(snapshot.SendChanges(planet, edited));
  uint16_t n = 0;
  const std::vector<uint8_t> ops = Operations(commands, n);
  EXPECT_EQ(n, 2);
  const uint16_t a = TechCode(18, qMines), b = TechCode(18, qRoute);
  // Operation 3 adds an item: code, count and the id of the item it goes behind, with 255 for the
  // top. The route item has its 32-bit target appended.
  const std::vector<uint8_t> expected = {
      3, uint8_t(a), uint8_t(a >> 8), 3, 0, 255, 3, uint8_t(b), uint8_t(b >> 8), 1, 0, 10, 4, 3, 2, 1};
  EXPECT_EQ(ops, expected);
}

TEST_F(Production, SendChangesMovesDeletesAndCounts) {
  TProductionQueue snapshot;
  for (uint8_t id = 1; id <= 4; ++id) Queued(snapshot, id, TechCode(15, 0), 1);
  // The current queue equals the snapshot, so no item counts as finished while the cases run.
  for (uint8_t id = 1; id <= 4; ++id) Queued(building(), id, TechCode(15, 0), 1);

  struct Case {
    const char* what;
    std::function<void(TProductionQueue&)> edit;
    uint16_t count;
    std::vector<uint8_t> ops;
  } cases[] = {
      {"nothing changed", [](TProductionQueue&) {}, 0, {}},
      {"third to the top", [](TProductionQueue& q) { q.MoveToTop(q.FindItem(3)); }, 1, {8, 3}},
      {"last up twice",
       [](TProductionQueue& q) {
         q.MoveUp(q.FindItem(4));
         q.MoveUp(q.FindItem(4));
       },
       2,
       {6, 4, 6, 4}},
      {"deleted and raised",
       [](TProductionQueue& q) {
         q.DeleteItem(q.FindItem(2));
         q.FindItem(4)->Total = 6;
       },
       2,
       {5, 2, 4, 4, 5, 0}},
      {"all gone", [](TProductionQueue& q) { q.Clear(); }, 1, {2}},
  };
  for (const Case& c : cases) {
    commands.blocks.clear();
    // Each case edits a fresh copy, so the cases do not build on one another.
    TProductionQueue edited(snapshot);
    c.edit(edited);
    ASSERT_TRUE(snapshot.SendChanges(planet, edited)) << c.what;
    if (c.count == 0) {
      EXPECT_TRUE(commands.blocks.empty()) << c.what;
      continue;
    }
    uint16_t n = 0;
    EXPECT_EQ(Operations(commands, n), c.ops) << c.what;
    EXPECT_EQ(n, c.count) << c.what;
  }

  // An item the server finished meanwhile: what was added on top becomes new.
  building().DeleteItem(building().FindItem(4));
  commands.blocks.clear();
  TProductionQueue edited(snapshot);
  // The snapshot had one unit and the server has built it. Of the three now wanted two are left,
  // sent as a new item behind item 3.
  edited.FindItem(4)->Total = 3;
  ASSERT_TRUE(snapshot.SendChanges(planet, edited));
  uint16_t n = 0;
  const uint16_t code = TechCode(15, 0);
  EXPECT_EQ(Operations(commands, n), (std::vector<uint8_t>{3, uint8_t(code), uint8_t(code >> 8), 2, 0, 3}));
  // The edited item loses its old id as well, since the server will give the new one its own.
  EXPECT_EQ(edited.Item(3)->Id, NewItemId);

  commands.blocks.clear();
  commands.Allow(false);
  TProductionQueue refused(snapshot);
  refused.Clear();
  EXPECT_FALSE(snapshot.SendChanges(planet, refused));
  EXPECT_TRUE(commands.blocks.empty());
  EXPECT_EQ(refused.Count(), 0);  // the edit is the caller's to keep
}

// The server's side of a planet command on its copy of the queue, for the
// round trip: new items get the next free id.
struct ServerQueue {
  struct Item {
    uint8_t id;
    uint16_t code;
    int16_t total;
    uint32_t param;
  };
  std::vector<Item> items;
  // Starts well above the ids 1 to 5 used by the test, so new and old items cannot be confused.
  uint8_t nextId = 100;

  // Replays the operations in order on the items. It returns void because the fatal assertions
  // need that, and a failed one leaves this method but not the calling test.
  void Apply(const std::vector<uint8_t>& block) {
    TByteReader in(block);
    uint8_t cls = 0, op = 0, id = 0, anchor = 0;
    uint16_t n = 0, code = 0;
    int16_t count = 0;
    // The eight bytes skipped are the planet's key.
    ASSERT_TRUE(in.U8(cls) && in.Skip(8) && in.U16(n));
    auto find = [&](uint8_t which) {
      return std::find_if(items.begin(), items.end(), [&](const Item& i) { return i.id == which; });
    };
    for (uint16_t k = 0; k < n; ++k) {
      ASSERT_TRUE(in.U8(op));
      switch (op) {
        case 2:
          items.clear();
          break;
        case 3: {
          uint32_t param = 0;
          ASSERT_TRUE(in.U16(code) && in.I16(count) && in.U8(anchor));
          // Whether a parameter follows depends on the code alone, so an item with just the code
          // set is asked. Reading the wrong number of bytes here would shift every later
          // operation.
          const TProductionQueueItem probe = [&] {
            TProductionQueueItem p;
            p.Code = code;
            return p;
          }();
          if (probe.HasLetter()) {
            uint8_t l = 0;
            in.U8(l);
            param = l;
          }
          if (probe.HasPlanetId()) in.U32(param);
          // Each new item lands directly behind its anchor, so of several with the same anchor the
          // one sent last stands first.
          auto at = anchor == 255 ? items.begin() : find(anchor) + 1;
          items.insert(at, {nextId++, code, count, param});
          break;
        }
        case 4:
          ASSERT_TRUE(in.U8(id) && in.I16(count));
          // The count is a signed difference, not the new total.
          find(id)->total += count;
          break;
        case 5:
          ASSERT_TRUE(in.U8(id));
          items.erase(find(id));
          break;
        case 6: {
          ASSERT_TRUE(in.U8(id));
          auto it = find(id);
          // An item already at the top stays there.
          if (it != items.begin()) std::iter_swap(it, it - 1);
          break;
        }
        case 8: {
          ASSERT_TRUE(in.U8(id));
          auto it = find(id);
          // Brings one item to the front and shifts those before it down by one, keeping their
          // order.
          std::rotate(items.begin(), it, it + 1);
          break;
        }
        default:
          FAIL() << "operation " << int(op);
      }
    }
    // Bytes left over would mean that the count and the operations do not agree.
    EXPECT_TRUE(in.AtEnd());
  }
  // The queue as the body of a full queue message. The total is sent twice, as the units remaining
  // and the units ordered, and the parameter with the zeros fills the item's last 16 bytes.
  TestSupport::Message FullInfo() const {
    TestSupport::Message m;
    m.U8(static_cast<uint8_t>(items.size()));
    for (const Item& i : items) {
      m.U8(i.id).U16(i.code).I16(i.total).I16(i.total).U32(i.param).Zeros(12);
    }
    return m;
  }
};

TEST_F(Production, EditedQueueRoundTripsThroughTheServer) {
  ServerQueue server;
  // The total equals the id and the codes alternate, so a misplaced item is noticed.
  for (uint8_t id = 1; id <= 5; ++id) server.items.push_back({id, TechCode(15, uint8_t(id % 2)), id, 0});
  ASSERT_TRUE(Deliver(pqFullInfo, server.FullInfo()));
  // Taken before the edits: SendChanges works out the operations from the difference between this
  // copy and the edited one.
  const TProductionQueue snapshot(building());

  TProductionQueue edited(snapshot);
  // Deleting and moving turn 1 2 3 4 5 into 5 3 1 4. The new mines then go on top, the route
  // behind 3, and the letter item and factories at the end.
  edited.DeleteItem(edited.FindItem(2));
  edited.MoveToTop(edited.FindItem(5));
  edited.MoveDown(edited.FindItem(1));
  edited.FindItem(3)->Total = 9;
  edited.Insert(NewItem(TechCode(18, qMines), 4), nullptr);
  edited.Insert(NewItem(TechCode(18, qRoute), 1), edited.FindItem(3));
  edited.FindItem(3)->Next->SetParam32(4242);
  edited.Insert(NewItem(TechCode(18, qAlias), 1), edited.Item(edited.Count() - 1));
  edited.Item(edited.Count() - 1)->SetParam8('Q');
  // Goes behind another new item that has no server id yet, so the command must still get the
  // order of the two right.
  edited.Insert(NewItem(TechCode(18, qFactories), 2), edited.Item(edited.Count() - 1));

  ASSERT_TRUE(snapshot.SendChanges(planet, edited));
  ASSERT_EQ(commands.blocks.size(), 1u);
  server.Apply(commands.blocks[0]);
  ASSERT_TRUE(Deliver(pqFullInfo, server.FullInfo()));

  // Must hold before the loop, which uses the same index in both queues.
  ASSERT_EQ(Codes(building()), Codes(edited));
  for (uint32_t i = 0; i < edited.Count(); ++i) {
    EXPECT_EQ(building().Item(i)->Total, edited.Item(i)->Total) << i;
    if (edited.Item(i)->HasPlanetId()) {
      EXPECT_EQ(building().Item(i)->GetParam32(), 4242u);
    }
    if (edited.Item(i)->HasLetter()) {
      EXPECT_EQ(building().Item(i)->GetParam8(), 'Q');
    }
  }
}

}  // namespace
}  // namespace ModelTest
