#include "client/model/players/designs/playertechnology.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/playerfixture.h"
#include "support/messages.h"

using namespace Game;
using ModelTest::Notification;
using ModelTest::Own;
using ModelTest::Tech;
using TestSupport::TechItem;

namespace {

TechItem Costed(uint8_t category, uint8_t index, std::initializer_list<int16_t> required,
                std::initializer_list<int16_t> costs, std::vector<uint8_t> own = {}) {
  TechItem item = Tech(category, index, std::move(own));
  std::copy(required.begin(), required.end(), item.required);
  std::copy(costs.begin(), costs.end(), item.cost);
  return item;
}

// Beam weapons 0..2, armour 0..1, electrical 0..2, mining robots 0..1, a
// stargate of unlimited range, a terraforming item and a ship hull.
std::vector<TechItem> TechnologyItems() {
  std::vector<TechItem> items = {
      Costed(5, 0, {3, 0, 0, 0, 0, 0}, {100, 10, 1, 0}),
      Costed(5, 1, {5, 1, 0, 0, 0, 0}, {100, 10, 1, 0}),
      Costed(5, 2, {0, 0, 0, 0, 0, 0}, {40, 8, 0, 3}),
      Costed(3, 0, {}, {5, 5, 5, 5}),
      Costed(3, 1, {}, {5, 5, 5, 5}),
      Costed(11, 0, {}, {}),
      Costed(11, 1, {}, {}),
      Costed(11, 2, {}, {}),
      Costed(9, 0, {}, {}, Own([](TByteWriter& w) { w.I16(7); })),
      Costed(9, 1, {}, {}, Own([](TByteWriter& w) { w.I16(-9); })),
      Costed(13, 0, {}, {}, Own([](TByteWriter& w) { w.I16(500).I32(-1); })),
      Costed(17, 0, {}, {}),
      Costed(0, 0, {}, {1, 1, 1, 1}, ModelTest::HullRecord(0, {{1, 0x0004}, {2, 0x0040}})),
  };
  items[0].groupMask = 0x0140;  // groups 6 and 8: the lowest names the event
  items[0].required[0] = 3;
  return items;
}

// Applies one Technology message (the fields after the type byte) to the own
// player's set.
bool Apply(TPlayerTechnology& set, std::initializer_list<uint8_t> message) {
  const std::vector<uint8_t> bytes(message);
  TByteReader in(bytes);
  return set.UnpackTechnology(*PlayerState().SelfPlayer, in, {});
}

}  // namespace

TEST(PlayerTechnology, MessageTimeGate) {
  ModelTest::SmallGame game(TechnologyItems());
  ASSERT_TRUE(game.loaded);
  TPlayerTechnology& set = game.Self().Technologies;
  set.SetTime(1000);  // equal to the model time: applied
  game.Server.MessageTrace = "";
  EXPECT_TRUE(Apply(set, {tmNewSelf, 3, 1}));
  EXPECT_NE(set.Item(3, 1), nullptr);
  EXPECT_EQ(Server().MessageTrace, "TM NewSelf ");

  set.SetTime(1001);  // later than the model time: the message is older than the set
  game.Server.MessageTrace = "";
  EXPECT_FALSE(Apply(set, {tmNewSelf, 3, 0}));
  EXPECT_EQ(set.Item(3, 0), nullptr);
  EXPECT_EQ(Server().MessageTrace, "TM ");
  EXPECT_EQ(set.Time(), 1001u);
}

