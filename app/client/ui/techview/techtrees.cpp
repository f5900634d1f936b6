/*
 * Turns a player's technology set, a planet with its production queue, or the whole catalogue into
 * nodes of a tree or lines of a list, each tagged with a packed number that tells the window what
 * was picked. The tree fillers first create a TRefill, which notes the selection and clears the
 * tree, and whose destructor restores the selection on any way out. Headings are added before
 * their contents are known, then removed or merged by LiftOrEmptyUp, LiftOrEmptyInto or EmptyOut
 * once filled, so these calls must follow the loops that add children. Nothing is kept between
 * calls; the own player and the catalogue come from PlayerState().
 */
#include "client/ui/techview/techtrees.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>
#include <algorithm>
#include <cstdlib>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionlimits.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/planets/starbase.h"
#include "client/ui/techview/designlists.h"
#include "platform/ui/qtext.h"
#include "platform/ui/treenodes.h"

namespace Game {

namespace {

constexpr uint32_t HeadingData = 0xFF00;
// Does two jobs: in a packed key it marks a heading or an unused byte, and as a result of
// FindBestItem it means that no item was found.
constexpr uint8_t kTechNoByte = 255;
constexpr int GroupCount = 15;
constexpr int HullsGroup = 0;
constexpr int StarbaseHullsGroup = 1;
constexpr int PlanetaryGroup = 14;

// Category-18 flags the build tree reads.
enum : uint16_t {
  qfAutoBuild = 0x0008,
  // Bars an entry from the plain build list only; the dismantling and automatic lists do not look
  // at it.
  qfNotOffered = 0x0010,
  qfMines = 0x0020,
  qfFactories = 0x0040,
  qfUnits = 0x0080,
  qfDefences = 0x0100,
  qfScanner = 0x0200,
  qfStarbase = 0x0400,
  qfEnvironment = 0x0800,
  // Counts only together with Mass 1; with another Mass the entry falls through to the general
  // rule in FillBuildTree.
  qfTarget = 0x2000,
};
constexpr uint16_t DismantleMass = FreeQueueEntryMass;

QString TechLabel(const TString& text) { return Platform::ToQString(text.c_str()); }

// With a null parent the node becomes a top-level one. The tree or the parent owns it from then
// on.
QTreeWidgetItem* AddTechNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text, uint32_t data) {
  auto* node = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, text);
  Platform::SetTreeNodeData(node, data);
  return node;
}

// Looks at bits 8 to 15 only: 0xFF03 is a heading, 0x0305 is item 5 of category 3. This suits the
// technology and component trees; in a build tree key that byte is the section.
bool IsHeading(const QTreeWidgetItem* node) { return (Platform::TreeNodeData(node) >> 8 & 0xFF) == 0xFF; }

// Steps every tree filler shares: what was selected, the refill with updates
// held back, and the selection afterwards.
class TRefill {
 public:
  // withParents: the texts of the selected node's parent and grandparent are
  // tried too when the node itself is gone.
  TRefill(QTreeWidget* tree, bool withParents) : m_pTree(tree) {
    // The current item may be unselected, for it only has the focus; in that case the first
    // selected node is taken, if there is one.
    QTreeWidgetItem* node = tree->currentItem();
    if (node == nullptr || !node->isSelected()) {
      const QList<QTreeWidgetItem*> selected = tree->selectedItems();
      node = selected.isEmpty() ? nullptr : selected.first();
    }
    // Texts are copied because clear() below deletes the nodes, so no pointer to them may survive.
    // Slot 0 is the node, 1 its parent, 2 its grandparent; m_Count stays 0 when nothing was
    // selected.
    for (int i = 0; node != nullptr && i < (withParents ? 3 : 1); ++i, node = node->parent()) {
      m_Texts[i] = node->text(0);
      m_Count = i + 1;
    }
    tree->setUpdatesEnabled(false);
    tree->clear();
  }
  // Runs after the filler has finished or returned early, so updates are switched on again in both
  // cases and the search sees the new nodes.
  ~TRefill() {
    m_pTree->setUpdatesEnabled(true);
    // Goes from the most exact match outwards: the node itself, then its parent, then its
    // grandparent. The first text found ends the search; an empty text ends it with nothing
    // selected.
    for (int i = 0; i < m_Count && !m_Texts[i].isEmpty(); ++i) {
      QTreeWidgetItem* node = Platform::FindTreeNodeByText(m_pTree, m_Texts[i]);
      if (node == nullptr) continue;
      // A parent or grandparent stands for what was below it.
      if (i > 0 && node->childCount() > 0) node = node->child(0);
      m_pTree->setCurrentItem(node);
      m_pTree->scrollToItem(node);
      return;
    }
  }
  TRefill(const TRefill&) = delete;
  TRefill& operator=(const TRefill&) = delete;

