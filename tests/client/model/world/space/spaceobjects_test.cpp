/*
 * Checks how minefields, wormholes, packets and debris behave from the server message that brings
 * them to the saved record. A test packs a message, Send passes it to the object database, and
 * Find fetches the object so that its fields, links, names, filters and table rows can be
 * compared. Events gather in the fixture for the whole of a test, so the expected counts are
 * running totals. Pointers from Find last until the object is removed or ExpectSurvivesSaveAndLoad
 * replaces the database; after that the objects must be fetched again.
 */
#include <gtest/gtest.h>

#include "client/foundation/config/interfsettings.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/core/sector.h"
#include "client/model/world/space/debris.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/model/world/space/wormhole.h"
#include "spacefixture.h"

namespace SpaceTest {
namespace {

TEST_F(Space, MinefieldRadiusAndShrinkEvents) {
  // 300 mines of kind 0: sqrt(300 / 3pi) = 5.64 light years -> 5.
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(1).Position(5000, 5000).U8(0).U32(300).F32(0.5f).Take()));
  auto* field = Find<TMineField>(otMineField, 1, 9);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->RadiusLY, 5);
  // The range is in map units: 5 light years at 100 units each. The fraction left of 5.64 is
  // already dropped.
  EXPECT_EQ(field->GetRange(0), 500);
  // The message carries the decay as 0.5 and the field keeps it a hundred times larger, which is
  // also how it is saved.
  EXPECT_FLOAT_EQ(field->MineDecay, 50.0f);
  EXPECT_STREQ(field->GetName().c_str(), "Standard #9");
  // A kind past the density table counts as kind 0.
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(3).Position(5000, 5000).U8(7).U32(300).Take()));
  EXPECT_EQ(field->RadiusLY, 5);
  EXPECT_STREQ(field->GetName().c_str(), "Standard #9");
  // The pick radius (500 units here) caps a large field.
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(3).Position(5000, 5000).U8(1).U32(1000000).Take()));
  // At density 10 a million mines give sqrt(1000000 / 10pi), about 178 light years, but 500 units
  // at 100 to the light year leave 5.
  EXPECT_EQ(field->RadiusLY, 5);

  // Shrinking with MFFR 50: 10 -> 5 light years records nothing, 10 -> 4 records 60.0.
  MFFR = 50;
  // The counts lie just above 10pi times the squared radius, because the root is cut down to a
  // whole number: 3142 gives 10.0007 and so 10, while 3141 would give 9.
  const uint32_t mines10 = 3142, mines5 = 786, mines4 = 503;  // radii 10, 5 and 4 at density 10
  m_Game.Server.ServerParams.UniverseSize = 100;
  // A larger half sector raises the pick radius. With the earlier cap of 5 light years the field
  // could not reach radius 10 and there would be no shrinking to measure.
  m_Game.Server.HalfSectorSize = 5000;
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(3).Position(5000, 5000).U8(1).U32(mines10).Take()));
  ASSERT_EQ(field->RadiusLY, 10);
  // Sub-code 2 brings a new count and decay but no position or kind, so the field must keep its
  // own. At the density of kind 0 these 786 mines would give radius 9, not 5.
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(2).U32(mines5).F32(0).Take()));
  // The loss is measured on the radius, not on the mines: (10 - 5) / 10 is 50%, which equals MFFR
  // and does not exceed it. By mines it would be about 75% and an event would be due.
  EXPECT_EQ(field->RadiusLY, 5);
  EXPECT_TRUE(events.events.empty());
  // Growing back to 10 sets the starting radius for the next shrink and records no event itself,
  // as the count of one below confirms.
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(3).Position(5000, 5000).U8(1).U32(mines10).Take()));
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(2).U32(mines4).F32(0).Take()));
  ASSERT_EQ(field->RadiusLY, 4);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].head.Template, 60);
  // (10 - 4) / 10 gives the 60.0. The text comes from template M060 in the fixture's language
  // file, with the field's number as PM1 and the percentage as PM2.
  EXPECT_EQ(events.events[0].text, "Minefield 9 shrank by 60.0%");
  MFFR = DefaultMFFR;

  // Loss of an own field records event 59; another player's field goes quietly.
  ASSERT_TRUE(Send(Message().Key(otMineField, 4, 0, 10).U8(3).Position(100, 100).U8(0).U32(30).Take()));
  ASSERT_TRUE(Send(Message().Key(otMineField, 4, 0, 10).U8(5).Take()));
  EXPECT_EQ(events.events.size(), 1u);
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(4).Take()));
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[1].head.Template, 59);
  EXPECT_EQ(events.events[1].text, "Minefield 9 gone");
  EXPECT_EQ(events.events[1].head.X, 5000);
  // Refresh of a field never placed is refused and leaves nothing.
  EXPECT_FALSE(Send(Message().Key(otMineField, 1, 0, 11).U8(2).U32(5).F32(0).Take()));
  EXPECT_EQ(Find<TMineField>(otMineField, 1, 11), nullptr);
}

