/*
 * Feeds planets hand-built byte records and checks what they leave behind: fields, building,
 * starbase, events and the saved bytes. Most tests follow one path: create a planet, deliver a
 * message whose first byte is its code, then read the planet and the number of bytes consumed.
 * Saving a planet doubles as a snapshot, so comparing two saves shows that a refused record
 * changed nothing. Planets, players, designs and the database come from the fixture and are shared
 * within a test, so later steps often build on the state earlier ones left. Player 1 is the own
 * player and owner 0 means unowned.
 */
#include <cstring>

#include "client/foundation/config/interfsettings.h"

#include "client/foundation/config/serverstate.h"
#include "planetfixture.h"

namespace PlanetTest {
namespace {

// A failed save is recorded with EXPECT rather than ending the caller, so the test goes on with
// whatever bytes were written.
std::vector<uint8_t> Saved(const TPlanet& planet) {
  TByteWriter out;
  EXPECT_TRUE(planet.Save(out));
  return out.Take();
}

TEST_F(Planets, RecordLayoutAndRoundTrip) {
  TPlanet* planet = NewPlanet(3);
  planet->Planet.Flags = 0xA1;
  planet->Planet.Habitability = -7;
  planet->Planet.TerraformedHabitability = 12;
  planet->Planet.NaturalEnv[2] = 33;
  planet->Planet.Environment[0] = -4;
  planet->Planet.Concentration[1] = 200;
  planet->Planet.Minerals[2] = 0x01020304;
  planet->Planet.Population = 123456;
  const std::vector<uint8_t> bare = Saved(*planet);
  // The 2 stands for one presence byte each for starbase and building, both 0 here. What precedes
  // the planet's own record is the part common to list objects, whose size the next check pins.
  const size_t base = bare.size() - (PlanetRecordSize + 2);
  EXPECT_EQ(base, kListObjectRecordSize);
  const std::vector<uint8_t> record(bare.begin() + base, bare.end());
  // Multi-byte values are little-endian and packed without padding: flags, the two habitabilities,
  // three natural and three current environment bytes, three concentrations, three 32-bit
  // minerals, population, then the presence bytes. Habitability -7 is stored as 0xF9, and
  // population 123456 (0x0001E240) as 40 E2 01 00. Changing the order or width of a field breaks
  // saves already written, and this list is what notices.
  const std::vector<uint8_t> expected = {0xA1, 0xF9, 12, 0, 0, 33, 0xFC, 0, 0, 0,    200,  0,    0, 0, 0,
                                         0,    0,    0,  0, 0, 4,  3,    2, 1, 0x40, 0xE2, 0x01, 0, 0, 0};
  EXPECT_EQ(record, expected);

  // With a starbase (no mass-driver target: no key) and a building.
  planet->StarBase = std::make_unique<TStarBase>();
  planet->StarBase->Player = 1;
  planet->StarBase->Design = 2;
  planet->StarBase->Value = 77;
  planet->StarBase->MDLimit = 500;
  planet->m_pBuilding = std::make_unique<TPlanetBuilding>();
  planet->m_pBuilding->Mines = 9;
  const std::vector<uint8_t> full = Saved(*planet);
  ASSERT_EQ(full.size(), bare.size() + StarBaseRecordSize + 25 + 1);
  // The starbase record starts right after its presence byte, which is why sb[-1] is expected to
  // be 1.
  const uint8_t* sb = full.data() + base + PlanetRecordSize + 1;
  EXPECT_EQ(sb[-1], 1);
  const std::vector<uint8_t> starbase(sb, sb + StarBaseRecordSize);
  EXPECT_EQ(starbase, (std::vector<uint8_t>{1, 2, 0, 77, 0, 0, 0, 18, 0xF4, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));

  // Both the shortest form and the one with starbase and building must load with no bytes left
  // over and save back identically. No relation may be pending, because neither form names a
  // target object.
  for (const std::vector<uint8_t>* bytes : {&bare, &full}) {
    TPlanet back;
    TByteReader in(*bytes);
    ASSERT_TRUE(back.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(db->PendingRelations(), 0u);
    EXPECT_EQ(Saved(back), *bytes);
  }
  // One missing byte at the very end must fail the load, so a truncated record cannot pass as a
  // complete one.
  TByteReader cut(full.data(), full.size() - 1);
  TPlanet shortOne;
  EXPECT_FALSE(shortOne.Load(cut));
}

TEST_F(Planets, FullInfoMakesThePlanetOwnAndKeepsItsBuilding) {
  TPlanet* planet = NewPlanet(2);
  ASSERT_TRUE(Deliver(planet, FullInfo()));
  // One code byte plus 45 of body; the design index at the end of the body is present even when
  // the planet has no starbase.
  EXPECT_EQ(consumed, 1u + 45);
  EXPECT_EQ(planet->Object.IdOwner, 1);
  ASSERT_NE(planet->Building(), nullptr);
  TPlanetBuilding* building = planet->Building();
  EXPECT_EQ(building->Mines, 12);
  EXPECT_EQ(building->Factories, 7);
  EXPECT_EQ(building->PercentAvg, 5);
  EXPECT_EQ(building->LossLast, 100);
  EXPECT_EQ(planet->Planet.Flags, plDetails | plOnlyRemainder | plServerMark);
  EXPECT_EQ(planet->Planet.Population, 250000);
  EXPECT_EQ(planet->Planet.Habitability, 100);
  EXPECT_EQ(planet->LastUpdate, 1000u);
  EXPECT_EQ(Game::World().SelectedObject, planet);
  EXPECT_EQ(std::string(Server().MessageTrace.c_str()), "TPlanet::TM FullInfo ");

  // Design 4 has to exist before the record that names it, since an index without a design is
  // refused further down.
  Starbase(game->Self(), 4, 0, 100);
  ASSERT_TRUE(Deliver(planet, FullInfo(4, 0)));
  // A design index that names a starbase is followed by 15 more bytes: a 32-bit value, a byte, a
  // 16-bit value and an 8-byte target key.
  EXPECT_EQ(consumed, 1u + 45 + 15);
  // The second record updates the building in place. The same pointer is expected, so code that
  // holds the building across a refresh keeps a valid object.
  EXPECT_EQ(planet->Building(), building);
  ASSERT_TRUE(planet->StarBase);
  EXPECT_EQ(planet->StarBase->Design, 4);
  EXPECT_EQ(planet->StarBase->MDWarp, 4);
  EXPECT_EQ(planet->StarBase->MDLimit, 300);
  EXPECT_EQ(planet->Planet.Flags & plStarbaseKind, plDock);
  EXPECT_EQ(building->ScannerIndex, 0);
  EXPECT_EQ(building->PercentAvg, 5);  // (5 + 5 + 5) / 3

  // Indexes that name nothing fail the whole record.
  const auto before = Saved(*planet);
  // The first record names an unknown starbase design, the second an unknown scanner. Equal
  // snapshots mean the indexes are checked before anything is written to the planet.
  for (const Message& bad : {FullInfo(150), FullInfo(255, 9)}) {
    EXPECT_FALSE(Deliver(planet, bad));
    EXPECT_EQ(Saved(*planet), before);
  }
  // A record for a planet of another player strips it first.
  planet->Object.IdOwner = 3;
  ASSERT_TRUE(Deliver(planet, FullInfo()));
  EXPECT_EQ(planet->Object.IdOwner, 1);
  EXPECT_FALSE(planet->StarBase);
  EXPECT_NE(planet->Building(), nullptr);
}

TEST_F(Planets, OwnRecordsCreateAMissingBuilding) {
  TPlanet* planet = NewPlanet(2);
  planet->Object.IdOwner = 1;  // owned, as a RefreshOther left it, without a building
  ASSERT_TRUE(Deliver(planet, Message().U8(2).U8(1).U8(2).U8(3).I32(10).I32(20).I32(30).I32(5000).I8(9).I16(9).U32(0)));
  ASSERT_NE(planet->Building(), nullptr);
  EXPECT_EQ(planet->Building()->PercentLast, 9);
  // The earlier 9 counts twice against the new 3: (9 + 9 + 3) / 3 = 7.
  ASSERT_TRUE(Deliver(planet, Message().U8(2).Zeros(3).I32(1).I32(2).I32(3).I32(4).I8(3).I16(3).U32(0)));
  EXPECT_EQ(planet->Building()->PercentAvg, 7);
  EXPECT_EQ(planet->Planet.Minerals[2], 3);

  TPlanet* other = NewPlanet(3, 2500, 2500);
  other->Object.IdOwner = 1;
  Message m;
  m.U8(18);
  // Message 18 carries building data alone, and it too has to create the building when the planet
  // has none.
  ASSERT_TRUE(Deliver(other, BuildingBlock(m, 0, 3, 4, 0, 255, 255, 255)));
  ASSERT_NE(other->Building(), nullptr);
  EXPECT_EQ(other->Building()->Mines, 3);
  // RefreshSelf on a planet that is not the own player's strips it.
  other->Object.IdOwner = 2;
  // The zeros spell out the body of code 2: three bytes, four 32-bit amounts, a byte with a 16-bit
  // value, and a last 32-bit value. The record is accepted although it costs the planet its owner
  // and building.
  ASSERT_TRUE(Deliver(other, Message().U8(2).Zeros(3 + 16 + 3 + 4)));
  EXPECT_EQ(other->Object.IdOwner, 0);
  EXPECT_EQ(other->Building(), nullptr);
  // A queue message needs a building.
  EXPECT_FALSE(Deliver(other, Message().U8(24).U8(1).I16(0).Zeros(16)));
  // Unlike the queue message, codes 4 and 5 are accepted on this planet, which by now has neither
  // owner nor building.
  EXPECT_TRUE(Deliver(other, Message().U8(4)));
  EXPECT_TRUE(Deliver(other, Message().U8(5)));
}

Message RefreshOther(uint8_t code, uint8_t owner, uint32_t population, bool minerals, bool noConcentrations,
                     uint16_t word = 127, int8_t env = 40) {
  Message m;
  // The owner takes the low 8 bits and the population starts at bit 8, so it must stay below 2^22
  // or it would spill into the two flag bits. Owner 2 with 4000 colonists and minerals gives
  // 0x400FA002.
  const uint32_t header = owner | population << 8 | (minerals ? 1u << 30 : 0) | (noConcentrations ? 1u << 31 : 0);
  m.U8(code).U32(900).U32(header).U16(word).I8(env).I8(env).I8(env).I8(env).I8(env).I8(env);
  // Bit 31 has the inverse sense of bit 30: set, it means the concentrations are left out. When
  // both blocks are present, the concentrations come before the minerals.
  if (!noConcentrations) m.U8(10).U8(20).U8(30);
  if (minerals) m.I32(1).I32(2).I32(3);
  return m;
}

TEST_F(Planets, RefreshOtherSizesOwnerAndUnknownPlayer) {
  TPlanet* planet = NewPlanet(2);
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 2, 4000, true, false)));
  EXPECT_EQ(consumed, 1u + 4 + 4 + 2 + 6 + 3 + 12);
  EXPECT_EQ(planet->Object.IdOwner, 2);
  EXPECT_EQ(planet->Planet.Population, 4000);
  EXPECT_EQ(planet->Planet.Minerals[2], 3);
  EXPECT_TRUE(planet->Planet.Flags & plDetails);
  EXPECT_EQ(planet->LastUpdate, 900u);
  EXPECT_EQ(planet->Planet.Habitability, 100);