 private:
  QTreeWidget* m_pTree;
  QString m_Texts[3];
  int m_Count = 0;
};

// Technology and component trees: a heading without children goes; a heading
// with one child gives it up to its own parent (as the last child there) and
// goes, the parent being collapsed.
void LiftOrEmptyUp(QTreeWidgetItem* heading) {
  // Taking the only child leaves the heading with none, so the test at the end deletes it too. A
  // top-level heading has no parent to take the child and therefore stays with its one child.
  if (heading->childCount() == 1) {
    QTreeWidgetItem* parent = heading->parent();
    if (parent != nullptr) {
      parent->addChild(heading->takeChild(0));
      parent->setExpanded(false);
    }
  }
  if (heading->childCount() == 0) delete heading;
}

// Build tree: a heading without children goes; a heading with one child
// takes over that child's text and data, and the child goes.
void LiftOrEmptyInto(QTreeWidgetItem* heading) {
  // Text and data are copied before the child is deleted. As no parent is involved, this works for
  // top-level headings as well, and the merged node then acts as the item, since it carries the
  // item's key.
  if (heading->childCount() == 1) {
    QTreeWidgetItem* child = heading->child(0);
    heading->setText(0, child->text(0));
    Platform::SetTreeNodeData(heading, Platform::TreeNodeData(child));
    delete child;
  } else if (heading->childCount() == 0) {
    delete heading;
  }
}

// Unlike the two functions above, a single child is left where it is.
void EmptyOut(QTreeWidgetItem* heading) {
  if (heading->childCount() == 0) delete heading;
}

// One technology group: a heading per category holding the set's items of
// the group; with skipAlien the alien ones are left out.
void AddGroup(const TPlayerTechnology& technologies, QTreeWidget* tree, int g, bool skipAlien) {
  // The group heading and its category headings share this value, so the data tells the group but
  // not the category.
  const uint32_t data = HeadingData | static_cast<uint32_t>(g);
  QTreeWidgetItem* group = AddTechNode(tree, nullptr, TechLabel(lblGroupTechnologyF[g]), data);
  for (uint32_t c = 0; c < TechnologyCategoryCount; ++c) {
    QTreeWidgetItem* category = AddTechNode(tree, group, TechLabel(lblTechnologyF[c]), data);
    for (uint32_t i = 0; i < technologies.Count(c); ++i) {
      const TBaseTechnology* item = technologies.Item(c, i);
      // GroupMask has one bit per group, so an item with several bits set appears in several
      // groups.
      if (item == nullptr || (item->GroupMask & (1u << g)) == 0) continue;
      if (skipAlien && (item->Flags & tfAlien)) continue;
      // The index has only the low byte to itself: category 3, item 5 gives 0x0305, while an index
      // above 255 would run into the category.
      AddTechNode(tree, category, Platform::ToQString(item->GetName()), c << 8 | i);
    }
    // Must come after the item loop. A lone item is appended behind its heading, which is the last
    // child at that moment, so deleting the heading keeps the category order.
    LiftOrEmptyUp(category);
  }
  if (group->childCount() == 0) {
    delete group;
    return;
  }
  // A group that holds one category heading shows its items directly.
  if (group->childCount() == 1 && IsHeading(group->child(0))) {
    // The heading is detached and its children are taken out before it is deleted, because
    // deleting a tree item deletes the children it still has.
    QTreeWidgetItem* only = group->takeChild(0);
    group->addChildren(only->takeChildren());
    delete only;
    group->setExpanded(false);
  }
}