// The mine count is the server's and so is the map's scale: a field of every
// mine there can be, on a map of many units to the light year, is as large as
// a pick reaches, not a radius past any integer.
TEST_F(Space, TheLargestMinefieldOnTheFinestMapStopsAtThePickRadius) {
  // The scale and the half sector must be set before the message is sent, since the radius is
  // worked out from them as it is read. 4000000 / 200000 gives the 20 light years expected below.
  m_Game.Server.ServerParams.UnitsPerYear = 200000;
  m_Game.Server.HalfSectorSize = 4000000;
  // Uncapped, this count gives about 21347 light years, or some 4.27 thousand million units, past
  // a signed 32-bit integer. The limit therefore has to hold before the result is turned into one.
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 9).U8(3).Position(5000, 5000).U8(0).U32(0xFFFFFFFFu).Take()));
  auto* field = Find<TMineField>(otMineField, 1, 9);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->RadiusLY, 20);
}

// One field each for the player, an ally and an enemy shows that the filter goes by the relation
// of the owner. With 30 mines of kind 0 the radius is sqrt(30 / 3pi) = 1.78, shown as 1.
TEST_F(Space, MinefieldFilterClasses) {
  ASSERT_TRUE(Send(Message().Key(otMineField, 1, 0, 1).U8(1).Position(100, 100).U8(0).U32(30).F32(0).Take()));
  ASSERT_TRUE(Send(Message().Key(otMineField, 2, 0, 2).U8(3).Position(200, 100).U8(0).U32(30).Take()));
  ASSERT_TRUE(Send(Message().Key(otMineField, 4, 0, 3).U8(3).Position(300, 100).U8(0).U32(30).Take()));
  MineFieldFilterMode = 2;
  MineFieldFilterClasses = 4 | 8;  // the enemy fields only
  db->ApplyScannerFilter(otMineField);
  EXPECT_TRUE(Find<TMineField>(otMineField, 1, 1)->IsHidden());
  EXPECT_TRUE(Find<TMineField>(otMineField, 2, 2)->IsHidden());
  EXPECT_FALSE(Find<TMineField>(otMineField, 4, 3)->IsHidden());
  Table table;
  // The filter hides fields on the map, but this table still lists all three, the two hidden ones
  // included.
  db->FillOtherTable(table, false, otMineField);
  ASSERT_EQ(table.rows.size(), 3u);
  for (const TTableRow& row : table.rows) EXPECT_STREQ(row.Cells[4].Text.c_str(), "R: 1LY M: 30");
}