  // The second record carries the same time as the first and is still accepted. Minerals it does
  // not announce are reset to 0 and the details flag goes, while omitted concentrations keep their
  // last known values.
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 2, 4000, false, true)));
  EXPECT_EQ(consumed, 1u + 4 + 4 + 2 + 6);
  EXPECT_EQ(planet->Planet.Minerals[2], 0);
  EXPECT_FALSE(planet->Planet.Flags & plDetails);
  EXPECT_EQ(planet->Planet.Concentration[2], 30);  // kept when the record omits them

  // A record cut short (the minerals its header announces are missing) changes nothing.
  const std::vector<uint8_t> kept = Saved(*planet);
  Message cut = RefreshOther(3, 4, 77, false, false);
  cut.U32(0);
  std::vector<uint8_t> bytes = cut.Take();
  // The header follows the code byte and the 32-bit time, so it starts at offset 5, and its
  // highest byte is the fourth of the little-endian word. Bit 30 of the word is bit 6 of that
  // byte, 0x40.
  bytes[5 + 3] |= 0x40;  // header bit 30: 12 bytes of minerals follow, 4 do
  TByteReader in(bytes);
  EXPECT_FALSE(planet->TM(in, {}));
  EXPECT_EQ(Saved(*planet), kept);

  // An owner the player table lacks: reported once in the session, however
  // many planets name one.
  TestSupport::CapturedReports reports{Game::Program()};
  // An unknown owner does not fail the record: it is applied and the planet ends up unowned.
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 9, 4000, false, false)));
  EXPECT_TRUE(reports.Has("on planet#: 2, unknown player #:9"));
  EXPECT_EQ(planet->Object.IdOwner, 0);
  TPlanet* other = NewPlanet(6, 3000, 3000);
  ASSERT_TRUE(Deliver(other, RefreshOther(3, 8, 4000, false, false)));
  EXPECT_EQ(other->Object.IdOwner, 0);
  // The second planet named a different missing player, 8 instead of 9, and still adds no report.
  EXPECT_EQ(reports.All().size(), 1u);

  TPlanet* future = NewPlanet(4, 3500, 3500);
  future->LastUpdate = 5000;
  // With the planet stamped 5000, a record stamped 900 is refused before a byte is read. Being
  // older is not enough for that: the database test below delivers the same 900 to a planet whose
  // full record came at 1000.
  EXPECT_FALSE(Deliver(future, RefreshOther(3, 2, 1, false, false)));
  EXPECT_EQ(consumed, 0u);
}

