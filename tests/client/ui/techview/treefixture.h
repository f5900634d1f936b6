// A small game for the technology and design list tests: a catalogue whose
// items are named after their place ("c4i2" is category 4, index 2), label
// tables whose entries name themselves ("G5" group 5, "T4" category 4, "H1"
// hull class 1), the own player owning the items the test gives it, and a
// planet to produce on.
#pragma once
#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/text/labels.h"
#include "client/model/players/production/productionfixture.h"
#include "platform/ui/qtext.h"
#include "platform/ui/treenodes.h"
#include "support/freshgame.h"
#include "support/qtapp.h"

namespace TreeTest {

using TestSupport::TechItem;

inline TechItem Item(uint8_t category, uint8_t index, uint16_t flags = 0, uint16_t groups = 0) {
  TechItem item = ModelTest::Tech(category, index);
  item.flags = flags;
  item.groupMask = groups;
  return item;
}

// A production entry with its mass (0 build, 666 dismantle, 1 a variant).
inline TechItem Entry(uint8_t category, uint8_t index, uint16_t flags, uint16_t mass) {
  TechItem item = Item(category, index, flags);
  item.mass = mass;
  return item;
}

// "TECHNLGY.TXT" naming every item after its place, with the dismantle label.
inline std::string NamingTexts(const std::vector<TechItem>& items) {
  std::string texts = "[Common]\nDestroyBld=Dismantle\n";
  for (uint8_t c = 0; c < 19; ++c) {
    texts += std::string("[") + Game::TechnologyCategoryNames[c] + "]\n";
    for (const TechItem& item : items) {
      if (item.category != c) continue;
      char line[40];
      std::snprintf(line, sizeof line, "ID%02d=c%di%d\n", item.number, item.category, item.index);
      texts += line;
    }
  }
  return texts;
}

// The tree as text: a line per node in depth-first order, indented by two
// blanks per level.
inline std::string Dump(const QTreeWidget& tree) {
  std::string out;
  auto walk = [&](auto& self, const QTreeWidgetItem* node, int level) -> void {
    out += std::string(2 * level, ' ') + node->text(0).toStdString() + "\n";
    for (int i = 0; i < node->childCount(); ++i) self(self, node->child(i), level + 1);
  };
  for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(walk, tree.topLevelItem(i), 0);
  return out;
}

inline std::vector<std::string> Lines(const QListWidget& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.count(); ++i) lines.push_back(list.item(i)->text().toStdString());
  return lines;
}

inline uint32_t DataOf(const QTreeWidget& tree, const char* text) {
  const QTreeWidgetItem* node = Platform::FindTreeNodeByText(&tree, text);
  EXPECT_NE(node, nullptr) << text;
  return Platform::TreeNodeData(node);
}

inline std::string Selected(const QTreeWidget& tree) {
  const QTreeWidgetItem* node = tree.currentItem();
  return node != nullptr && node->isSelected() ? node->text(0).toStdString() : std::string();
}

inline void Select(QTreeWidget& tree, const char* text) {
  QTreeWidgetItem* node = Platform::FindTreeNodeByText(&tree, text);
  ASSERT_NE(node, nullptr) << text;
  tree.setCurrentItem(node);
}

class Fixture : public TestSupport::QtAppTest {
 protected:
  void SetUp() override {
    auto name = [](Game::TString* table, int count, const char* prefix) {
      for (int i = 0; i < count; ++i) table[i] = (prefix + std::to_string(i)).c_str();
    };
    name(Game::lblGroupTechnologyF, Game::lblGroupTechnologyCount, "G");
    name(Game::lblTechnologyF, Game::lblTechnologyCount, "T");
    name(Game::lblHullClassF, Game::lblHullClassCount, "H");
  }
  void TearDown() override {
    for (auto& t : Game::lblGroupTechnologyF) t = "";
    for (auto& t : Game::lblTechnologyF) t = "";
    for (auto& t : Game::lblHullClassF) t = "";
    game.reset();
  }
  // The catalogue; the own player owns every item when ownAll is set.
  void Start(const std::vector<TechItem>& items, bool ownAll = true) {
    game = std::make_unique<ModelTest::SmallGameIn>(m_Game, items, NamingTexts(items));
    ASSERT_TRUE(game->loaded);
    if (ownAll)
      for (const TechItem& item : items) Self().Technologies.AddItem(Self(), item.category, item.index);
  }
  Game::TSelfPlayer& Self() { return game->Self(); }
  Game::TBaseTechnology& Own(uint8_t category, uint8_t index) {
    Game::TBaseTechnology* item = Self().Technologies.Item(category, index);
    EXPECT_NE(item, nullptr);
    return *item;
  }

  TestSupport::TFreshGame m_Game;
  std::unique_ptr<ModelTest::SmallGameIn> game;
  QTreeWidget tree;
};

}  // namespace TreeTest
