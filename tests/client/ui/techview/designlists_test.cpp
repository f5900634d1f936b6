#include "client/ui/techview/designlists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "treefixture.h"

namespace {

using Game::PackNodeKey;
using Game::TDesignItem;
using TreeTest::DataOf;
using TreeTest::Dump;
using TreeTest::Item;
using TreeTest::Lines;

// Ship hulls of classes 0, 1 (two, one of them alien to the player) and 2,
// an orbital hull, an engine and a beam weapon the player has only as alien.
class DesignLists : public TreeTest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    Start({Item(0, 0, 0x0020), Item(0, 1, 0x0040), Item(0, 2, 0x0040), Item(0, 3, 0x0080), Item(1, 0), Item(5, 0),
           Item(12, 0)});
    Own(0, 2).Flags |= Game::tfAlien;
    Own(5, 0).Flags |= Game::tfAlien;
  }
  // A design of the own player in slot n: a ship on hull `hull` (category 0)
  // or a starbase (category 12), with an engine fitted unless slots are given.
  TDesignItem& Design(uint8_t n, const char* name, bool ship, uint8_t hull, uint8_t related = Game::NoDesign,
                      uint8_t alias = Game::NoAlias) {
    auto d = std::make_unique<TDesignItem>();
    d->Kind = static_cast<uint8_t>((ship ? 1 : 0) | hull << 1);
    d->Name = name;
    d->Related = related;
    d->Alias = alias;
    d->Slots = {{Game::tcShipEngine, 0, 1}};
    d->SlotCount = 1;
    TDesignItem& ref = *d;
    Self().Designs.SetDesign(n, std::move(d));
    return ref;
  }
};

TEST_F(DesignLists, AliasListAlwaysHasTwentySixLetters) {
  QListWidget list;
  list.addItem("stale");
  Game::FillAliasList(Self().Designs, &list);
  ASSERT_EQ(list.count(), 26);
  EXPECT_EQ(list.item(0)->text(), "{A}");
  EXPECT_EQ(list.item(25)->text(), "{Z}");
  EXPECT_EQ(list.item(2)->data(Qt::UserRole).toUInt(), 'C' | 255u << 8);

  Design(3, "Hawk", true, 0, Game::NoDesign, 'C');
  Design(7, "Eagle", true, 0, Game::NoDesign, 'C');  // the first one counts
  Design(9, "Bulk", true, 1, Game::NoDesign, 'Z');
  Game::FillAliasList(Self().Designs, &list);
  const std::vector<std::string> lines = Lines(list);
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[1], "{B}");
  EXPECT_EQ(lines[2], "{C} = Hawk");
  EXPECT_EQ(lines[25], "{Z} = Bulk");
  EXPECT_EQ(list.item(2)->data(Qt::UserRole).toUInt(), 'C' | 3u << 8);
  EXPECT_EQ(list.item(25)->data(Qt::UserRole).toUInt(), 'Z' | 9u << 8);
}

TEST_F(DesignLists, ShipDesignListShowsTheDesignsInUseAndCountsTheMarked) {
  Design(0, "Idle", true, 0);
  Design(1, "Hawk", true, 0, Game::NoDesign, 'H').IsUsed = 3;
  Design(2, "Base", false, 0).IsUsed = 1;  // a starbase: not listed
  TDesignItem& bulk = Design(4, "Bulk", true, 1);
  bulk.IsUsed = 1;
  bulk.Mark = 1;
  QListWidget list;
  list.addItem("stale");
  int count = -1, marked = -1;
  Game::FillShipDesignList(Self().Designs, &list, count, marked);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"{H} = Hawk", "Bulk"}));
  EXPECT_EQ(list.item(1)->data(Qt::UserRole).toUInt(), 4u);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(marked, 1);
}