TEST_F(Space, WormholeLinksDiscoveryAndRemoval) {
  // The first report names a partner not yet known: no link, one event.
  ASSERT_TRUE(Send(Message()
                       .Key(otWormhole, 0, 0, 1)
                       .U8(3)
                       .Position(1000, 1000)
                       .U8(1)
                       .U16(900)
                       .U8(18)
                       .Key(otWormhole, 0, 0, 2)
                       .Take()));
  // This pointer stays in use over the following messages, because a later report with the same
  // key updates the object in place.
  auto* a = Find<TWormhole>(otWormhole, 0, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Link(), nullptr);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].text, "Wormhole 1 found");
  EXPECT_EQ(events.events[0].head.ObjectFlag, 1);
  // During a repair the first placement is quiet.
  m_Game.Server.UniverseState |= usRepair;
  ASSERT_TRUE(Send(Message()
                       .Key(otWormhole, 0, 0, 2)
                       .U8(3)
                       .Position(8000, 8000)
                       .U8(1)
                       .U16(0)
                       .U8(3)
                       .Key(otWormhole, 0, 0, 1)
                       .Take()));
  // The repair flag has to go again before the next report. Otherwise the unchanged event count
  // would prove nothing about reports of a wormhole already known.
  m_Game.Server.UniverseState &= static_cast<uint16_t>(~usRepair);
  auto* b = Find<TWormhole>(otWormhole, 0, 2);
  // The partner named here is already in the world, so this end links at once. A report sets the
  // link of its own wormhole and leaves the other end to its own report.
  EXPECT_EQ(b->Link(), a);
  // A later report links the first end; later reports record nothing.
  ASSERT_TRUE(Send(Message()
                       .Key(otWormhole, 0, 0, 1)
                       .U8(3)
                       .Position(1100, 1000)
                       .U8(1)
                       .U16(900)
                       .U8(18)
                       .Key(otWormhole, 0, 0, 2)
                       .Take()));
  EXPECT_EQ(a->Link(), b);
  EXPECT_EQ(events.events.size(), 1u);
  // Sub-codes 1 and 2 are not for wormholes.
  m_Game.Server.MessageTrace = "";
  EXPECT_FALSE(Send(Message().Key(otWormhole, 0, 0, 1).U8(1).Take()));
  // Find gives -1 when the text is absent, so this asks that the refused message has left its note
  // in the trace, which was emptied just before.
  EXPECT_NE(Server().MessageTrace.Find("end unpack "), -1);

  Table table;
  db->FillOtherTable(table, false, otWormhole);
  ASSERT_EQ(table.rows.size(), 2u);
  // Rows are told apart by the object they point to, so the test does not depend on their order.
  // Speed 18 has the fixture's label Still, while speed 3 is shown as a distance.
  for (const TTableRow& row : table.rows) {
    if (row.Cells[1].Object == a) {
      EXPECT_STREQ(row.Cells[4].Text.c_str(), "Stable: Still -> #:2");
      EXPECT_STREQ(row.Cells[1].Text.c_str(), "Wormhole #1");
    } else {
      EXPECT_STREQ(row.Cells[4].Text.c_str(), "Stable: 16LY -> #:1");
    }
  }
  ExpectSurvivesSaveAndLoad();
  // Saving and loading has destroyed the old objects, so both ends are fetched anew before their
  // links are compared.
  a = Find<TWormhole>(otWormhole, 0, 1);
  b = Find<TWormhole>(otWormhole, 0, 2);
  ASSERT_EQ(a->Link(), b);

  // Leaving sight unlinks the partner, and the next save stores no key for it.
  m_Game.World.MapFocus = b;
  ASSERT_TRUE(Send(Message().Key(otWormhole, 0, 0, 1).U8(5).Take()));
  EXPECT_EQ(b->Link(), nullptr);
  ExpectSurvivesSaveAndLoad();
  EXPECT_EQ(Find<TWormhole>(otWormhole, 0, 2)->Link(), nullptr);

  // An empty link key from the server unlinks both ends.
  ASSERT_TRUE(Send(
      Message().Key(otWormhole, 0, 0, 3).U8(3).Position(300, 300).U8(0).U16(0).U8(18).Key(otWormhole, 0, 0, 2).Take()));
  auto* c = Find<TWormhole>(otWormhole, 0, 3);
  b = Find<TWormhole>(otWormhole, 0, 2);
  // This second report is needed for a mutual pair: the one above linked c to b, and b gets its
  // link to c here.
  ASSERT_TRUE(Send(Message()
                       .Key(otWormhole, 0, 0, 2)
                       .U8(3)
                       .Position(8000, 8000)
                       .U8(1)
                       .U16(0)
                       .U8(3)
                       .Key(otWormhole, 0, 0, 3)
                       .Take()));
  ASSERT_EQ(c->Link(), b);
  ASSERT_EQ(b->Link(), c);
  ASSERT_TRUE(Send(Message().Key(otWormhole, 0, 0, 3).U8(3).Position(300, 300).U8(0).U16(0).U8(18).NoKey().Take()));
  EXPECT_EQ(c->Link(), nullptr);
  EXPECT_EQ(b->Link(), nullptr);

  // A pair known at one end only: the end that leaves takes the other's link
  // with it, so nothing points at a wormhole that has gone.
  ASSERT_TRUE(Send(
      Message().Key(otWormhole, 0, 0, 3).U8(3).Position(300, 300).U8(0).U16(0).U8(18).Key(otWormhole, 0, 0, 2).Take()));
  ASSERT_EQ(c->Link(), b);
  ASSERT_EQ(b->Link(), nullptr);
  // The wormhole that leaves has no link of its own, so c cannot be reached by following it. The
  // removal has to find whoever points at b, or c would keep a dangling pointer.
  ASSERT_TRUE(Send(Message().Key(otWormhole, 0, 0, 2).U8(5).Take()));
  EXPECT_EQ(c->Link(), nullptr);
  ExpectSurvivesSaveAndLoad();
}