TEST_F(Planets, ReportEventTemplates) {
  TSelfPlayer& self = game->Self();
  // Immunity takes the third condition out of the score, so the cases vary two values and send 0
  // for the third.
  self.EnvMin[2] = EnvironmentImmune;
  // Scores 50 (value 30) and 5 (value 21): habitability 2, counted as 5.
  struct Case {
    uint8_t owner;
    int8_t env0, env1;
    std::string text;
  } cases[] = {
      {0, 30, 21, "T8|Two|50000|||"}, {2, 30, 21, "T11|Two|Ally ()|50000||"},  {0, 40, 40, "T8|Two|1000000|||"},
      {0, 10, 40, "T10|Two|-50|||"},  {3, 10, 40, "T13|Two|Neutral ()|-50||"},
  };
  TPlanet* planet = NewPlanet(2);
  // The room expected is 10000 colonists for each point of habitability: 5 gives 50000 and 100
  // gives 1000000. An owned planet uses the template three above that of an unowned one and adds
  // the owner's name.
  for (const Case& c : cases) {
    Message m;
    m.U8(7).U32(900).U32(c.owner | 10u << 8).U16(127).I8(c.env0).I8(c.env1).I8(0).I8(c.env0).I8(c.env1).I8(0);
    m.U8(0).U8(0).U8(0);
    planet->LastUpdate = 0;
    ASSERT_TRUE(Deliver(planet, m));
    EXPECT_EQ(LastEvent(), c.text);
  }
  // A terraformer reaches a positive habitability: template 12 / 9.
  Message m;
  m.U8(7).U32(900).U32(0u | 10u << 8).U16(127).I8(15).I8(40).I8(0).I8(15).I8(40).I8(0).U8(0).U8(0).U8(0);
  ASSERT_TRUE(Deliver(planet, m));
  EXPECT_EQ(planet->Planet.Habitability, -25);
  EXPECT_EQ(planet->Planet.TerraformedHabitability, 15);
  // The room follows the terraformed value, not the current one: 15 x 10000 = 150000.
  EXPECT_EQ(LastEvent(), "T9|Two|-25|15|150000|");
  ASSERT_EQ(game->events.back().ObjectFlag, 1);
  // The event refers to the planet by an 8-byte key whose second half is the object's number, here
  // 2.
  EXPECT_EQ(GetLE32(game->events.back().Key + 4), 2u);
}

