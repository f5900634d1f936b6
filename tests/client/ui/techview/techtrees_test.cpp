#include "client/ui/techview/techtrees.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "client/foundation/config/serverparams.h"
#include "client/ui/techview/designlists.h"
#include "treefixture.h"

namespace {

using Game::PackNodeKey;
using TreeTest::DataOf;
using TreeTest::Dump;
using TreeTest::Entry;
using TreeTest::Item;
using TreeTest::Select;
using TreeTest::Selected;

// Hulls of three classes, one of them alien; two engines (group 2 only);
// scanners and an electrical device in group 5; a beam weapon the player has
// only as alien (group 6); bombs, robots, mechanical devices in groups 8-10;
// a stargate (group 13), a planetary scanner (group 14); armour the player
// lacks (group 4).
std::vector<TestSupport::TechItem> BrowserCatalogue() {
  return {
      Item(0, 0, 0x0020),      Item(0, 1, 0x0040),     Item(0, 2, 0x0040),      Item(1, 0, 0, 1 << 2),
      Item(1, 1, 0, 1 << 2),   Item(3, 0, 0, 1 << 4),  Item(4, 0, 0, 1 << 5),   Item(4, 1, 0, 1 << 5),
      Item(4, 2, 0, 1 << 5),   Item(5, 0, 0, 1 << 6),  Item(7, 0, 0, 1 << 8),   Item(9, 0, 0, 1 << 9),
      Item(10, 0, 0, 1 << 10), Item(11, 0, 0, 1 << 5), Item(13, 0, 0, 1 << 13), Item(15, 0, 0, 1 << 14),
  };
}

class TechTrees : public TreeTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    const auto items = BrowserCatalogue();
    Start(items, false);
    for (const auto& item : items)
      if (item.category != 3) Self().Technologies.AddItem(Self(), item.category, item.index);
    Own(0, 0).Flags |= Game::tfAlien;
    Own(5, 0).Flags |= Game::tfAlien;
  }
};

TEST_F(TechTrees, BrowserLiftsSingleHullsAndSingleCategoryGroupsAndShowsAlienItems) {
  Game::FillTechnologyTree(Self().Technologies, &tree);
  EXPECT_EQ(Dump(tree),
            "G0\n"
            "  c0i0\n"  // the only scout, directly under the hulls
            "  H1\n"
            "    c0i1\n"
            "    c0i2\n"
            "G2\n"  // engines only: no category heading
            "  c1i0\n"
            "  c1i1\n"
            "G5\n"
            "  T4\n"
            "    c4i0\n"
            "    c4i1\n"
            "    c4i2\n"
            "  c11i0\n"  // the one device of its category, last in the group
            "G6\n"
            "  c5i0\n"  // alien, shown
            "G8\n  c7i0\n"
            "G9\n  c9i0\n"
            "G10\n  c10i0\n"
            "G13\n  c13i0\n"
            "G14\n  c15i0\n");
  EXPECT_EQ(DataOf(tree, "G0"), 0xFF00u);
  EXPECT_EQ(DataOf(tree, "H1"), 0xFF00u);
  EXPECT_EQ(DataOf(tree, "c0i2"), 2u);
  EXPECT_EQ(DataOf(tree, "G5"), 0xFF05u);
  EXPECT_EQ(DataOf(tree, "T4"), 0xFF05u);
  EXPECT_EQ(DataOf(tree, "c4i1"), 0x0401u);
  EXPECT_EQ(DataOf(tree, "c11i0"), 0x0B00u);
  EXPECT_EQ(DataOf(tree, "c13i0"), 0x0D00u);
}

