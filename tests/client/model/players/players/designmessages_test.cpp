/*
 * Runs design messages built byte by byte through UnpackDesigns in a two-player game and checks
 * the design lists, the trace, the notices and the calls to the world; the last test goes the
 * other way, from a design to command bytes. A message's first byte picks its sub-kind, and the
 * trace is cleared before a message is applied, so a trace check covers that message alone. A hull
 * byte is the hull index shifted left by one, with the low bit set for ship hulls: 3 is ship hull
 * 1, 6 is starbase hull 3.
 */
#include "client/model/players/players/designmessages.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/messagefixture.h"
#include "support/commandcapture.h"

using namespace Game;
using ModelTest::MessageGame;
using ModelTest::Tech;
using TestSupport::Message;

namespace {

// Two ship hulls, a starbase hull in category 12 and one component, (2, 0). The refusal tests
// depend on the gaps: adding ship hull 4 or component (2, 5) would make their records acceptable.
std::vector<TestSupport::TechItem> Catalogue() {
  return {Tech(0, 0, ModelTest::HullRecord(0, {{1, 0xFFFF}, {2, 0xFFFF}})),
          Tech(0, 1, ModelTest::HullRecord(0, {{1, 0xFFFF}})), Tech(12, 0, ModelTest::HullRecord(12, {{4, 0xFFFF}})),
          Tech(2, 0)};
}

std::vector<uint8_t> PlanBody(uint8_t flags) {
  std::vector<uint8_t> body = {flags, 0, 0, 0, 0};
  for (uint8_t c = 0; c < 13; ++c) body.push_back(c);
  return body;
}

// An own-design record.
Message& OwnRecord(Message& m, uint8_t number, uint8_t player, const char* name, uint8_t predecessor, uint32_t counter,
                   uint8_t hull = 1) {
  // After the three counters come the slot count 2 and two groups of three bytes: component (2, 0)
  // once, then an empty slot. The counters differ by one so that a mix-up shows: a base of 20 must
  // give IsUsed 22.
  return m.U8(number)
      .U8(player)
      .Text(name)
      .U8(0)
      .U8(hull)
      .U8('B')
      .U8(predecessor)
      .U8(255)
      .U32(counter)
      .U32(counter + 1)
      .U32(counter + 2)
      .U8(2)
      .U8(2)
      .U8(0)
      .U8(1)
      .U8(0)
      .U8(255)
      .U8(0)
      .Bytes(PlanBody(bpRam));
}

std::unique_ptr<TDesignItem> OnHull(uint8_t kind, const char* name) {
  auto d = std::make_unique<TDesignItem>();
  d->Kind = kind;
  d->Name = name;
  return d;
}

struct DesignGame : MessageGame {
  DesignGame() : MessageGame(Catalogue()) {}
  // UnpackDesigns gets the own list even for a message about another player, whose list it reaches
  // through the player number in the record.
  bool Apply(const std::vector<uint8_t>& bytes) {
    TByteReader in(bytes);
    Server.MessageTrace = "";
    return UnpackDesigns(Self().Designs, in);
  }
};

}  // namespace

TEST(DesignMessages, SelfRecordsNewAndExisting) {
  DesignGame game;
  ASSERT_TRUE(game.loaded);
  TPlayerDesigns& own = game.Self().Designs;
  // Design 2 has to exist before the message: the record for design 4 names it as predecessor, and
  // the link is written into design 2.
  own.SetDesign(2, OnHull(1, "Old"));
  auto existing = OnHull(1, "Before");
  // The record for design 5 carries alias 'B', so finding 'Q' afterwards proves that the existing
  // alias wins over the message.
  existing->Alias = 'Q';
  existing->Mark = 1;
  own.SetDesign(5, std::move(existing));

  Message m;
  m.U8(1).U8(3);
  OwnRecord(m, 4, 1, "Scout", 2, 10);
  OwnRecord(m, 5, 1, "After", 255, 20);
  OwnRecord(m, 6, 2, "NotMine", 255, 30);  // another player's: ignored
  ASSERT_TRUE(game.Apply(m.Take()));
  EXPECT_STREQ(Server().MessageTrace.c_str(), "Self ");
  ASSERT_NE(own.Design(4), nullptr);
  EXPECT_STREQ(own.Design(4)->Name.c_str(), "Scout");
  EXPECT_EQ(own.Design(4)->Plan.Design, 4);
  EXPECT_EQ(own.Design(4)->Plan.Flags, bpRam);
  EXPECT_EQ(own.Design(2)->Related, 4);  // hangs under its successor
  EXPECT_STREQ(own.Design(5)->Name.c_str(), "After");
  EXPECT_EQ(own.Design(5)->Alias, 'Q');  // kept
  EXPECT_EQ(own.Design(5)->Mark, 1);
  EXPECT_EQ(own.Design(5)->IsUsed, 22u);
  EXPECT_EQ(own.Design(6), nullptr);
  EXPECT_EQ(own.Time(), Server().ServerParams.ModelTime);
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (ModelTest::Notification{7, 1, 1}));

  // A design number beyond the list is refused whole: nothing of the message applies.
  Message bad;
  bad.U8(1).U8(2);
  // The acceptable record comes first, so a missing design 8 shows that a later bad record keeps
  // it out too.
  OwnRecord(bad, 8, 1, "Fine", 255, 1);
  OwnRecord(bad, 100, 1, "TooFar", 255, 1);
  EXPECT_FALSE(game.Apply(bad.Take()));
  EXPECT_EQ(own.Design(8), nullptr);
}