TEST_F(Planets, ColonizeAndStarbaseRemoval) {
  // The fleet must be in the database before the message arrives, because the event text takes its
  // label and number from the object the key names.
  auto* fleet = Put(otFleet, 1, 88, 1500, 2500);
  fleet->Label = "Colony ship";
  TPlanet* planet = NewPlanet(5);
  planet->Object.IdOwner = 3;
  planet->Planet.Flags = plServerMark;  // the server's flags clear it
  Message m;
  // After the fleet's key come six environment bytes, three concentrations, three minerals and the
  // population of 7. The planet belonged to player 3, and the record alone has to turn it into an
  // own planet with a building.
  m.U8(8).Key(otFleet, 1, 0, 88).Zeros(6).U8(1).U8(2).U8(3).I32(4).I32(5).I32(6).I32(7).U8(1);
  ASSERT_TRUE(Deliver(planet, m));
  EXPECT_EQ(planet->Object.IdOwner, 1);
  ASSERT_NE(planet->Building(), nullptr);
  EXPECT_EQ(planet->Planet.Population, 7);
  EXPECT_EQ(planet->Planet.Flags, plDetails | plOnlyRemainder);
  EXPECT_EQ(LastEvent(), "T61|Five|Colony ship #88|{PM3}|{PM4}|{PM5}");
  EXPECT_EQ(std::string(Server().MessageTrace.c_str()), "TPlanet::TM Colonize ");

  planet->StarBase = std::make_unique<TStarBase>();
  planet->Planet.Flags |= plDock | plMassDriver;
  // Code 27 has no body. Starbase and kind bits must go together, or the flags would still
  // announce a dock.
  ASSERT_TRUE(Deliver(planet, Message().U8(27)));
  EXPECT_FALSE(planet->StarBase);
  EXPECT_EQ(planet->Planet.Flags & plStarbaseKind, 0);
}