TEST_F(TechTrees, ComponentTreeLeavesOutAlienItemsAndTheGroupsTheDesignKindCannotUse) {
  Game::FillComponentTree(Self().Technologies, &tree, 0);
  EXPECT_EQ(Dump(tree),
            "G2\n  c1i0\n  c1i1\n"
            "G5\n  T4\n    c4i0\n    c4i1\n    c4i2\n  c11i0\n"
            "G8\n  c7i0\n"
            "G9\n  c9i0\n"
            "G10\n  c10i0\n");
  Game::FillComponentTree(Self().Technologies, &tree, 1);
  EXPECT_EQ(Dump(tree), "G13\n  c13i0\n");
  // Once the beam weapon is the player's own it is offered to ships.
  Own(5, 0).Flags &= static_cast<uint16_t>(~Game::tfAlien);
  Game::FillComponentTree(Self().Technologies, &tree, 0);
  EXPECT_NE(Dump(tree).find("G6\n  c5i0\n"), std::string::npos);
}

TEST_F(TechTrees, RefillSelectsTheItemAgainOrWhatTookItsPlace) {
  auto refill = [&] { Game::FillComponentTree(Self().Technologies, &tree, 0); };
  refill();
  Select(tree, "c4i2");
  refill();
  EXPECT_EQ(Selected(tree), "c4i2");
  EXPECT_TRUE(Platform::FindTreeNodeByText(&tree, "T4")->isExpanded());  // shown

  // The item is gone, its category heading stays: the heading's first child.
  Own(4, 2).Flags |= Game::tfAlien;
  refill();
  EXPECT_EQ(Selected(tree), "c4i0");

  // The category heading is gone too, the group stays: its first child.
  Own(4, 0).Flags |= Game::tfAlien;
  Own(4, 1).Flags |= Game::tfAlien;
  refill();
  EXPECT_EQ(Dump(tree).find("T4"), std::string::npos);
  EXPECT_EQ(Selected(tree), "c11i0");

  // Nothing of the selection left: nothing selected.
  Own(11, 0).Flags |= Game::tfAlien;
  refill();
  EXPECT_EQ(Selected(tree), "");
  EXPECT_EQ(tree.selectedItems().size(), 0);
}

TEST_F(TechTrees, BrowserReselectsOnlyTheItemItself) {
  Game::FillTechnologyTree(Self().Technologies, &tree);
  Select(tree, "c4i2");
  Game::FillTechnologyTree(Self().Technologies, &tree);
  EXPECT_EQ(Selected(tree), "c4i2");
  // Another player's set without that item keeps its heading, but the browser
  // does not fall back to it.
  Game::TPlayerTechnology& other = game->Other().Technologies;
  other.AddItem(game->Other(), 4, 0);
  other.AddItem(game->Other(), 4, 1);
  Game::FillTechnologyTree(other, &tree);
  EXPECT_EQ(Dump(tree), "G5\n  c4i0\n  c4i1\n");
  EXPECT_EQ(Selected(tree), "");
}

// ---- The production form's tree ------------------------------------------

class BuildTree : public TreeTest::Fixture {
 protected:
  BuildTree() : planet(77) {}
  void Begin(const std::vector<TestSupport::TechItem>& items) {
    Start(items);
    Game::TSelfPlayer& self = Self();
    self.NColonistYTo1Resource = 100;
    self.NResourceYFrom10Factory = 100;
    self.NFactoryWork10000 = 10;
    self.NMineWork10000 = 10;
    // Population 0, habitability 100%: P = 1,000,000 gives 1000 mines,
    // 1000 factories and 100 defences.
    planet.Habitability = 100;
  }
  void Fill() { Game::FillBuildTree(Self(), &planet, &tree, queue); }
  void Queue(uint8_t category, uint8_t index, int16_t count) {
    auto* item = new Game::TProductionQueueItem();
    item->Code = Game::MakeItemCode(false, category, index);
    item->Remaining = item->Total = count;
    queue.Append(item);
  }
  Game::TPlanetBuilding& building() { return *planet.Build; }

  ModelTest::FakePlanet planet;
  Game::TProductionQueue queue;
};