TEST(PlayerTechnology, MessagesAddReplaceAndMark) {
  ModelTest::SmallGame game(TechnologyItems());
  TPlayerTechnology& set = game.Self().Technologies;
  game.Self().Advantage = 0x0008;  // weapons cost a quarter less
  game.Server.ServerParams.ModelTime = 1200;

  // The own player's race adjusts the copy.
  ASSERT_TRUE(Apply(set, {tmNewSelf, 5, 2}));
  TBaseTechnology* first = set.Item(5, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, game.catalogue.Item(5, 2));  // the own set holds copies
  EXPECT_EQ(first->Cost[0], 30);
  EXPECT_EQ(set.Time(), 1200u);
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (Notification{9, 1, 1}));

  ASSERT_TRUE(Apply(set, {tmNewAlien, 5, 0}));
  ASSERT_NE(set.Item(5, 0), nullptr);
  EXPECT_TRUE(set.Item(5, 0)->Flags & tfAlien);
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (Notification{9, 2, 1}));
  ASSERT_TRUE(Apply(set, {tmNewSelf, 5, 1}));
  ASSERT_TRUE(Apply(set, {tmNewAlien, 5, 2}));  // the own copy is replaced by an alien one
  first = set.Item(5, 2);
  EXPECT_TRUE(first->Flags & tfAlien);
  EXPECT_EQ(set.FindBestItem(5, 0xFFFF), 1);  // an alien item at the top does not count
  ASSERT_TRUE(Apply(set, {tmClearAlienFlag, 5, 2}));
  EXPECT_FALSE(first->Flags & tfAlien);
  EXPECT_EQ(set.FindBestItem(5, 0xFFFF), 2);
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (Notification{9, 3, 1}));

  // Out of range: nothing changes, the message still counts as read.
  const std::vector<Notification> before = ModelTest::SmallGame::Sent();
  game.Server.ServerParams.ModelTime = 1300;
  for (auto message :
       {std::vector<uint8_t>{tmNewSelf, 5, 3}, {tmNewSelf, 19, 0}, {tmNewAlien, 200, 200}, {tmClearAlienFlag, 5, 9}}) {
    TByteReader in(message);
    EXPECT_TRUE(set.UnpackTechnology(game.Self(), in, {}));
  }
  EXPECT_EQ(set.Item(5, 2), first);
  EXPECT_EQ(set.Time(), 1200u);
  EXPECT_EQ(ModelTest::SmallGame::Sent(), before);

  game.Server.MessageTrace = "";
  EXPECT_FALSE(Apply(set, {4, 5, 1}));
  EXPECT_EQ(Server().MessageTrace, "TM end unpack ");
  EXPECT_FALSE(Apply(set, {tmNewSelf, 5}));
  EXPECT_FALSE(Apply(set, {}));
}

TEST(PlayerTechnology, NewTechnologyEvent) {
  ModelTest::SmallGame game(TechnologyItems());
  TPlayerTechnology& set = game.Self().Technologies;
  lblGroupTechnologyF[6] = "Beam weapons";
  game.Server.ServerParams.ModelTime = 1500;
  ASSERT_TRUE(Apply(set, {tmNewSelf, 5, 0}));
  ASSERT_EQ(game.events.size(), 1u);
  const bEMsg& event = game.events[0];
  EXPECT_EQ(event.Time, 1500u);
  EXPECT_EQ(event.Template, 7);
  EXPECT_EQ(event.ObjectFlag, 3);
  const uint8_t key[8] = {5, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(key, key + 8, event.Key));
  EXPECT_EQ(event.TextLength, game.texts[0].size() + 1);

  // Not for items without requirements, not during a repair, not when the
  // player switched the event off.
  ASSERT_TRUE(Apply(set, {tmNewSelf, 5, 2}));
  game.Server.UniverseState |= usRepair;
  ASSERT_TRUE(Apply(set, {tmNewSelf, 5, 1}));
  game.Server.UniverseState &= static_cast<uint16_t>(~usRepair);
  game.Server.EventSwitches[7] = 0;
  ASSERT_TRUE(Apply(set, {tmClearAlienFlag, 5, 1}));
  game.Server.EventSwitches[7] = 1;
  EXPECT_EQ(game.events.size(), 1u);
  ASSERT_TRUE(Apply(set, {tmClearAlienFlag, 5, 1}));
  EXPECT_EQ(game.events.size(), 2u);
  lblGroupTechnologyF[6] = "";
}

// The shipped event texts name the group in brackets where the technology has
// one, and read whole without it.
TEST(PlayerTechnology, NewTechnologyEventTextReadsWholeWithAndWithoutGroup) {
  ModelTest::SmallGame game(TechnologyItems(), "[ShipBeamWeapon]\nID01=Laser\nID02=Phaser\n");
  TPlayerTechnology& set = game.Self().Technologies;
  lblGroupTechnologyF[6] = "Beam weapons";
  const std::string source = ORVANE_SOURCE_DIR;
  const struct {
    const char* file;
    const char* withGroup;
    const char* withoutGroup;
  } languages[] = {
      {"/data/TEXT/ENG/RMAIL.TXT", "New technology: Laser (Beam weapons).", "New technology: Phaser."},
      {"/data-cp1251/TEXT/RUS/RMAIL.TXT", "Новая технология: Laser (Beam weapons).", "Новая технология: Phaser."},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.file);
    std::filesystem::copy_file(source + language.file, game.folder.File("TEXT/ENG/RMAIL.TXT"),
                               std::filesystem::copy_options::overwrite_existing);
    game.texts.clear();
    ASSERT_TRUE(Apply(set, {tmNewSelf, 5, 0}));  // groups 6 and 8
    ASSERT_TRUE(Apply(set, {tmNewSelf, 5, 1}));  // no group
    EXPECT_EQ(game.texts, (std::vector<std::string>{language.withGroup, language.withoutGroup}));
  }
  lblGroupTechnologyF[6] = "";
}