TEST_F(Planets, ForeignStarbaseMovesAShipDesignAway) {
  TPlayer& ally = *players->Player(2);
  auto ship = std::make_unique<TDesignItem>();
  ship->Kind = 1;  // a ship on hull 0
  ship->Name = "Frigate";
  // Slot 3 is taken by a ship on purpose: the record below describes a starbase with the same
  // design index, and both cannot stay there.
  ally.Designs.SetDesign(3, std::move(ship));
  TPlanet* planet = NewPlanet(2);
  // Reference: design index 3, orbital hull 1, design number 5.
  const uint16_t word = static_cast<uint16_t>(3 | 1 << 7 | 5 << 13);
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 2, 100, false, false, word)));
  ASSERT_TRUE(planet->StarBase);
  EXPECT_EQ(planet->StarBase->Player, 2);
  EXPECT_EQ(planet->StarBase->Design, 3);
  const TDesignItem* base = ally.Designs.Design(3);
  ASSERT_NE(base, nullptr);
  EXPECT_FALSE(base->IsShip());
  EXPECT_EQ(base->HullIndex(), 1);
  EXPECT_EQ(base->RaceType, 5);
  // No planet used the ship design: it is gone, not kept in another slot.
  EXPECT_EQ(ally.Designs.Count(), 1u);
  EXPECT_EQ(planet->Planet.Flags & plStarbaseKind, plDock);

  // The same reference again keeps the starbase; another index rebuilds it.
  TStarBase* kept = planet->StarBase.get();
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 2, 100, false, false, word)));
  // Comparing pointers shows that the object itself survived, not that an equal one was built in
  // its place.
  EXPECT_EQ(planet->StarBase.get(), kept);
  // Index 120 comes with hull and number 0. The record is accepted, yet the planet ends without a
  // starbase.
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 2, 100, false, false, 120)));
  EXPECT_FALSE(planet->StarBase);
  // An unowned planet builds none.
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 0, 100, false, false, word)));
  EXPECT_FALSE(planet->StarBase);

  // A design in use moves and the planet that used it follows.
  TPlanet* user = NewPlanet(4, 3500, 3500);
  user->Object.IdOwner = 2;
  user->StarBase = std::make_unique<TStarBase>();
  user->StarBase->Player = 2;
  user->StarBase->Design = 3;
  TPlanet* third = NewPlanet(3, 4500, 4500);
  // The slot still holds the starbase on hull 1 from above, while this word describes hull 0 at
  // the same index. The old design has to move because a planet uses it.
  ASSERT_TRUE(Deliver(third, RefreshOther(3, 2, 100, false, false, static_cast<uint16_t>(3 | 0 << 7 | 5 << 13))));
  // Which free slot is chosen is left open; what counts is that the planet's index still leads to
  // its old design on hull 1.
  EXPECT_NE(user->StarBase->Design, 3);
  ASSERT_NE(ally.Designs.Design(user->StarBase->Design), nullptr);
  EXPECT_EQ(ally.Designs.Design(user->StarBase->Design)->HullIndex(), 1);
  EXPECT_EQ(ally.Designs.Design(3)->HullIndex(), 0);
}