TEST_F(BuildTree, ScannersBetterThanTheInstalledOneAndNotQueued) {
  Begin({Item(15, 0), Item(15, 1), Item(15, 2), Item(15, 3), Item(15, 4)});
  Fill();
  EXPECT_EQ(Dump(tree), "G14\n  T15\n    c15i0\n    c15i1\n    c15i2\n    c15i3\n    c15i4\nT18\n");
  EXPECT_EQ(DataOf(tree, "c15i3"), PackNodeKey(0, 14, 15, 3));
  EXPECT_EQ(DataOf(tree, "T15"), PackNodeKey(0, 14, 255, 255));

  building().ScannerIndex = 2;
  Fill();
  EXPECT_EQ(Dump(tree), "G14\n  T15\n    [~] c15i3\n    [~] c15i4\nT18\n");

  // Scanner 3 queued: index 3 is not offered again, the one left takes the
  // heading's place.
  Queue(15, 3, 1);
  Fill();
  EXPECT_EQ(Dump(tree), "G14\n  [~] c15i4\nT18\n");
  EXPECT_EQ(DataOf(tree, "[~] c15i4"), PackNodeKey(0, 14, 15, 4));
  // The best one queued: nothing left to offer, the planetary heading goes.
  Queue(15, 4, 1);
  Fill();
  EXPECT_EQ(Dump(tree), "T18\n");
}

TEST_F(BuildTree, ShipDesignsOnlyWithADockThatTakesThem) {
  auto hull = Item(0, 0, 0x0020);
  hull.own = ModelTest::HullRecord(0, {{1, 0x0001}});
  Begin({hull, Item(1, 0), Item(12, 0, 0, 0), Item(12, 1)});
  auto design = [&](uint8_t n, bool ship, uint8_t hullIndex, const char* name, int32_t cargo, uint16_t mass) {
    auto d = std::make_unique<Game::TDesignItem>();
    d->Kind = static_cast<uint8_t>((ship ? 1 : 0) | hullIndex << 1);
    d->Name = name;
    d->Cargo = cargo;
    d->Mass = mass;
    d->SlotCount = 1;
    d->Slots = {{ship ? uint8_t{1} : uint8_t{0}, ship ? uint8_t{0} : uint8_t{255}, ship ? uint8_t{1} : uint8_t{0}}};
    Self().Designs.SetDesign(n, std::move(d));
  };
  design(0, true, 0, "Scout", 0, 40);
  design(1, false, 0, "Dock", 100, 0);
  design(2, false, 1, "Bare", 0, 0);

  // No starbase: no ship designs, starbase designs plain.
  Fill();
  EXPECT_EQ(Dump(tree), "H9\n  Dock\n  Bare\nT18\n");
  EXPECT_EQ(DataOf(tree, "Bare"), PackNodeKey(0, 1, 255, 2));

  // A starbase without a dock: still no ship designs; the installed design is
  // not offered, the other would replace it.
  planet.StarbaseDesign_ = 2;
  Fill();
  EXPECT_EQ(Dump(tree), "[~] Dock\nT18\n");
  EXPECT_EQ(DataOf(tree, "[~] Dock"), PackNodeKey(0, 1, 255, 1));

  // A dock of 100 takes the 40 kT scout.
  planet.StarbaseDesign_ = 1;
  Fill();
  EXPECT_EQ(Dump(tree), "Scout\n[~] Bare\nT18\n");
  EXPECT_EQ(DataOf(tree, "Scout"), PackNodeKey(0, 0, 255, 0));
}