TEST(PlayerTechnology, ANewOwnTechnologyFollowsTheOwnRaceAfterAnotherPlayersDesigns) {
  ModelTest::SmallGame game(TechnologyItems());
  game.Other().Advantage = 0x0008;  // the other race's weapons cost a quarter less
  // A design of player 2 on ship hull 0 with one armour plate.
  const std::vector<uint8_t> designs =
      TestSupport::Message().U8(2).U8(1).U8(7).U8(2).Text("Raider").U8(0).U8(1).U8(1).U8(3).U8(0).U8(1).Take();
  TByteReader designIn(designs);
  ASSERT_TRUE(UnpackDesigns(game.Self().Designs, designIn));
  ASSERT_NE(game.Other().Designs.Design(7), nullptr);

  TPlayerTechnology& own = game.Self().Technologies;
  ASSERT_TRUE(Apply(own, {tmNewSelf, 5, 2}));
  ASSERT_NE(own.Item(5, 2), nullptr);
  EXPECT_EQ(own.Item(5, 2)->Cost[0], 40);  // the own race has no weapons advantage
}

TEST(PlayerTechnology, UpdateCosts) {
  ModelTest::SmallGame game(TechnologyItems());
  TPlayerTechnology& set = game.Self().Technologies;
  set.AddItem(game.Self(), 5, 0);  // requires (3, 0, ...)
  set.AddItem(game.Self(), 5, 1);  // requires (5, 1, ...)
  set.AddItem(game.Self(), 5, 2);  // requires nothing
  auto costs = [&](uint8_t index) {
    const int16_t* c = set.Item(5, index)->Cost;
    return std::vector<int>(c, c + 4);
  };

  const int16_t fives[6] = {5, 5, 5, 5, 5, 5};
  set.UpdateCosts(fives);
  EXPECT_EQ(costs(0), (std::vector<int>{92, 10, 1, 0}));   // surplus 2: 8 % off
  EXPECT_EQ(costs(1), (std::vector<int>{100, 10, 1, 0}));  // field 0 just reached: no change at all
  EXPECT_EQ(costs(2), (std::vector<int>{32, 7, 0, 3}));    // surplus 5: 20 % off

  const int16_t high[6] = {20, 20, 20, 20, 20, 20};
  set.UpdateCosts(high);
  EXPECT_EQ(costs(2), (std::vector<int>{10, 2, 0, 1}));  // 80 % capped at 76 %
  EXPECT_TRUE(set.Item(5, 2)->Flags & tfLowestCost);
  EXPECT_FALSE(set.Item(5, 0)->Flags & tfLowestCost);  // surplus 17: 68 %
  set.UpdateCosts(fives);
  EXPECT_EQ(costs(2), (std::vector<int>{10, 2, 0, 1}));  // left alone from now on

  const int16_t behind[6] = {2, 7, 7, 7, 7, 7};
  set.UpdateCosts(behind);
  EXPECT_EQ(costs(0), (std::vector<int>{104, 10, 1, 0}));  // one level missing: 4 % dearer
}