TEST(DesignMessages, ARecordADesignInItsSlotRefusesFailsTheWholeMessage) {
  DesignGame game;
  TPlayerDesigns& own = game.Self().Designs;
  own.SetDesign(5, OnHull(1, "Kept"));
  // 77 differs from the fixture's model time of 1000, so a list stamped despite the refusal would
  // show.
  own.SetTime(77);
  TPlayerDesigns& seen = game.Other().Designs;
  seen.SetDesign(7, OnHull(1, "Seen"));
  seen.SetTime(77);
  const size_t notices = ModelTest::SmallGame::Sent().size();

  // A new design 8, then design 5 on a hull the catalogue lacks.
  Message self;
  self.U8(1).U8(2);
  OwnRecord(self, 8, 1, "Fine", 255, 1);
  OwnRecord(self, 5, 1, "Unknown hull", 255, 1, 9);
  // Design 7 of player 2 on the same hull, with a component the catalogue lacks.
  Message alien;
  alien.U8(2).U8(1).U8(7).U8(2).Text("Unknown part").U8(0).U8(1).U8(1).U8(2).U8(5).U8(1);
  for (Message* m : {&self, &alien}) {
    EXPECT_FALSE(game.Apply(m->Take()));
    EXPECT_NE(std::string(Server().MessageTrace.c_str()).find("design refused"), std::string::npos);
  }
  EXPECT_EQ(own.Design(8), nullptr);
  EXPECT_STREQ(own.Design(5)->Name.c_str(), "Kept");
  EXPECT_EQ(own.Time(), 77u);
  EXPECT_STREQ(seen.Design(7)->Name.c_str(), "Seen");
  EXPECT_EQ(seen.Time(), 77u);
  EXPECT_EQ(ModelTest::SmallGame::Sent().size(), notices);
}

// Two runs that differ only in the world's answer. The old design stands on ship hull 0 and the
// record brings hull byte 3, ship hull 1, so the world is asked once in both runs; true keeps the
// old design in slot 0, false lets it go.
TEST(DesignMessages, AlienHullChangeMovesTheOldDesignWhileObjectsUseIt) {
  for (bool used : {true, false}) {
    DesignGame game;
    TestSupport::WorldRecorder world;
    world.replaceAnswer = used;
    TPlayerDesigns& list = game.Other().Designs;
    list.SetDesign(7, OnHull(1, "Old hull"));
    // Design 7 now on ship hull 1, with one shield.
    ASSERT_TRUE(
        game.Apply(Message().U8(2).U8(1).U8(7).U8(2).Text("Raider").U8(0).U8(3).U8(1).U8(2).U8(0).U8(1).Take()));
    EXPECT_STREQ(Server().MessageTrace.c_str(), "Alien ");
    ASSERT_NE(list.Design(7), nullptr);
    EXPECT_STREQ(list.Design(7)->Name.c_str(), "Raider");
    EXPECT_EQ(list.Design(7)->HullIndex(), 1);
    EXPECT_NE(game.Other().Technologies.Item(0, 1), nullptr);  // the hull became known
    EXPECT_NE(game.Other().Technologies.Item(2, 0), nullptr);
    ASSERT_EQ(world.replaced.size(), 1u);
    EXPECT_EQ(world.replaced[0], std::make_tuple(7, 0, 2, 7));
    if (used) {
      ASSERT_NE(list.Design(0), nullptr);
      EXPECT_STREQ(list.Design(0)->Name.c_str(), "Old hull");
    } else {
      EXPECT_EQ(list.Design(0), nullptr);
    }
    EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (ModelTest::Notification{7, 2, 2}));
  }
}

