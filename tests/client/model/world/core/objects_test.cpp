#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "client/foundation/config/serverstate.h"
#include "client/model/world/core/heldobject.h"
#include "worldfixture.h"

namespace WorldTest {
namespace {

using TestSupport::Message;

TEST_F(World, ConsecutiveMessagesForOneKeySearchOnce) {
  Put(otFleet, 2, 40, 1500, 1500);
  const auto refresh = Message().Key(otFleet, 2, 11, 40).U8(scRefreshSelf).Take();
  const uint32_t before = db->Searches;
  EXPECT_TRUE(Send(refresh));
  EXPECT_TRUE(Send(refresh));
  EXPECT_EQ(db->Searches, before + 1);
  db->ResetObjectCache();  // the model time moved on
  EXPECT_TRUE(Send(refresh));
  EXPECT_EQ(db->Searches, before + 2);
}

TEST_F(World, AStaleSectorInTheKeyStillFindsTheObject) {
  TThing* fleet = Put(otFleet, 2, 40, 1500, 1500);  // sector 11
  // The key names sector 0 and an index past the grid.
  for (uint32_t sector : {0u, 100u, 0xFFFFFu}) {
    db->ResetObjectCache();
    EXPECT_EQ(db->FindObject(TObjectKey::Make(otFleet, 2, sector, 40)), fleet) << sector;
  }
  ASSERT_TRUE(Send(Message().Key(otFleet, 2, 0, 40).U8(scRefreshOther).Position(5500, 5500).Take()));
  EXPECT_EQ(fleet->Position, (TPoint{5500, 5500}));
  EXPECT_EQ(fleet->Sector, &db->Sector(55));
}

// A key whose sector is stale reaches its object wherever it went, after moves
// between sectors, removals of objects that share its type and IdName with
// other owners, and a save and load; a key that nothing holds any more finds
// nothing.
TEST_F(World, StaleKeysFollowObjectsThroughMovesRemovalsAndALoad) {
  std::mt19937 random(7);
  std::vector<TListObject*> live;
  std::vector<TObjectKey> gone;
  auto point = [&] { return TPoint{static_cast<int32_t>(random() % 10000), static_cast<int32_t>(random() % 10000)}; };
  for (int step = 0; step < 600; ++step) {
    const int action = live.size() < 20 ? 0 : static_cast<int>(random() % 3);
    if (action == 0) {
      // Few IdNames and owners, so that keys differ only in the owner.
      const auto owner = static_cast<uint8_t>(1 + random() % 3);
      const auto type = random() % 2 == 0 ? otFleet : otMineralPacket;
      const uint32_t name = 1 + random() % 40;
      const TObjectKey key = TObjectKey::Make(type, owner, 0, name);
      if (db->FindObject(key) != nullptr) continue;
      const TPoint p = point();
      live.push_back(Put(type, owner, name, p.x, p.y));
    } else {
      const size_t at = random() % live.size();
      TListObject* o = live[at];
      if (action == 1) {
        ASSERT_TRUE(PlaceOrMoveObject(o, point()));
      } else {
        gone.push_back(o->MakeKey());
        RemoveObjectFromWorld(o);
        live.erase(live.begin() + static_cast<long>(at));
      }
    }
  }
  auto stale = [&](const TObjectKey& key) {
    return TObjectKey::Make(key.Type(), key.Owner(), (key.Sector() + 37) % 100, key.IdName);
  };
  auto check = [&](const std::vector<TListObject*>& objects) {
    for (TListObject* o : objects) ASSERT_EQ(db->FindObject(stale(o->MakeKey())), o);
    for (const TObjectKey& key : gone) {
      bool held = false;
      for (TListObject* o : objects)
        held |= o->MakeKey().IdName == key.IdName && o->Object.IdType == key.Type() && o->Object.IdOwner == key.Owner();
      if (!held) {
        ASSERT_EQ(db->FindObject(stale(key)), nullptr);
      }
    }
  };
  check(live);
  ASSERT_FALSE(live.empty() || gone.empty());

  TByteWriter out;
  ASSERT_TRUE(db->Save(out));
  ResetWorldView();
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in(out.Span());
  ASSERT_TRUE(db->Load(in));
  std::vector<TListObject*> loaded;
  for (uint32_t i = 0; i < db->SectorTotal(); ++i)
    for (TListObject* o = db->Sector(i).Head(lsY); o != nullptr; o = o->NextY()) loaded.push_back(o);
  ASSERT_EQ(loaded.size(), live.size());
  check(loaded);
}

TEST_F(World, MessagesForUnknownKeysLeaveNothingBehind) {
  // Removal and refresh for a fleet the database does not hold.
  EXPECT_TRUE(Send(Message().Key(otFleet, 2, 11, 41).U8(scMarkDelete).Take()));
  EXPECT_TRUE(Send(Message().Key(otFleet, 2, 11, 41).U8(scLostVisible).Take()));
  EXPECT_FALSE(Send(Message().Key(otFleet, 2, 11, 41).U8(scRefreshSelf).Take()));
  EXPECT_EQ(ObjectsInWorld(), 0u);
  EXPECT_EQ(deleted->Count(), 0u);
  // A planet key: nothing is created and the trace names it.
  m_Game.Server.MessageTrace = "";
  EXPECT_FALSE(Send(Message().Key(otPlanet, 2, 11, 41).U8(scRefreshOther).Position(1, 1).Take()));
  EXPECT_STREQ(Server().MessageTrace.c_str(), "CC1 Type:2,IdOwner:2,IdName:41 ");
  // Open space and a type that names no class.
  EXPECT_FALSE(Send(Message().Key(otDeepSpace, 0, 0, 1).U8(scRefreshOther).Position(1, 1).Take()));
  EXPECT_FALSE(Send(Message().Key(12, 0, 0, 1).U8(scRefreshOther).Position(1, 1).Take()));
  EXPECT_EQ(ObjectsInWorld(), 0u);
  // A placing message creates the object; a later removal hands it over.
  ASSERT_TRUE(Send(Message().Key(otFleet, 2, 11, 41).U8(scRefreshOther).Position(1500, 1600).Take()));
  ASSERT_EQ(ObjectsInWorld(), 1u);
  ASSERT_TRUE(Send(Message().Key(otFleet, 2, 11, 41).U8(scMarkDelete).Take()));
  EXPECT_EQ(ObjectsInWorld(), 0u);
  EXPECT_EQ(deleted->Count(), 1u);
  // The removed object is not found through the cache: a new one is made.
  ASSERT_TRUE(Send(Message().Key(otFleet, 2, 11, 41).U8(scRefreshOther).Position(1500, 1600).Take()));
  EXPECT_EQ(ObjectsInWorld(), 1u);
}

TEST_F(World, RecordsOffTheMapAreRefusedBeforeAnyChange) {
  TThing* fleet = Put(otFleet, 2, 40, 1500, 1500);
  for (TPoint p : {TPoint{10000, 5}, TPoint{-1, 5}, TPoint{5, 10000}}) {
    EXPECT_FALSE(Send(Message().Key(otFleet, 2, 11, 40).U8(scRefreshOther).Position(p.x, p.y).Take()));
    EXPECT_EQ(fleet->Position, (TPoint{1500, 1500}));
    EXPECT_EQ(fleet->Sector, &db->Sector(11));
    EXPECT_FALSE(Send(Message().Key(otDebris, 0, 11, 7).U8(scRefreshOther).Position(p.x, p.y).Take()));
  }
  EXPECT_EQ(ObjectsInWorld(), 1u);
  // Removal still finds its sector.
  EXPECT_TRUE(Send(Message().Key(otFleet, 2, 11, 40).U8(scLostVisible).Take()));
  EXPECT_EQ(ObjectsInWorld(), 0u);
}

TEST_F(World, SaveAndLoadKeepObjectsSelectionAndNullUnknownKeys) {
  TThing* planet = Put(otPlanet, 1, 7, 2500, 2500);
  TThing* fleet = Put(otFleet, 1, 8, 2500, 2500);
  TThing* packet = Put(otMineralPacket, 2, 9, 7000, 100);
  TThing* gone = Put(otMineralPacket, 2, 10, 7000, 200);
  packet->Target = planet;
  fleet->Target = gone;
  fleet->Memo = "fleet memo";
  db->Sector(22).PlanetCount = 1;
  RemoveObjectFromWorld(gone);  // its key is saved as no key
  m_Game.World.SelectedObject = fleet;

  TByteWriter out;
  ASSERT_TRUE(db->Save(out));
  // A sector with no records is its header alone.
  const auto sector0 = Message().SectorHeader(0, 0, 0, 0, 999, 999, 0, 0).Take();
  ASSERT_TRUE(std::equal(sector0.begin(), sector0.end(), out.Vector().begin()));
  const auto tail = Message().Key(otFleet, 1, 22, 8).Take();
  ASSERT_TRUE(std::equal(tail.rbegin(), tail.rend(), out.Vector().rbegin()));

  ResetWorldView();
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in(out.Span());
  ASSERT_TRUE(db->Load(in));
  EXPECT_TRUE(in.AtEnd());
  auto* planet2 = static_cast<TThing*>(db->FindObject(TObjectKey::Make(otPlanet, 0, 0, 7)));
  auto* fleet2 = static_cast<TThing*>(db->FindObject(TObjectKey::Make(otFleet, 1, 0, 8)));
  auto* packet2 = static_cast<TThing*>(db->FindObject(TObjectKey::Make(otMineralPacket, 2, 0, 9)));
  ASSERT_TRUE(planet2 && fleet2 && packet2);
  EXPECT_EQ(packet2->Target, planet2);
  EXPECT_EQ(fleet2->Target, nullptr);
  EXPECT_EQ(Game::World().SelectedObject, fleet2);
  EXPECT_STREQ(fleet2->Memo.c_str(), "fleet memo");
  ASSERT_NE(fleet2->Neighbours, nullptr);
  EXPECT_EQ(fleet2->Neighbours, planet2->Neighbours);
  EXPECT_EQ(fleet2->Object.Flags & ofAtPlanet, ofAtPlanet);
  EXPECT_EQ(db->Sector(22).PlanetCount, 1u);
  TByteWriter again;
  ASSERT_TRUE(db->Save(again));
  EXPECT_EQ(again.Vector(), out.Vector());

  // A key stored by hand that names nothing loads as null, never as a failure.
  auto bytes = out.Vector();
  TByteWriter keyOfNothing;
  TObjectKey::Make(otPlanet, 0, 22, 999).Write(keyOfNothing);
  // The packet's target key follows its list-object record.
  const auto record = Message().ListObjectRecord(7000, 100, 6, 0, 2, 9, 500).Take();
  const auto found = std::search(bytes.begin(), bytes.end(), record.begin(), record.end());
  ASSERT_NE(found, bytes.end());
  const size_t at = static_cast<size_t>(found - bytes.begin()) + record.size();
  std::copy(keyOfNothing.Vector().begin(), keyOfNothing.Vector().end(), bytes.begin() + static_cast<long>(at));
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in2(bytes.data(), bytes.size());
  ASSERT_TRUE(db->Load(in2));
  auto* packet3 = static_cast<TThing*>(db->FindObject(TObjectKey::Make(otMineralPacket, 2, 0, 9)));
  ASSERT_NE(packet3, nullptr);
  EXPECT_EQ(packet3->Target, nullptr);
  EXPECT_EQ(db->PendingRelations(), 0u);
}

TEST_F(World, DamagedObjectsPartsFailTheLoad) {
  auto sectors = [](Message& m, int from) {
    for (int i = from; i < 100; ++i)
      m.SectorHeader(i % 10, i / 10, (i % 10) * 1000, (i / 10) * 1000, (i % 10) * 1000 + 999, (i / 10) * 1000 + 999, 0,
                     0);
    return m.NoKey().Take();
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  Message open, count, outside, wrongType, wrongRect;
  const Case cases[] = {
      {"open space", sectors(open.SectorHeader(0, 0, 0, 0, 999, 999, 0, 1).U8(1).ObjectRecord(5, 5, 1, 0, 0, 0), 1)},
      {"count past the end", sectors(count.SectorHeader(0, 0, 0, 0, 999, 999, 0, 1000000), 1)},
      {"outside its sector",
       sectors(outside.SectorHeader(0, 0, 0, 0, 999, 999, 0, 1).U8(5).ListObjectRecord(5000, 5, 5, 0, 0, 1, 3).NoKey(),
               1)},
      {"type mismatch",
       sectors(wrongType.SectorHeader(0, 0, 0, 0, 999, 999, 0, 1).U8(5).ListObjectRecord(5, 5, 6, 0, 0, 1, 3).NoKey(),
               1)},
      {"another map", sectors(wrongRect.SectorHeader(0, 0, 0, 0, 499, 499, 0, 0), 1)},
  };
  for (const Case& c : cases) {
    db.reset();
    db = std::make_unique<TObjects>();
    TByteReader in(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(db->Load(in)) << c.what;
    EXPECT_EQ(db->PendingRelations(), 0u) << c.what;
  }
}

TEST_F(World, RepairEntriesKeepMemosAndUnconfirmedObjects) {
  TThing* planet = Put(otPlanet, 0, 7, 2500, 2500);
  planet->Memo = "home";
  TThing* fleet = Put(otFleet, 3, 8, 2600, 2500);
  fleet->Memo = "gone soon";
  TThing* marker = Put(otMarker, 1, 5, 2700, 2500);
  marker->Repair = true;
  Put(otDebris, 0, 9, 2800, 2500);  // neither kind: not written

  TByteWriter out;
  ASSERT_TRUE(db->SaveRepairData(out));
  TByteReader probe(out.Span());
  probe.Skip(22 * 4);
  EXPECT_EQ(probe.Get<uint32_t>(), 3u);

  // The server rebuilds the data: the planet is back, the fleet is not, and
  // the marker was already confirmed.
  db.reset();
  db = std::make_unique<TObjects>();
  TThing* planet2 = Put(otPlanet, 0, 7, 2500, 2500);
  Put(otMarker, 1, 5, 2700, 2500);
  TByteReader in(out.Span());
  ASSERT_TRUE(db->LoadRepairData(in));
  EXPECT_TRUE(in.AtEnd());
  EXPECT_STREQ(planet2->Memo.c_str(), "home");
  EXPECT_EQ(ObjectsInWorld(), 2u);

  // Without the marker, the entry brings it back into its sector.
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in2(out.Span());
  ASSERT_TRUE(db->LoadRepairData(in2));
  TListObject* restored = db->FindObject(TObjectKey::Make(otMarker, 1, 22, 5));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Position, (TPoint{2700, 2500}));
}

TEST_F(World, BuildSectorsReadsThePlanetsOfEachSector) {
  Message map;
  for (int i = 0; i < 100; ++i) {
    if (i == 12) {
      map.U32(3).Position(2100, 1100).U32(5).Position(2100, 1100).U32(6).Position(2900, 1050).U32(4);
    } else {
      map.U32(0);
    }
  }
  auto bytes = map.Take();
  TByteReader in(bytes.data(), bytes.size());
  ASSERT_TRUE(db->BuildSectors(in));
  EXPECT_TRUE(in.AtEnd());
  const TSector& s = db->Sector(12);
  EXPECT_EQ(s.PlanetCount, 3u);
  EXPECT_EQ(s.Column, 2);
  EXPECT_EQ(s.Row, 1);
  EXPECT_EQ(s.Rect, (TRect{2000, 1000, 2999, 1999}));
  ASSERT_NE(s.FirstOfType(otPlanet), nullptr);
  EXPECT_EQ(s.Head(lsY)->Object.IdName, 4u);  // y order
  EXPECT_EQ(s.Head(lsId)->Object.IdName, 4u);
  TListObject* five = db->FindObject(TObjectKey::Make(otPlanet, 0, 12, 5));
  ASSERT_NE(five, nullptr);
  EXPECT_NE(five->Neighbours, nullptr);  // two planets at one point

  // A count larger than what remains fails before reading.
  auto shortMap = Message().U32(1000).Take();
  TByteReader in2(shortMap.data(), shortMap.size());
  EXPECT_FALSE(db->BuildSectors(in2));
}

class UnevenGrid : public World {
 protected:
  uint32_t SectorsWanted() const override { return 9; }  // 3 x 3 sectors of 3333 on a 10000 map
};

TEST_F(UnevenGrid, PointsPastTheLastFullSectorBelongToTheEdgeSectors) {
  EXPECT_EQ(Server().SectorSize, 3333);
  EXPECT_EQ(db->Sector(8).Rect, (TRect{6666, 6666, 9999, 9999}));
  EXPECT_EQ(db->Sector(2).Rect, (TRect{6666, 0, 9999, 3332}));
  TThing* edge = Put(otDebris, 0, 1, 9999, 9999);
  EXPECT_EQ(edge->Sector, &db->Sector(8));
  // The key keeps the server's formula: row 3 * 3 + column 3.
  EXPECT_EQ(edge->MakeKey().Sector(), 12u);
  EXPECT_EQ(db->FindObject(edge->MakeKey()), edge);
  TThing* side = Put(otDebris, 0, 2, 9999, 100);
  EXPECT_EQ(side->Sector, &db->Sector(2));
  EXPECT_EQ(db->HitTest({9999, 9998}, 255, -1), edge);
  // Moving along the strip stays in the edge sector.
  ASSERT_TRUE(Send(Message().Key(otDebris, 0, 12, 1).U8(scRefreshOther).Position(9998, 7000).Take()));
  EXPECT_EQ(edge->Sector, &db->Sector(8));
}

}  // namespace
}  // namespace WorldTest

namespace WorldTest {
namespace {

// What a window keeps of an object across a nested event loop: its key in the
// world it was taken in. It finds the object again where it has moved, and
// nothing once the object has left the world or another world was made, even
// where that world holds an object under the same key.
TEST_F(World, AHeldObjectIsFoundAgainUntilItLeavesOrItsWorldGoes) {
  EXPECT_EQ(THeldObject().Find(), nullptr);
  EXPECT_FALSE(THeldObject(nullptr).Holds());
  TThing* fleet = Put(otFleet, 1, 44, 1500, 1500);
  TThing* packet = Put(otMineralPacket, 0, 45, 2500, 2500);
  const THeldObject heldFleet(fleet), heldPacket(packet);
  EXPECT_EQ(heldFleet.Find(), fleet);
  EXPECT_EQ(heldFleet.Find(otFleet), fleet);
  EXPECT_EQ(heldFleet.Find(otPlanet), nullptr);
  // Moved into another sector: found all the same.
  ASSERT_TRUE(PlaceOrMoveObject(fleet, {7500, 7500}));
  EXPECT_EQ(heldFleet.Find(), fleet);
  // Gone from the world (it stays in the deleted list): not found.
  RemoveObjectFromWorld(packet);
  EXPECT_EQ(heldPacket.Find(), nullptr);
  EXPECT_FALSE(THeldObject(packet).Holds());
  // Another world, with an object of the same key.
  db.reset();
  EXPECT_FALSE(heldFleet.SameGame());
  db = std::make_unique<TObjects>();
  Put(otFleet, 1, 44, 1500, 1500);
  EXPECT_EQ(heldFleet.Find(), nullptr);
}

}  // namespace
}  // namespace WorldTest