TEST_F(Planets, OwnershipChanges) {
  TPlanet* planet = NewPlanet(2);
  ASSERT_TRUE(Deliver(planet, FullInfo()));
  planet->StarBase = std::make_unique<TStarBase>();
  planet->StarBase->Design = 6;
  planet->Planet.Flags |= plDock;
  // The result tells whether this planet's starbase used the old design. Design 5 does not match
  // 6, so nothing changes; the call with 6 then moves the starbase to 9, which is why dropping 8
  // leaves it standing and dropping 9 removes it.
  EXPECT_FALSE(planet->ReplaceDesign(5, 9));
  EXPECT_EQ(planet->StarBase->Design, 6);
  EXPECT_TRUE(planet->ReplaceDesign(6, 9));
  planet->DropStarbaseDesign(8);
  EXPECT_TRUE(planet->StarBase);
  planet->DropStarbaseDesign(9);
  EXPECT_FALSE(planet->StarBase);
  EXPECT_EQ(planet->Planet.Flags & plStarbaseKind, 0);

  // Dropping the owner takes away the building but leaves population, minerals and flags as last
  // known. Clearing the owner wipes those as well.
  planet->DropOwner();
  EXPECT_EQ(planet->Object.IdOwner, 0);
  EXPECT_EQ(planet->Building(), nullptr);
  EXPECT_EQ(planet->Planet.Population, 250000);
  EXPECT_EQ(planet->Planet.Minerals[0], 100);
  EXPECT_TRUE(planet->Planet.Flags & plServerMark);
  planet->ClearOwner();
  EXPECT_EQ(planet->Planet.Population, 0);
  EXPECT_EQ(planet->Planet.Minerals[0], 0);
  EXPECT_EQ(planet->Planet.Flags, 0);
}

TEST_F(Planets, PeriodicEvents) {
  TPlanet* planet = NewPlanet(2);
  planet->Update();
  EXPECT_TRUE(game->events.empty());
  planet->Object.IdOwner = 1;
  planet->m_pBuilding = std::make_unique<TPlanetBuilding>();
  struct Case {
    int8_t habitability;
    int32_t population;
    std::vector<int> templates;
  } cases[] = {
      {3, 60000, {35, 19}},  // 1-4 count as 5: room for 50 000
      {3, 50000, {35}},
      {0, 10, {35, 18}},
      {-20, 0, {35, 18}},
  };
  // Template 35 comes while the production queue is empty. Template 19 needs more colonists than
  // there is room for, so exactly 50000 at habitability 3 stays quiet, and 18 appears at
  // habitability 0 or less. The comparison also fixes the order, 35 first.
  for (const Case& c : cases) {
    game->events.clear();
    planet->Planet.Habitability = c.habitability;
    planet->Planet.Population = c.population;
    planet->Update();
    std::vector<int> got;
    for (const bEMsg& e : game->events) got.push_back(e.Template);
    EXPECT_EQ(got, c.templates) << int(c.habitability) << " " << c.population;
  }
  planet->m_pBuilding->Append(new TProductionQueueItem());
  game->events.clear();
  planet->Planet.Habitability = 50;
  planet->Update();
  EXPECT_TRUE(game->events.empty());
  // Clearing the events does not clear the rendered texts, so this is still the text of the last
  // case above and shows that the final update added none.
  EXPECT_EQ(LastEvent(), "T18|Two|{PM2}|{PM3}|{PM4}|{PM5}");
}

TEST_F(Planets, ScannerFilterAndRange) {
  TPlanet* planet = NewPlanet(2);
  ASSERT_TRUE(Deliver(planet, FullInfo(255, 0)));
  EXPECT_EQ(planet->GetRange(0), 150 * 100);
  EXPECT_EQ(planet->GetRange(1), 80 * 100);
  // The building is still there after this direct change of owner, yet its scanner no longer
  // counts once the planet is not the own player's.
  planet->Object.IdOwner = 4;
  EXPECT_EQ(planet->GetRange(0), 0);

  // Mode 0 shows the planet, mode 1 goes by the class bits and mode 2 by the owner's flag. Bit 0
  // covers the hostile owner 4 and bit 4 does not. An unowned planet stays hidden in mode 1 even
  // with all bits set, while an own planet is shown with none.
  struct Case {
    uint8_t mode;
    uint16_t classes;
    uint8_t owner;
    uint8_t flags;
    bool hidden;
  } cases[] = {
      {0, 0, 4, 0, false},
      {1, 1u << 0, 4, 0, false},
      {1, 1u << 4, 4, 0, true},
      {1, 0xFFFF, 0, 0, true},
      {2, 0, 3, pfShownInRaceFilter, false},
      {2, 0, 3, 0, true},
      {1, 0, 1, 0, false},
  };
  for (const Case& c : cases) {
    // The filter reads these shared settings when it is applied, so they are set before the call.
    RaceFilterMode = c.mode;
    RaceFilterClasses = c.classes;
    DefaultWorldPlayers().Players[3].Flags = c.flags;
    planet->Object.IdOwner = c.owner;
    planet->ApplyScannerFilter();
    EXPECT_EQ(planet->IsHidden(), c.hidden) << int(c.mode) << " " << int(c.owner);
  }
  // Unowned planets in the by-player mode follow the self player's own tick.
  planet->Object.IdOwner = 0;
  RaceFilterMode = 2;
  DefaultWorldPlayers().Players[1].Flags = pfSelfShownInRaceFilter;
  planet->ApplyScannerFilter();
  EXPECT_FALSE(planet->IsHidden());
}