TEST(DesignMessages, SmallSubKinds) {
  DesignGame game;
  TestSupport::WorldRecorder world;
  TPlayerDesigns& own = game.Self().Designs;
  own.SetDesign(1, OnHull(1, "A"));
  own.SetDesign(3, OnHull(1, "B"));

  ASSERT_TRUE(game.Apply(Message().U8(4).U8(1).U32(5).U32(6).U32(7).Take()));
  EXPECT_EQ(own.Design(1)->WasIsBuild, 6u);
  // An unknown target is no error: the message is accepted and the relation reads NoDesign.
  ASSERT_TRUE(game.Apply(Message().U8(5).U8(1).U8(9).Take()));  // no design 9
  EXPECT_EQ(own.Design(1)->Related, NoDesign);
  ASSERT_TRUE(game.Apply(Message().U8(5).U8(1).U8(3).Take()));
  EXPECT_EQ(own.Design(1)->Related, 3);
  ASSERT_TRUE(game.Apply(Message().U8(6).U8(3).U8('Z').Take()));
  EXPECT_EQ(own.Design(3)->Alias, 'Z');
  // The byte 0xAA lies behind the 18 bytes of the plan. Apply would hide its reader, so the test
  // makes its own and sees that just this byte is left.
  std::vector<uint8_t> plan = Message().U8(7).U8(50).Bytes(PlanBody(0)).U8(0xAA).Take();
  TByteReader in(plan);
  ASSERT_TRUE(UnpackDesigns(own, in));  // no design 50: the plan is still read
  EXPECT_EQ(in.Remaining(), 1u);
  ASSERT_TRUE(game.Apply(Message().U8(7).U8(3).Bytes(PlanBody(bpRam | bpSingleTrack)).Take()));
  EXPECT_EQ(own.Design(3)->Plan.Flags, bpRam | bpSingleTrack);
  EXPECT_EQ(own.Design(3)->Plan.Design, 3);

  ASSERT_TRUE(game.Apply(Message().U8(3).U8(3).U8(1).Take()));
  EXPECT_EQ(own.Design(3), nullptr);
  EXPECT_EQ(own.Design(1)->Related, NoDesign);                  // took the dropped design's own relation
  ASSERT_TRUE(game.Apply(Message().U8(3).U8(4).U8(9).Take()));  // an absent player
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (ModelTest::Notification{7, 3, 0}));
  EXPECT_EQ(world.droppedDesigns, (std::vector<std::pair<int, int>>{{3, 1}, {4, 9}}));

  EXPECT_FALSE(game.Apply(Message().U8(8).Take()));
  EXPECT_STREQ(Server().MessageTrace.c_str(), "end unpack ");
  // Ends after the first of three counters: the read fails, yet the trace already names the
  // sub-kind.
  EXPECT_FALSE(game.Apply(Message().U8(4).U8(1).U32(5).Take()));
  EXPECT_STREQ(Server().MessageTrace.c_str(), "RefreshBuild ");
}

TEST(DesignMessages, CommandBytes) {
  TestSupport::CommandCapture capture;
  TDesignItem station;
  station.Kind = 3 << 1;  // starbase hull 3
  station.Name = "Dock";
  station.Alias = 'D';
  station.SlotCount = 3;
  // The first slot has count 0 and is left out, so the command announces two slots and gives their
  // positions, 1 and 2.
  station.Slots = {{2, 0, 0}, {2, 1, 4}, {10, 2, 1}};
  TDesignItem ship;
  ship.Kind = (5 << 1) | 1;
  ship.Name = "S";

  ASSERT_TRUE(SendDesign(station, NoDesign));
  ASSERT_TRUE(SendDesign(ship, 12));
  ASSERT_TRUE(SendDropDesign(7));
  ASSERT_TRUE(SendDesignRelation(7, 2));
  ASSERT_TRUE(SendDesignAlias(7, 'K'));
  // The two 12s differ in meaning: in the first block it is the starbase hull category, followed
  // by hull index 3; in the second it is the design number passed to SendDesign, and no hull is
  // sent. The alias that was not set goes out as 255.
  const std::vector<std::vector<uint8_t>> expected = {
      {3, 1, 12, 3, 'D', 'o', 'c', 'k', 0, 'D', 2, 1, 2, 1, 4, 2, 10, 2, 1},
      {3, 2, 12, 'S', 0, 255, 0},
      {3, 3, 7},
      {3, 4, 7, 2},
      {3, 5, 7, 'K'},
  };
  EXPECT_EQ(capture.blocks, expected);

  capture.Allow(false);
  capture.blocks.clear();
  EXPECT_FALSE(SendDesign(station, NoDesign));
  EXPECT_FALSE(SendDropDesign(7));
  EXPECT_FALSE(SendDesignRelation(7, 2));
  EXPECT_FALSE(SendDesignAlias(7, 'K'));
  EXPECT_TRUE(capture.blocks.empty());
}