TEST_F(Space, PacketMessagesEventsAndTarget) {
  ASSERT_TRUE(Send(Message().Key(otMineField, 2, 0, 50).U8(3).Position(9000, 9000).U8(0).U32(30).Take()));
  // Sub-code 1 carries everything: position, heading, warp, target key, three minerals and the
  // decay. The target's key has 99 where the field was sent with 0, and the field is found all the
  // same, so that part does not count in the match.
  ASSERT_TRUE(Send(Message()
                       .Key(otMineralPacket, 4, 0, 6)
                       .U8(1)
                       .Position(2000, 3000)
                       .U16(4500)
                       .U8(7)
                       .Key(otMineField, 2, 99, 50)
                       .F32(0)
                       .F32(12)
                       .F32(3.5f)
                       .F32(0.25f)
                       .Take()));
  // The two event messages below leave this packet in the world, so the pointer serves until the
  // database is saved and loaded.
  auto* packet = Find<TMineralPacket>(otMineralPacket, 4, 6);
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(packet->Target, Find<TListObject>(otMineField, 2, 50));
  EXPECT_EQ(packet->Warp, 7);
  EXPECT_STREQ(packet->GetName().c_str(), "Enemy - Packet #6");
  // 2 keeps warp, decay and target.
  ASSERT_TRUE(Send(
      Message().Key(otMineralPacket, 4, 0, 6).U8(2).Position(2100, 3000).U16(100).F32(0).F32(12).F32(3.5f).Take()));
  EXPECT_EQ(packet->Warp, 7);
  EXPECT_EQ(packet->Heading, 100);
  EXPECT_FLOAT_EQ(packet->Packet.Decay, 0.25f);
  EXPECT_NE(packet->Target, nullptr);
  EXPECT_EQ(packet->Position, (TPoint{2100, 3000}));
  // 0x10 and 0x11: events without an object.
  ASSERT_TRUE(Send(Message().Key(otMineralPacket, 4, 0, 6).U8(0x10).Take()));
  // Sub-code 0x11 is followed by the player who took the packet. Without that byte, as in the last
  // message of this group, the message is refused.
  ASSERT_TRUE(Send(Message().Key(otMineralPacket, 4, 0, 6).U8(0x11).U8(2).Take()));
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[0].text, "Packet 6 scattered");
  EXPECT_EQ(events.events[1].text, "Packet 6 taken by Ally #2 (Elves)");
  EXPECT_EQ(events.events[1].head.ObjectFlag, 0);
  EXPECT_EQ(GetLE32(events.events[1].head.Key), 0u);
  EXPECT_FALSE(Send(Message().Key(otMineralPacket, 4, 0, 6).U8(0x11).Take()));

  // An own packet stays visible under every race filter.
  ASSERT_TRUE(Send(
      Message().Key(otMineralPacket, 1, 0, 7).U8(3).Position(2000, 3500).U16(0).U8(3).F32(0).F32(0).F32(1).Take()));
  RaceFilterMode = 2;
  db->ApplyScannerFilter(otMineralPacket);
  EXPECT_FALSE(Find<TMineralPacket>(otMineralPacket, 1, 7)->IsHidden());
  EXPECT_TRUE(packet->IsHidden());
  // The filter mode is a global setting, so it is put back as soon as the check is done.
  RaceFilterMode = 0;

  Table table;
  db->FillOtherTable(table, false, otMineralPacket);
  for (const TTableRow& row : table.rows) {
    if (row.Cells[1].Object == packet) {
      // A mineral with nothing in it is left out, here the first one. Packets hold fractions and
      // show one decimal; each entry ends with a space.
      EXPECT_STREQ(row.Cells[4].Text.c_str(), "Bo: 12.0kT Ge: 3.5kT ");
    }
  }

  // Save and load point at the same target; a target gone from the world is stored as no key.
  ExpectSurvivesSaveAndLoad();
  packet = Find<TMineralPacket>(otMineralPacket, 4, 6);
  ASSERT_EQ(packet->Target, Find<TListObject>(otMineField, 2, 50));
  ASSERT_TRUE(Send(Message().Key(otMineField, 2, 0, 50).U8(4).Take()));
  ExpectSurvivesSaveAndLoad();
  EXPECT_EQ(Find<TMineralPacket>(otMineralPacket, 4, 6)->Target, nullptr);
}