TEST_F(BuildTree, AutomaticBuildingIsAlwaysShown) {
  // Automatic mines, an automatic environment entry and automatic units (the
  // last two kept off the planetary list), and a plain dismantle entry.
  Begin({Entry(18, 0, 0x0028, 666), Entry(18, 1, 0x0818, 666), Entry(18, 2, 0x0098, 666), Entry(18, 3, 0x0020, 666)});
  Fill();
  EXPECT_EQ(Dump(tree), "T18\n  c18i0\n  c18i1\n  c18i2\n");
  EXPECT_EQ(DataOf(tree, "T18"), PackNodeKey(1, 14, 255, 255));
  EXPECT_EQ(DataOf(tree, "c18i1"), PackNodeKey(1, 14, 18, 1));

  // Immune in every environment parameter: no environment item; with the
  // disadvantage of bit 1: no units item either. The heading stays empty.
  for (int e = 0; e < 3; ++e) Self().EnvMin[e] = Game::EnvironmentImmune;
  Self().Disadvantage = 0x0002;
  Fill();
  EXPECT_EQ(Dump(tree), "T18\n  c18i0\n");
  Own(18, 0).Flags &= static_cast<uint16_t>(~0x0008);
  Fill();
  EXPECT_EQ(Dump(tree), "T18\n");
  // Immune in only two parameters keeps the environment item.
  Self().EnvMin[1] = 0;
  Fill();
  EXPECT_EQ(Dump(tree), "T18\n  c18i1\n");
}

// Planetary entries: mines, factories, dismantling of each installation,
// units, route and mass driver, defences (never offered as plain entries),
// one entry kept off the list, and two defence types.
std::vector<TestSupport::TechItem> PlanetaryCatalogue() {
  return {Item(16, 0),
          Item(16, 1),
          Entry(18, 0, 0x0020, 0),
          Entry(18, 1, 0x0040, 0),
          Entry(18, 2, 0x0020, 666),
          Entry(18, 3, 0x0040, 666),
          Entry(18, 4, 0x0100, 666),
          Entry(18, 5, 0x0200, 666),
          Entry(18, 6, 0x0400, 666),
          Entry(18, 7, 0x0080, 0),
          Entry(18, 8, 0x2000, 0),
          Entry(18, 9, 0x2000, 1),
          Entry(18, 10, 0x0100, 0),
          Entry(18, 11, 0x0010, 0)};
}

TEST_F(BuildTree, PlanetaryEntriesWithinThePlanetsCapacities) {
  Begin(PlanetaryCatalogue());
  // Nothing installed: mines, factories, the route, the best defence.
  Fill();
  EXPECT_EQ(Dump(tree), "G14\n  c18i0\n  c18i1\n  c18i8\n  c16i1\nT18\n");
  EXPECT_EQ(DataOf(tree, "c16i1"), PackNodeKey(0, 14, 16, 1));

  // Mines at the limit (with those queued), factories below it; a starbase
  // on a planet that admits unit entries; defence 0 installed at the limit.
  building().Mines = 990;
  Queue(18, 0, 10);
  building().Factories = 2;
  Queue(18, 3, 2);  // both factories already queued for dismantling
  building().DefenceIndex = 0;
  building().DefenceCount = 100;
  building().ScannerIndex = 0;
  planet.StarbaseDesign_ = 0;
  planet.Flags = Game::pfUnitEntries;
  Fill();
  EXPECT_EQ(Dump(tree),
            "G14\n"
            "  c18i1\n  c18i7\n  c18i8\n  c18i9\n"
            "  [~] c16i1\n"
            "  Dismantle\n    c18i2\n    c18i4\n    c18i5\n    c18i6\n"
            "T18\n");
  EXPECT_EQ(DataOf(tree, "Dismantle"), PackNodeKey(2, 14, 255, 255));
  EXPECT_EQ(DataOf(tree, "c18i5"), PackNodeKey(2, 14, 18, 5));

  // Room for more defences of the installed type; the better one already
  // queued is not offered again.
  building().DefenceCount = 99;
  Queue(16, 1, 1);
  Fill();
  EXPECT_NE(Dump(tree).find("  [+] c16i0\n"), std::string::npos);
  EXPECT_EQ(Dump(tree).find("c16i1"), std::string::npos);
  // Without unit entries the units and the mass driver are not offered.
  planet.Flags = 0;
  Fill();
  EXPECT_EQ(Dump(tree).find("c18i7"), std::string::npos);
  EXPECT_EQ(Dump(tree).find("c18i9"), std::string::npos);
  EXPECT_NE(Dump(tree).find("c18i8"), std::string::npos);
}