uint32_t BuildKey(uint8_t list, uint8_t section, uint8_t category, uint8_t index) {
  return PackNodeKey(list, section, category, index);
}

// The count of an item of category 18 (or another planetary category) in the
// queue, the plain build entry of it.
int Queued(const TProductionQueue& queue, uint8_t category, uint8_t index) {
  TProductionQueueItem probe;
  // The probe is only a pattern for CountSameKind and is never added to the queue.
  probe.Code = MakeItemCode(false, category, index);
  return queue.CountSameKind(&probe);
}

}  // namespace

void FillTechnologyTree(const TPlayerTechnology& technologies, QTreeWidget* tree) {
  if (tree == nullptr) return;
  TRefill refill(tree, false);
  QTreeWidgetItem* hulls = AddTechNode(tree, nullptr, TechLabel(lblGroupTechnologyF[HullsGroup]), HeadingData);
  // A hull is tested against each class mask in turn, so one whose flags match two classes is
  // listed under both.
  for (int c = 0; c < HullClassCount; ++c) {
    QTreeWidgetItem* hullClass = AddTechNode(tree, hulls, TechLabel(lblHullClassF[c]), HeadingData);
    for (uint32_t i = 0; i < technologies.Count(tcShipHull); ++i) {
      // Hull nodes get the bare index as data, which reads as category 0 in the category and index
      // layout.
      const TBaseTechnology* hull = technologies.Item(tcShipHull, i);
      if (hull != nullptr && (hull->Flags & HullClassMask(c)))
        AddTechNode(tree, hullClass, Platform::ToQString(hull->GetName()), i);
    }
    LiftOrEmptyUp(hullClass);
  }
  EmptyOut(hulls);
  // Starts at 1 because group 0, the ship hulls, has just been built by hull class instead of by
  // category.
  for (int g = 1; g < GroupCount; ++g) AddGroup(technologies, tree, g, false);
}

void FillComponentTree(const TPlayerTechnology& technologies, QTreeWidget* tree, uint8_t starbase) {
  if (tree == nullptr) return;
  TRefill refill(tree, true);
  for (int g = 1; g < GroupCount; ++g) {
    // With the loop starting at 1, no hulls and no planetary items are offered as parts.
    if (g == StarbaseHullsGroup || g == PlanetaryGroup) continue;
    // These five groups appear only for ship designs and group 13 only for starbases; the
    // remaining ones are offered to both.
    if (starbase != 0 && (g == 2 || g == 5 || g == 8 || g == 9 || g == 10)) continue;
    if (starbase == 0 && g == 13) continue;
    AddGroup(technologies, tree, g, true);
  }
}