TEST(PlayerTechnology, StoredFormRoundTripsAndMigrates) {
  ModelTest::SmallGame game(TechnologyItems());
  TPlayerTechnology& self = game.Self().Technologies;
  for (auto [c, i] : {std::pair{5, 1}, {9, 0}, {9, 1}, {11, 2}, {0, 0}}) self.AddItem(game.Self(), c, i);
  self.Item(5, 1)->Flags |= tfAlien;
  self.SetTime(777);
  TByteWriter saved;
  self.Save(saved);

  const uint16_t current = PackVersion(1, 2, 0, 5);
  TPlayerTechnology loaded(0);
  TByteReader in(saved.Span());
  ASSERT_TRUE(loaded.Load(in, current));
  EXPECT_TRUE(in.AtEnd());
  TByteWriter again;
  loaded.Save(again);
  EXPECT_EQ(again.Vector(), saved.Vector());
  EXPECT_EQ(loaded.Time(), 777u);
  // The loaded hull copy uses the catalogue hull's slots.
  const auto* hull = dynamic_cast<TShipHull*>(loaded.Item(0, 0));
  ASSERT_NE(hull, nullptr);
  EXPECT_EQ(hull->Slot(1), dynamic_cast<TShipHull*>(game.catalogue.Item(0, 0))->Slot(1));

  // Version 1.1.1 before build 3 had no place for the last electrical item and
  // mined half as much: a file without that presence byte still reads.
  std::vector<uint8_t> old = saved.Vector();
  TByteWriter head;
  head.U32(777);
  size_t pos = 4;
  for (uint32_t c = 0; c < 19; ++c) {
    for (uint32_t i = 0; i < game.catalogue.Count(c); ++i) {
      const bool present = old[pos] != 0;
      TByteWriter item;
      if (present) self.Item(c, i)->Save(item);
      if (!(c == 11 && i == 2)) {
        head.U8(old[pos]);
        head.Bytes(item.Span());
      }
      pos += 1 + item.Size();
    }
  }
  ASSERT_EQ(pos, old.size());
  for (uint16_t version : {PackVersion(1, 1, 1, 0), PackVersion(1, 1, 1, 2)}) {
    TPlayerTechnology migrated(0);
    TByteReader oldIn(head.Span());
    ASSERT_TRUE(migrated.Load(oldIn, version));
    EXPECT_TRUE(oldIn.AtEnd());
    EXPECT_EQ(migrated.Item(11, 2), nullptr);
    EXPECT_EQ(dynamic_cast<TShipMiningRobot*>(migrated.Item(9, 0))->Mining, 14);
    EXPECT_EQ(dynamic_cast<TShipMiningRobot*>(migrated.Item(9, 1))->Mining, -18);
  }
  for (uint16_t version : {PackVersion(1, 1, 1, 3), PackVersion(1, 1, 2, 0), PackVersion(1, 2, 1, 0)}) {
    TPlayerTechnology current3(0);
    TByteReader all(saved.Span());
    ASSERT_TRUE(current3.Load(all, version));
    EXPECT_EQ(dynamic_cast<TShipMiningRobot*>(current3.Item(9, 0))->Mining, 7);
    EXPECT_NE(current3.Item(11, 2), nullptr);
  }

  TPlayerTechnology cut(0);
  TByteReader shortIn(saved.Data(), saved.Size() - 1);
  EXPECT_FALSE(cut.Load(shortIn, current));
}

TEST(PlayerTechnology, BorrowedSets) {
  ModelTest::SmallGame game(TechnologyItems());
  TPlayer& other = game.Other();
  EXPECT_EQ(other.Technologies.AddItem(other, 3, 1), game.catalogue.Item(3, 1));  // the catalogue's own item
  EXPECT_EQ(ModelTest::SmallGame::Sent().back(), (Notification{9, 2, 2}));
  EXPECT_EQ(other.Technologies.AddItem(other, 3, 2), nullptr);
  EXPECT_EQ(other.Technologies.AddItem(other, 40, 0), nullptr);

  EXPECT_FALSE(other.HasAdvantage(1));
  other.Technologies.AddItem(other, 13, 0);  // a gate without range limit: only for advantage 1
  EXPECT_TRUE(other.HasAdvantage(1));

  TByteWriter saved;
  other.Technologies.Save(saved);
  TPlayerTechnology loaded(1);
  TByteReader in(saved.Span());
  ASSERT_TRUE(loaded.Load(in, PackVersion(1, 2, 0, 0)));
  EXPECT_EQ(loaded.Item(13, 0), game.catalogue.Item(13, 0));
  size_t presence = 0;
  for (uint32_t c = 0; c < 19; ++c) presence += game.catalogue.Count(c);
  EXPECT_EQ(saved.Size(), 4 + presence);  // presence bytes only

  // A design preview's borrowed set owns the copies it makes for a design, and
  // frees them without touching the catalogue.
  {
    TPlayer preview(PreviewPlayerNumber);
    TDesignItem design;
    design.Kind = 1;  // ship hull 0
    design.SlotCount = 2;
    design.Slots = {{3, 0, 1}, {11, 255, 0}};
    preview.Technologies.AddDesignTechnologies(preview, design);
    ASSERT_NE(preview.Technologies.Item(0, 0), nullptr);
    EXPECT_NE(preview.Technologies.Item(0, 0), game.catalogue.Item(0, 0));
    EXPECT_NE(preview.Technologies.Item(3, 0), nullptr);
    EXPECT_EQ(preview.Technologies.Item(11, 0), nullptr);
  }
  EXPECT_NE(dynamic_cast<TShipHull*>(game.catalogue.Item(0, 0))->Slot(0), nullptr);
}

TEST(PlayerTechnology, TerraformingItemRecomputesThePotential) {
  ModelTest::SmallGame game(TechnologyItems());
  int calls = 0;
  game.PlayerState.UpdateTerraformPotential = [&calls] { ++calls; };
  game.Self().Technologies.AddItem(game.Self(), 3, 0);
  EXPECT_EQ(calls, 0);
  game.Self().Technologies.AddItem(game.Self(), 17, 0);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(Apply(game.Self().Technologies, {tmNewSelf, 17, 0}));
  EXPECT_EQ(calls, 2);
  ASSERT_TRUE(Apply(game.Self().Technologies, {tmNewAlien, 17, 0}));
  EXPECT_EQ(calls, 2);
}