TEST_F(BuildTree, TerraformingWhileTheEnvironmentCanStillChange) {
  auto terraform = [](uint8_t index, uint16_t flags, std::array<int8_t, 3> change) {
    auto item = Item(17, index, flags);
    item.own = ModelTest::Own([&](auto& w) { w.I8(change[0]).I8(change[1]).I8(change[2]); });
    return item;
  };
  Begin({terraform(0, 0x00E0, {1, 1, 1}), terraform(1, 0x0020, {8, 0, 7}), terraform(2, 0x0040, {0, 5, 0}),
         terraform(3, 0x0080, {0, 0, 2})});
  planet.Room[0] = 4;
  planet.Room[1] = 0;
  planet.Room[2] = 10;
  // One item per parameter with room left: the best for temperature and for
  // radiation, none for gravity.
  Fill();
  EXPECT_EQ(Dump(tree), "G14\n  T17\n    c17i1\n    c17i3\nT18\n");
  // As many temperature steps queued as there is room for.
  Queue(17, 1, 4);
  Fill();
  EXPECT_EQ(Dump(tree), "G14\n  c17i3\nT18\n");
  // A race that terraforms everything at once is offered the item that
  // changes all three, while one parameter has room.
  Self().Advantage = 0x0200;
  Fill();
  EXPECT_EQ(Dump(tree), "G14\n  c17i0\nT18\n");
  Queue(17, 0, 1);
  Fill();
  EXPECT_EQ(Dump(tree), "T18\n");
}

TEST_F(BuildTree, RefillKeepsTheSelectionOrFallsBackToItsHeading) {
  Begin({Item(15, 0), Entry(18, 0, 0x0020, 0), Entry(18, 1, 0x0040, 0)});
  Fill();
  Select(tree, "c18i0");
  Fill();
  EXPECT_EQ(Selected(tree), "c18i0");
  building().Mines = 1000;  // no room for more mines
  Fill();
  EXPECT_EQ(Selected(tree), "c18i1");
}

// ---- The design window's tree --------------------------------------------

TEST_F(TechTrees, OtherPlayersDesignsHangUnderTheirPlayer) {
  Game::TPlayer& other = game->Other();
  std::strcpy(other.RaceName, "Zorg");
  std::strcpy(other.Language, "ENG");
  other.Technologies.AddItem(other, 0, 1);
  auto d = std::make_unique<Game::TDesignItem>();
  d->Kind = 1 | 1 << 1;
  d->Name = "Raider";
  other.Designs.SetDesign(0, std::move(d));
  // The own player's designs are not listed in this mode.
  auto own = std::make_unique<Game::TDesignItem>();
  own->Kind = 1 | 1 << 1;
  own->Name = "Mine";
  Self().Designs.SetDesign(0, std::move(own));

  Game::FillDesignTree(&tree, 2);
  EXPECT_EQ(Dump(tree), "Zorg (ENG)\n  Raider\n");
  EXPECT_EQ(DataOf(tree, "Zorg (ENG)"), 0xFFFFFF02u);
  EXPECT_EQ(DataOf(tree, "Raider"), PackNodeKey(2, 0, 255, 0));

  Game::FillDesignTree(&tree, 0);
  EXPECT_EQ(Dump(tree), "Mine\n");
}

// ---- The research form's list --------------------------------------------