void FillBuildTree(const TPlayer& player, const TProductionPlanet* planet, QTreeWidget* tree,
                   const TProductionQueue& queue) {
  if (tree == nullptr) return;
  TRefill refill(tree, true);
  // A missing planet and a planet without a building end the same way: the tree has already been
  // cleared and stays empty. Past the return below, planet and building may be used without
  // further checks.
  const TPlanetBuilding* building = planet != nullptr ? planet->Building() : nullptr;
  if (building == nullptr) return;
  const TPlayerTechnology& technologies = player.Technologies;

  // Ship designs need a starbase with a dock.
  const int32_t dock =
      planet->HasStarbase() ? GetDesignDockCapacity({planet->StarbasePlayer(), planet->StarbaseDesign()}) : 0;
  // With no starbase or a dock capacity of 0, not even the headings for the ship classes are made.
  if (dock != 0) {
    for (int c = 0; c < HullClassCount; ++c) {
      const uint32_t key = BuildKey(blBuild, bsShipDesigns, kTechNoByte, kTechNoByte);
      QTreeWidgetItem* heading = AddTechNode(tree, nullptr, TechLabel(lblHullClassF[c]), key);
      AddBuildableDesigns(player, *planet, tree, heading, 0, HullClassMask(c), key, queue);
      LiftOrEmptyInto(heading);
    }
  }
  {
    // Starbase designs do not depend on the dock, so this part also runs for a planet that has no
    // starbase yet.
    const uint32_t key = BuildKey(blBuild, bsStarbaseDesigns, kTechNoByte, kTechNoByte);
    QTreeWidgetItem* heading = AddTechNode(tree, nullptr, TechLabel(lblHullClassF[HullClassCount]), key);
    AddBuildableDesigns(player, *planet, tree, heading, 1, 0, key, queue);
    LiftOrEmptyInto(heading);
  }

  // Worked out once and passed to the mine, factory and defence limits, so that all three rest on
  // the same figure.
  const int64_t p = PopCap(*planet, player);
  const bool unitEntries = planet->HasStarbase() && (planet->PlanetFlags() & pfUnitEntries);
  const uint32_t headingKey = BuildKey(blBuild, bsPlanetary, kTechNoByte, kTechNoByte);
  QTreeWidgetItem* planetary = AddTechNode(tree, nullptr, TechLabel(lblGroupTechnologyF[PlanetaryGroup]), headingKey);
  // Reads the item's name without a null check, so the index must name an existing item; callers
  // test the item or the search result first.
  auto offer = [&](QTreeWidgetItem* under, uint8_t list, uint8_t category, uint32_t index, const QString& prefix) {
    const TBaseTechnology* item = technologies.Item(category, index);
    AddTechNode(tree, under, prefix + Platform::ToQString(item->GetName()),
                BuildKey(list, bsPlanetary, category, static_cast<uint8_t>(index)));
  };

  for (uint32_t i = 0; i < technologies.Count(tcPlanetaryQueue); ++i) {
    const TBaseTechnology* item = technologies.Item(tcPlanetaryQueue, i);
    if (item == nullptr || (item->Flags & qfNotOffered)) continue;
    const uint16_t flags = item->Flags;
    bool offered;
    // The first flag that matches decides, so the order of these tests matters when an entry has
    // more than one flag.
    if (flags & qfMines) {
      // What is queued counts as if it were built. With a limit of 100 and 90 mines standing, the
      // entry is offered while 9 are queued (99) and disappears at 10.
      offered = item->Mass == 0 &&
                Queued(queue, tcPlanetaryQueue, static_cast<uint8_t>(i)) + building->Mines < MineLimit(player, p);
    } else if (flags & qfFactories) {
      offered = item->Mass == 0 && Queued(queue, tcPlanetaryQueue, static_cast<uint8_t>(i)) + building->Factories <
                                       FactoryLimit(player, p);
    } else if (flags & qfUnits) {
      offered = unitEntries;
    } else if ((flags & qfTarget) && item->Mass == 1) {
      offered = unitEntries;
    } else {
      // Entries for defences, scanner and starbase are kept out here: defences and scanners get
      // headings of their own below, and these flags are read again in the dismantling list.
      offered = (flags & (qfDefences | qfScanner | qfStarbase)) == 0;
    }
    if (offered) offer(planetary, blBuild, tcPlanetaryQueue, i, QString());
  }

  // A better scanner than the installed one, unless one as good is queued.
  {
    QTreeWidgetItem* heading = AddTechNode(tree, planetary, TechLabel(lblTechnologyF[tcPlanetaryScanner]), headingKey);
    const bool installed = building->ScannerIndex != NoInstallation;
    for (uint32_t i = 0; i < technologies.Count(tcPlanetaryScanner); ++i) {
      if (technologies.Item(tcPlanetaryScanner, i) == nullptr) continue;
      // A higher index counts as the better scanner, so the installed one and those before it are
      // skipped. With nothing installed all of them may be offered.
      if (installed && i <= building->ScannerIndex) continue;
      if (!queue.NoBetterScanner(static_cast<uint8_t>(i))) continue;
      // The mark "[~] " tells a replacement from a first installation.
      offer(heading, blBuild, tcPlanetaryScanner, i, installed ? QStringLiteral("[~] ") : QString());
    }
    LiftOrEmptyInto(heading);
  }

  {
    QTreeWidgetItem* heading = AddTechNode(tree, planetary, TechLabel(lblTechnologyF[tcPlanetaryDefence]), headingKey);
    // The limit depends on the factories standing now; queued factories do not raise it.
    const int limit = DefenceLimit(player, building->Factories, p);
    const uint8_t best = technologies.FindBestItem(tcPlanetaryDefence, 0xFFFF);
    const uint8_t installed = building->DefenceIndex;
    // Without defences only the best kind is offered. Otherwise up to two entries can appear: more
    // of the installed kind, marked "[+] ", and a change to a better kind, marked "[~] ".
    if (installed == NoInstallation) {
      if (best != kTechNoByte && Queued(queue, tcPlanetaryDefence, best) < limit)
        offer(heading, blBuild, tcPlanetaryDefence, best, QString());
    } else {
      // Standing and queued defences count together: with a limit of 10 and 6 standing, the entry
      // is offered with 3 queued but not with 4.
      if (technologies.Item(tcPlanetaryDefence, installed) != nullptr &&
          Queued(queue, tcPlanetaryDefence, installed) + building->DefenceCount < limit)
        offer(heading, blBuild, tcPlanetaryDefence, installed, QStringLiteral("[+] "));
      // The change is offered once only, so a single queued entry of the better kind hides it.
      if (best != kTechNoByte && best > installed && Queued(queue, tcPlanetaryDefence, best) == 0)
        offer(heading, blBuild, tcPlanetaryDefence, best, QStringLiteral("[~] "));
    }
    LiftOrEmptyInto(heading);
  }

  {
    QTreeWidgetItem* heading =
        AddTechNode(tree, planetary, TechLabel(lblTechnologyF[tcPlanetaryTerraforming]), headingKey);
    // The cast holds only for items of the terraforming category, which is where both callers get
    // theirs. The sign of the change is dropped, so a possible change of -7 or 7 leaves room for 7
    // steps.
    auto room = [&](const TBaseTechnology& item, int e) {
      const auto& terraform = static_cast<const TPlanetaryTerraforming&>(item);
      return std::abs(static_cast<int>(planet->GetTerraformDelta(e, terraform.Change[e], player)));
    };
    // With this advantage one item has to serve all three environment values, hence the mask
    // 0x00E0 with the three bits together, and the value with the most room decides.
    if (player.Advantage & 0x0200) {
      const uint8_t best = technologies.FindBestItem(tcPlanetaryTerraforming, 0x00E0);
      // When no item is found, best is 255 and the null test on the item covers that case.
      if (const TBaseTechnology* item = technologies.Item(tcPlanetaryTerraforming, best)) {
        const int most = std::max({room(*item, 0), room(*item, 1), room(*item, 2)});
        if (queue.MaxTerraformCount(nullptr, item->Flags & 0x00E0) < most)
          offer(heading, blBuild, tcPlanetaryTerraforming, best, QString());
      }
    } else {
      for (int e = 0; e < 3; ++e) {
        // Gives 0x0020, 0x0040 and 0x0080 for values 0, 1 and 2. Each has its own best item and
        // its own count in the queue, so up to three entries can appear.
        const uint16_t mask = static_cast<uint16_t>(0x0020 << e);
        const uint8_t best = technologies.FindBestItem(tcPlanetaryTerraforming, mask);
        const TBaseTechnology* item = technologies.Item(tcPlanetaryTerraforming, best);
        if (item != nullptr && queue.MaxTerraformCount(nullptr, mask) < room(*item, e))
          offer(heading, blBuild, tcPlanetaryTerraforming, best, QString());
      }
    }
    LiftOrEmptyInto(heading);
  }

  {
    QTreeWidgetItem* heading = AddTechNode(tree, planetary, TechLabel(TechnologyLabels[tlDestroyBld]),
                                           BuildKey(blDismantle, bsPlanetary, kTechNoByte, kTechNoByte));
    for (uint32_t i = 0; i < technologies.Count(tcPlanetaryQueue); ++i) {
      const TBaseTechnology* item = technologies.Item(tcPlanetaryQueue, i);
      if (item == nullptr || item->Mass != DismantleMass) continue;
      // Dismantling entries are separate items of the same category, so this counts the removals
      // already queued and not the buildings on order.
      const int queued = Queued(queue, tcPlanetaryQueue, static_cast<uint8_t>(i));
      bool offered = false;
      // No more can be queued for removal than stands: with 5 mines the entry is offered at 4
      // queued and not at 5. The scanner and the starbase exist once, so one queued removal hides
      // them.
      if (item->Flags & qfMines) offered = building->Mines != 0 && queued < building->Mines;
      else if (item->Flags & qfFactories) offered = building->Factories != 0 && queued < building->Factories;
      else if (item->Flags & qfDefences)
        offered = building->DefenceIndex != NoInstallation && queued < building->DefenceCount;
      else if (item->Flags & qfScanner) offered = building->ScannerIndex != NoInstallation && queued == 0;
      else if (item->Flags & qfStarbase) offered = planet->HasStarbase() && queued == 0;
      if (offered) offer(heading, blDismantle, tcPlanetaryQueue, i, QString());
    }
    LiftOrEmptyInto(heading);
  }
  // Has to wait until the headings below it have been merged or removed, because an empty one
  // would still count as a child.
  EmptyOut(planetary);

  // Automatic building: the heading stays even when nothing qualifies.
  QTreeWidgetItem* autoBuild = AddTechNode(tree, nullptr, TechLabel(lblTechnologyF[tcPlanetaryQueue]),
                                           BuildKey(blAutoBuild, bsPlanetary, kTechNoByte, kTechNoByte));
  // Environment entries are dropped only when the player is immune to all three values; one value
  // without immunity keeps them.
  const bool immune = player.Immune(0) && player.Immune(1) && player.Immune(2);
  for (uint32_t i = 0; i < technologies.Count(tcPlanetaryQueue); ++i) {
    const TBaseTechnology* item = technologies.Item(tcPlanetaryQueue, i);
    if (item == nullptr || !(item->Flags & qfAutoBuild)) continue;
    if ((item->Flags & qfEnvironment) && immune) continue;
    if ((item->Flags & qfUnits) && (player.Disadvantage & 0x0002)) continue;
    // The planet's limits are not applied here. The list byte keeps the key apart from that of the
    // same item in the plain build list.
    offer(autoBuild, blAutoBuild, tcPlanetaryQueue, i, QString());
  }
}