TEST_F(Space, DebrisDiscoveryEventNamesAndRows) {
  ASSERT_TRUE(Send(Message().Key(otDebris, 0, 0, 3).U8(3).Position(700, 800).I32(0).I32(120).I32(0).Take()));
  ASSERT_TRUE(Send(Message().Key(otDebris, 0, 0, 3).U8(3).Position(700, 800).I32(0).I32(121).I32(0).Take()));
  ASSERT_TRUE(Send(Message().Key(otDebris, 2, 0, 4).U8(3).Position(900, 800).I32(5).I32(0).I32(0).Take()));
  ASSERT_TRUE(Send(Message().Key(otDebris, 0, 0, 5).U8(1).Position(1900, 800).I32(5).I32(0).I32(0).Take()));
  // Of the four reports only the first counts as a discovery. The second repeats a known heap, the
  // third has an owner, and the fourth comes with sub-code 1 instead of 3.
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].head.Template, 118);
  EXPECT_EQ(events.events[0].text, "Debris found");
  EXPECT_EQ(events.events[0].head.X, 700);
  // The object's number sits in the second four bytes of the event's key.
  EXPECT_EQ(GetLE32(events.events[0].head.Key + 4), 3u);

  auto* ownerless = Find<TDebris>(otDebris, 0, 3);
  EXPECT_STREQ(ownerless->GetName().c_str(), "??? - Debris #3");
  RaceFilterMode = 1;
  RaceFilterClasses = 0;
  db->ApplyScannerFilter(otDebris);
  // With no class selected the filter hides the owned heap, but a heap without an owner belongs to
  // no class and stays visible.
  EXPECT_FALSE(ownerless->IsHidden());
  EXPECT_TRUE(Find<TDebris>(otDebris, 2, 4)->IsHidden());
  RaceFilterMode = 0;

  Table table;
  db->FillOtherTable(table, false, otDebris);
  for (const TTableRow& row : table.rows) {
    if (row.Cells[1].Object != ownerless) continue;
    EXPECT_STREQ(row.Cells[3].Text.c_str(), "???");
    EXPECT_EQ(row.Cells[3].Player, 0);
    // Debris holds whole numbers, so no decimal is shown, unlike a packet. The 121 also proves
    // that the second report replaced the 120 of the first.
    EXPECT_STREQ(row.Cells[4].Text.c_str(), "Bo: 121kT ");
  }
  // 2 refreshes a placed heap only.
  ASSERT_TRUE(Send(Message().Key(otDebris, 2, 0, 4).U8(2).I32(1).I32(2).I32(3).Take()));
  EXPECT_EQ(Find<TDebris>(otDebris, 2, 4)->Debris.Contents[2], 3);
  EXPECT_FALSE(Send(Message().Key(otDebris, 2, 0, 99).U8(2).I32(1).I32(2).I32(3).Take()));
  ExpectSurvivesSaveAndLoad();
  EXPECT_EQ(Find<TDebris>(otDebris, 2, 4)->Debris.Contents[1], 2);
}