class NextTechnologies : public TreeTest::Fixture {
 protected:
  static TestSupport::TechItem Needs(uint8_t category, uint8_t index, int16_t field0, int16_t field1 = 0,
                                     uint16_t flags = 0) {
    auto item = Item(category, index, flags);
    item.required[0] = field0;
    item.required[1] = field1;
    return item;
  }
  std::vector<std::pair<std::string, uint32_t>> List(const int16_t levels[6], uint8_t field) {
    QListWidget list;
    list.addItem("stale");
    Game::FillNextTechnologies(Self().Technologies, levels, field, &list);
    std::vector<std::pair<std::string, uint32_t>> lines;
    for (int i = 0; i < list.count(); ++i)
      lines.emplace_back(list.item(i)->text().toStdString(), list.item(i)->data(Qt::UserRole).toUInt());
    return lines;
  }
  using Lines = std::vector<std::pair<std::string, uint32_t>>;
};

TEST_F(NextTechnologies, TiersByLevelsNeededAndTheOneBeyondFour) {
  Start({Needs(1, 0, 17), Needs(1, 1, 12), Needs(1, 2, 10), Needs(1, 3, 11), Needs(4, 0, 15),
         Needs(4, 1, 12, 12),  // needs another field too
         Needs(4, 2, 11, 0, Game::tfHidden), Needs(4, 3, 14), Needs(4, 4, 15)},
        false);
  const int16_t levels[6] = {10, 10, 10, 10, 10, 10};
  EXPECT_EQ(List(levels, 0), (Lines{{"c1i3", 0x0301u},      // 1 level: tier 0
                                    {"c1i1", 0x10101u},     // 2 levels: tier 1
                                    {"c4i3", 0x10304u},     // 4 levels: tier 1
                                    {"c4i0", 0x20004u}}));  // 5: the first of the nearest beyond
  // Raising field 1 alone opens nothing: every item still lacks field 0.
  EXPECT_EQ(List(levels, 1), Lines{});
  // Two levels on, the item needing both fields still lacks field 1, and the
  // nearest beyond four is the one needing 17.
  const int16_t higher[6] = {12, 10, 10, 10, 10, 10};
  EXPECT_EQ(List(higher, 0), (Lines{{"c4i3", 0x10304u}, {"c4i0", 0x10004u}, {"c4i4", 0x10404u}, {"c1i0", 0x20001u}}));
}

TEST_F(NextTechnologies, AtMostTenAndNothingBeyondWhenTenAreFound) {
  std::vector<TestSupport::TechItem> items;
  for (uint8_t i = 0; i < 11; ++i) items.push_back(Needs(1, i, static_cast<int16_t>(11 + i % 4)));
  items.push_back(Needs(2, 0, 15));
  Start(items, false);
  const int16_t levels[6] = {10, 10, 10, 10, 10, 10};
  const Lines lines = List(levels, 0);
  ASSERT_EQ(lines.size(), 10u);
  // Sorted by levels needed: the three needing one level first (tier 0);
  // the eleventh found (c1i10) and the one beyond four are left out.
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].second >> 16, i < 3 ? 0u : 1u) << lines[i].first;
    EXPECT_NE(lines[i].first, "c1i10");
    EXPECT_NE(lines[i].first, "c2i0");
  }
  EXPECT_EQ(lines[3].first.substr(0, 3), "c1i");
}

TEST_F(NextTechnologies, RaceRulesExcludeItems) {
  auto gate = Needs(13, 0, 11);
  auto mines = Needs(8, 0, 12);
  Start({gate, mines}, false);
  const int16_t levels[6] = {10, 10, 10, 10, 10, 10};
  EXPECT_EQ(List(levels, 0).size(), 2u);
  // Disadvantage 0 bars stargates, disadvantage 2 mine layers.
  m_Game.PlayerState.SelfPlayer->Disadvantage = 0x0001;
  EXPECT_EQ(List(levels, 0), (Lines{{"c8i0", 0x10008u}}));
  m_Game.PlayerState.SelfPlayer->Disadvantage = 0x0005;
  EXPECT_EQ(List(levels, 0), Lines{});
}

}  // namespace