void FillDesignTree(QTreeWidget* tree, int mode) {
  if (tree == nullptr) return;
  TRefill refill(tree, true);
  if (mode == 0 || mode == 1) {
    // Returning here leaves an empty tree, as it was cleared above.
    if (PlayerState().SelfPlayer == nullptr) return;
    FillDesignTree(*PlayerState().SelfPlayer, tree, nullptr, mode);
    return;
  }
  if (PlayerState().Players == nullptr) return;
  // Player numbers start at 1 and include MaxPlayers; unoccupied numbers give null and are skipped
  // along with the own player.
  for (uint32_t n = 1; n <= Server().ServerParams.MaxPlayers; ++n) {
    TPlayer* player = PlayerState().Players->Player(n);
    if (player == nullptr || player == PlayerState().SelfPlayer) continue;
    QTreeWidgetItem* node = AddTechNode(tree, nullptr, TechLabel(PlayerState().Players->PlayerDisplayName(n, false)),
                                        PackNodeKey(static_cast<uint8_t>(n), kTechNoByte, kTechNoByte, kTechNoByte));
    FillDesignTree(*player, tree, node, mode);
  }
}

void FillNextTechnologies(const TPlayerTechnology&, const int16_t levels[6], uint8_t field, QListWidget* list) {
  if (list == nullptr) return;
  struct TEntry {
    uint8_t category = 0;
    uint8_t index = 0;
    int needed = 32767;
    const TBaseTechnology* item = nullptr;
  };
  // Near items fill the slots from 0 upwards, while slot 9 also holds the best far item. A tenth
  // near item overwrites it, and the loops then stop. Unused slots keep a null item and 32767,
  // which sorts them to the end.
  TEntry entries[10];
  int n = 0;
  int bound = 100;
  int16_t l[6];
  // A working copy, because the search raises one level to try each item out.
  std::copy(levels, levels + 6, l);
  // Only keeps the index valid: for a field of 6 or more the search is skipped and the list ends
  // up empty.
  const int f = field < 6 ? field : 0;
  const int s = l[f];
  if (PlayerState().Technology != nullptr && PlayerState().SelfPlayer != nullptr && field < 6) {
    for (uint32_t c = 0; c < TechnologyCategoryCount && n < 10; ++c) {
      for (uint32_t i = 0; i < PlayerState().Technology->Count(c) && n < 10; ++i) {
        const TBaseTechnology* item = PlayerState().Technology->Item(c, i);
        if (item == nullptr || (item->Flags & tfHidden) || item->IsAvailable(l)) continue;
        if (!TTechnology::RaceMayUse(*item, c, *PlayerState().SelfPlayer)) continue;
        const int needed = item->Required[f] - s;
        // Raises just this field by four levels. If the item is available now, the field was its
        // only obstacle; if another requirement is missing, raising it does not help and the item
        // is left out.
        l[f] = static_cast<int16_t>(s + 4);
        if (item->IsAvailable(l)) {
          entries[n++] = {static_cast<uint8_t>(c), static_cast<uint8_t>(i), needed, item};
        } else if (s <= bound) {
          // Beyond four levels only the one that opens soonest is kept.
          l[f] = static_cast<int16_t>(std::min(s + bound, 32767));
          if (item->IsAvailable(l)) {
            // From here on bound is a level and no longer a distance. With s at 10 and an item
            // that requires 17, needed is 7, the try at level 14 fails, the one at 110 succeeds,
            // and bound becomes 17.
            bound = item->Required[f];
            if (needed < entries[9].needed)
              entries[9] = {static_cast<uint8_t>(c), static_cast<uint8_t>(i), needed, item};
          }
        }
        // Restores the true level; without this the next item would be judged against the raised
        // one.
        l[f] = static_cast<int16_t>(s);
      }
    }
  }
  // Turns a level found above back into a distance that can be compared with needed: 17 less 10
  // gives 7.
  bound -= s;
  // Stable, so items that need the same number of levels stay in catalogue order.
  std::stable_sort(std::begin(entries), std::end(entries),
                   [](const TEntry& a, const TEntry& b) { return a.needed < b.needed; });

  list->setUpdatesEnabled(false);
  list->clear();
  for (const TEntry& entry : entries) {
    // The entries are sorted, so the first empty or too distant one ends the list.
    if (entry.item == nullptr || entry.needed > bound) break;
    const uint32_t tier = entry.needed <= 1 ? 0 : entry.needed <= 4 ? 1 : 2;
    auto* line = new QListWidgetItem(Platform::ToQString(entry.item->GetName()), list);
    line->setData(Qt::UserRole, QVariant::fromValue<uint>(entry.category | entry.index << 8 | tier << 16));
  }
  list->setUpdatesEnabled(true);
}

}  // namespace Game