TEST_F(Space, LocationIsANeighbouringPlanetOnlyForAnObjectFlaggedAtIt) {
  auto* planet = static_cast<TListObject*>(CreateObjectByType(otPlanet));
  ASSERT_NE(planet, nullptr);
  planet->Position = {700, 800};
  planet->Object.IdName = 12;
  // The planet goes straight into its sector, without a message. It needs its position first, so
  // that the heap arriving at the same point finds it as a neighbour.
  SectorInsertObject(db->HoldingSector(700, 800), planet);
  ASSERT_TRUE(Send(Message().Key(otDebris, 0, 0, 3).U8(3).Position(700, 800).I32(0).I32(120).I32(0).Take()));
  auto* debris = Find<TDebris>(otDebris, 0, 3);
  ASSERT_NE(debris, nullptr);
  ASSERT_NE(debris->Neighbours, nullptr);
  ASSERT_EQ(debris->Neighbours->FirstPlanet(), planet);
  TTableRow beside;
  debris->FillTableRow(beside);
  EXPECT_STREQ(beside.Cells[2].Text.c_str(), "Space (x:7.000 y:8.000)");
  // Sharing the point is not enough: until this flag is set, the row gives the coordinates in
  // light years, 700 / 100 and 800 / 100.
  debris->Object.Flags |= ofAtPlanet;
  TTableRow at;
  debris->FillTableRow(at);
  EXPECT_STREQ(at.Cells[2].Text.c_str(), planet->GetName().c_str());
  EXPECT_EQ(at.Cells[2].Sort, 750);
}

TEST_F(Space, RecordsOfEachKindHaveTheirBytes) {
  ASSERT_TRUE(Send(Message().Key(otDebris, 2, 0, 4).U8(3).Position(900, 800).I32(5).I32(6).I32(7).Take()));
  ASSERT_TRUE(Send(Message().Key(otMineField, 2, 0, 5).U8(1).Position(900, 800).U8(1).U32(30).F32(0.5f).Take()));
  ASSERT_TRUE(Send(Message().Key(otWormhole, 0, 0, 6).U8(3).Position(900, 800).U8(2).U16(7).U8(8).NoKey().Take()));
  ASSERT_TRUE(
      Send(Message().Key(otMineralPacket, 2, 0, 7).U8(3).Position(900, 800).U16(9).U8(3).F32(1).F32(2).F32(3).Take()));
  struct Case {
    uint8_t type, owner;
    uint32_t id;
    std::vector<uint8_t> record;
  };
  // The stored order differs from the message's: a wormhole sends its kind before heading and
  // speed but saves it after them. Values a message did not bring are saved as empty, so the
  // packet, sent with sub-code 3, ends in a decay of 0 and no target key.
  const Case cases[] = {
      {otDebris, 2, 4, Message().ListObjectRecord(900, 800, 5, 0, 2, 4, 1000).I32(5).I32(6).I32(7).Take()},
      {otMineField, 2, 5, Message().ListObjectRecord(900, 800, 4, 0, 2, 5, 1000).U8(1).I32(0).U32(30).F32(50).Take()},
      {otWormhole, 0, 6, Message().MovableRecord(900, 800, 3, 0, 0, 6, 1000, "", 7, 8).U8(2).NoKey().Take()},
      {otMineralPacket, 2, 7,
       Message().MovableRecord(900, 800, 6, 0, 2, 7, 1000, "", 9, 3).F32(1).F32(2).F32(3).F32(0).NoKey().Take()},
  };
  // Each object is saved alone and compared byte for byte. This catches a changed field order or
  // width, which a save and load by the same code could miss.
  for (const Case& c : cases) {
    TListObject* o = db->FindObject(TObjectKey::Make(c.type, c.owner, 0, c.id));
    ASSERT_NE(o, nullptr);
    TByteWriter out;
    ASSERT_TRUE(o->Save(out));
    EXPECT_EQ(out.Vector(), c.record) << int(c.type);
  }
  ExpectSurvivesSaveAndLoad();
}

}  // namespace
}  // namespace SpaceTest