// A planet followed through its life reads back the same after a database
// save and load.
TEST_F(Planets, FollowedPlanetSurvivesTheDatabase) {
  TPlanet* planet = NewPlanet(2);
  TPlanet* target = NewPlanet(4, 5500, 5500);
  Starbase(game->Self(), 4, 0, 100, {{14, 1, 1}});
  Message full;
  // Code 1, then nine single bytes, three minerals and the population. The next line holds the
  // building data with the route's target key, and the one after it the starbase data with the
  // mass driver's target.
  full.U8(1).U8(40).U8(40).U8(40).U8(40).U8(40).U8(40).U8(50).U8(60).U8(70).I32(100).I32(200).I32(300).I32(9000);
  full.U8(1).I8(5).I16(100).U16(12).U16(7).U8(3).U8(0).U8(0).Key(otPlanet, 0, 55, 4);
  full.U8(4).U32(1).U8(6).U16(250).Key(otPlanet, 0, 55, 4);
  ASSERT_TRUE(Deliver(planet, full));
  EXPECT_EQ(planet->Building()->RouteTarget, target);
  EXPECT_EQ(planet->StarBase->MDTarget, target);
  EXPECT_TRUE(planet->Planet.Flags & plMassDriver);
  // The packet brings 1.5 of the first mineral, so the stock goes from 100 to 101, and its last
  // loss takes 3 of the 12 mines. These are the 101 and 9 checked after the load.
  ASSERT_TRUE(Deliver(
      planet, Message().U8(14).Key(otMineralPacket, 3, 0, 31).F32(1.5f).F32(0).F32(0).I32(10).U8(1).I16(2).I16(3)));
  planet->Building()->Append(new TProductionQueueItem());
  planet->Memo = "home";

  TByteWriter out;
  ASSERT_TRUE(db->Save(out));
  // The owner changes after the save: the load brings the saved state back.
  const std::vector<uint8_t> saved = Saved(*planet);
  ASSERT_TRUE(Deliver(planet, RefreshOther(3, 2, 5, false, false)));

  // The selection points at a planet of the old database and would dangle once that is destroyed.
  // The reset comes first because the assignment alone would build the new database while the old
  // one still existed.
  m_Game.World.SelectedObject = nullptr;
  db.reset();
  db = std::make_unique<TObjects>();
  TByteReader in(out.Span());
  ASSERT_TRUE(db->Load(in));
  // Targets are saved as keys, so the route and mass-driver pointers need this pass after the load
  // to lead to the new objects.
  ASSERT_TRUE(db->ResolveCRelations());
  // The earlier pointers died with the old database, so both planets are looked up again by type,
  // sector and number.
  auto* back = AsPlanet(db->FindObject(TObjectKey::Make(otPlanet, 0, KeySectorIndex(1500, 2500), 2)));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(Saved(*back), saved);
  auto* backTarget = AsPlanet(db->FindObject(TObjectKey::Make(otPlanet, 0, KeySectorIndex(5500, 5500), 4)));
  EXPECT_EQ(back->Building()->RouteTarget, backTarget);
  EXPECT_EQ(back->StarBase->MDTarget, backTarget);
  EXPECT_EQ(back->Planet.Minerals[0], 101);
  EXPECT_EQ(back->Building()->Mines, 9);
}

}  // namespace
}  // namespace PlanetTest