TEST_F(DesignLists, DesignTreeGroupsByHullClassAndLiftsLoneDesigns) {
  Design(0, "Alpha", true, 0);
  Design(1, "Beta", true, 1);
  Design(2, "Gamma", true, 1, 1);  // improves on Beta
  Design(3, "Delta", true, 3, Game::NoDesign, 'D');
  Design(4, "Base", false, 0);
  Design(5, "Epsilon", true, 0, 2);  // hangs under Gamma, whose class it lacks: not shown

  // Own designs: a group whose one design has designs of its own stays.
  Game::FillDesignTree(Self(), &tree, nullptr, 0);
  EXPECT_EQ(Dump(tree),
            "Alpha\n"
            "H1\n"
            "  Beta\n"
            "    Gamma\n"
            "{D} = Delta\n"
            "Base\n");
  EXPECT_EQ(DataOf(tree, "Alpha"), PackNodeKey(1, 0, 255, 0));
  EXPECT_EQ(DataOf(tree, "H1"), PackNodeKey(1, 0, 255, 255));
  EXPECT_EQ(DataOf(tree, "Gamma"), PackNodeKey(1, 0, 255, 2));
  EXPECT_EQ(DataOf(tree, "Base"), PackNodeKey(1, 1, 255, 4));

  // Another player's designs are always lifted; the design's own related
  // designs stay beneath it.
  tree.clear();
  Game::FillDesignTree(Self(), &tree, nullptr, 2);
  EXPECT_EQ(Dump(tree), "Alpha\nBeta\n  Gamma\n{D} = Delta\nBase\n");
  EXPECT_EQ(DataOf(tree, "Beta"), PackNodeKey(1, 0, 255, 1));

  // Under a parent node, with two designs in a class.
  tree.clear();
  Design(6, "Omega", true, 0);
  auto* top = new QTreeWidgetItem(&tree, QStringList{"Player"});
  Game::FillDesignTree(Self(), &tree, top, 0);
  EXPECT_EQ(Dump(tree), "Player\n  H0\n    Alpha\n    Omega\n  H1\n    Beta\n      Gamma\n  {D} = Delta\n  Base\n");

  // Any other mode adds nothing.
  tree.clear();
  Game::FillDesignTree(Self(), &tree, nullptr, 3);
  EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(DesignLists, HullTreeLiftsShipHullClassesButNeverTheStarbaseHulls) {
  Game::FillDesignTree(Self(), &tree, nullptr, 1);
  // The alien hull of class 1 is left out, so class 1 has one hull too.
  EXPECT_EQ(Dump(tree), "c0i0\nc0i1\nc0i3\nH9\n  c12i0\n");
  EXPECT_EQ(DataOf(tree, "c0i3"), PackNodeKey(1, 0, 0, 3));
  EXPECT_EQ(DataOf(tree, "H9"), PackNodeKey(1, 1, 255, 255));
  EXPECT_EQ(DataOf(tree, "c12i0"), PackNodeKey(1, 1, 12, 0));
}

class Buildable : public DesignLists {
 protected:
  Buildable() : planet(77) {}
  // The designs offered under a fresh heading.
  std::string Offered(uint8_t kind, uint16_t hullMask) {
    tree.clear();
    auto* heading = new QTreeWidgetItem(&tree, QStringList{"Heading"});
    Game::AddBuildableDesigns(Self(), planet, &tree, heading, kind, hullMask, PackNodeKey(0, kind, 255, 255), queue);
    std::string names;
    for (int i = 0; i < heading->childCount(); ++i) names += heading->child(i)->text(0).toStdString() + ";";
    return names;
  }
  // A starbase design with a dock of the given capacity (negative unlimited).
  void Dock(uint8_t n, int32_t capacity) {
    Design(n, "Dock", false, 0).Cargo = capacity;
    planet.StarbaseDesign_ = n;
  }

  ModelTest::FakePlanet planet;
  Game::TProductionQueue queue;
};

TEST_F(Buildable, ShipDesignsTheStarbaseDockTakes) {
  Design(0, "Light", true, 0).Mass = 50;
  Design(1, "Heavy", true, 0).Mass = 150;
  Design(2, "Freighter", true, 1).Mass = 10;                                      // another hull class
  Design(3, "Refit", true, 0, 0).Mass = 10;                                       // related to another design
  Design(4, "Strange", true, 0).Slots.push_back({Game::tcShipBeamWeapon, 0, 1});  // alien part
  Design(5, "Empty", true, 0).Slots.clear();                                      // no slot entries
  Design(6, "Stalled", true, 0).Slots = {{Game::tcShipEngine, 255, 0}, {Game::tcShipShield, 255, 1}};
  Design(7, "Cargo", true, 0).Slots = {{Game::tcShipMechanical, 255, 1}, {Game::tcShipEngine, 255, 0}};
  Design(8, "Hollow", true, 0).Slots = {{Game::tcShipMechanical, 255, 0}};

  // No starbase, or one without a dock: nothing.
  EXPECT_EQ(Offered(0, 0x0020), "");
  Dock(10, 0);
  EXPECT_EQ(Offered(0, 0x0020), "");

  Dock(10, 100);
  EXPECT_EQ(Offered(0, 0x0020), "Light;Cargo;");
  EXPECT_EQ(Platform::TreeNodeData(tree.topLevelItem(0)->child(0)), PackNodeKey(0, 0, 255, 0));
  EXPECT_EQ(Offered(0, 0x0060), "Light;Freighter;Cargo;");
  Dock(10, 150);
  EXPECT_EQ(Offered(0, 0x0020), "Light;Heavy;Cargo;");
  Dock(10, -1);  // unlimited
  EXPECT_EQ(Offered(0, 0x0020), "Light;Heavy;Cargo;");
}

TEST_F(Buildable, StarbaseDesignsOtherThanTheInstalledAndNotQueued) {
  Design(0, "Outpost", false, 0);
  Design(1, "Fortress", false, 0, Game::NoDesign, 'F');
  Design(2, "Citadel", false, 0);
  Design(3, "Refit", false, 0, 2);
  Design(4, "Scout", true, 0);

  EXPECT_EQ(Offered(1, 0), "Outpost;{F} = Fortress;Citadel;");
  EXPECT_EQ(Platform::TreeNodeData(tree.topLevelItem(0)->child(2)), PackNodeKey(0, 1, 255, 2));
  // With a starbase the others would replace it.
  planet.StarbaseDesign_ = 0;
  EXPECT_EQ(Offered(1, 0), "[~] {F} = Fortress;[~] Citadel;");
  auto* item = new Game::TProductionQueueItem();
  item->Code = Game::MakeItemCode(true, 0, 2);
  item->Remaining = item->Total = 1;
  queue.Append(item);
  EXPECT_EQ(Offered(1, 0), "[~] {F} = Fortress;");
}

}  // namespace
