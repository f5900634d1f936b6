/*
 * Fills Qt lists and trees with a player's designs and hulls, and packs into each entry the
 * numbers that identify it later. The trees are built group by group: a group node is added first,
 * its entries are hung beneath it, and CleanUpGroup then removes it if empty or may merge it with
 * a lone child. Related designs are reached by recursion from designs that are related to none.
 * Slot numbers double as design numbers and are stored in one byte, with 255 meaning none.
 */
#include "client/ui/techview/designlists.h"

#include <QListWidget>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QVariant>
#include <string>

#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/designs/playerdesigns.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/players/production/productionqueueitem.h"
#include "client/model/world/planets/starbase.h"
#include "platform/ui/qtext.h"
#include "platform/ui/treenodes.h"

namespace Game {

namespace {

// These values are stored in byte 1 of the node data, so changing them changes the keys that
// readers of the trees see.
enum : uint8_t { dkShip = 0, dkStarbase = 1 };
constexpr uint8_t NoByte = 255;

uint8_t KindOf(const TDesignItem& design) { return design.IsShip() ? dkShip : dkStarbase; }

// A hull that cannot be found gives 0, which fails every class mask, so such a ship design appears
// in no class group.
uint16_t HullFlags(const TDesignItem& design, const TPlayer& player) {
  const TBaseTechnology* hull = design.Hull(player.Technologies);
  return hull != nullptr ? hull->Flags : 0;
}

QTreeWidgetItem* AddNode(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text, uint32_t data) {
  // Constructing the item with a parent or a tree also inserts it there, and Qt then owns it.
  auto* node = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  node->setText(0, text);
  Platform::SetTreeNodeData(node, data);
  return node;
}

// The designs of the kind related to `related` (255: none), of the hull
// class `bit` for ships, in slot order, each followed by its own related
// designs beneath it. A design's related designs lead back up to one with
// none, so the walk cannot loop.
void AddRelated(const TPlayerDesigns& designs, const TPlayer& player, QTreeWidget* tree, QTreeWidgetItem* parent,
                uint8_t kind, uint8_t related, uint16_t bit) {
  // Each level scans all slots for designs naming the given one. If slot 0 is related to none and
  // slot 3 to 0, the call with 255 adds 0, and the nested call with 0 adds 3 beneath it.
  for (uint32_t n = 0; n < designs.SlotCount(); ++n) {
    const TDesignItem* design = designs.Design(n);
    if (design == nullptr || KindOf(*design) != kind || design->Related != related) continue;
    // The test applies at every level, so a related design shows only while the designs above it
    // are of the same hull class. Starbases skip it, and their caller passes 0.
    if (kind == dkShip && (HullFlags(*design, player) & bit) == 0) continue;
    QTreeWidgetItem* node = AddNode(tree, parent, DesignCaption(*design),
                                    PackNodeKey(player.Number, kind, NoByte, static_cast<uint8_t>(n)));
    AddRelated(designs, player, tree, node, kind, static_cast<uint8_t>(n), bit);
  }
}

// A group that got nothing goes; a group with one child may take over that
// child's text and data, the child going. The child's own children stay,
// moving up into the group, so that lifting never loses a design.
void CleanUpGroup(QTreeWidgetItem* group, bool lift) {
  if (group->childCount() == 0) {
    // Deleting a tree item also takes it out of its tree. The caller's pointer is dead afterwards,
    // so nothing may use the group once it has been cleaned up.
    delete group;
    return;
  }
  if (group->childCount() != 1 || !lift) return;
  QTreeWidgetItem* child = group->child(0);
  group->setText(0, child->text(0));
  Platform::SetTreeNodeData(group, Platform::TreeNodeData(child));
  // The grandchildren must be moved before the child is deleted, because a QTreeWidgetItem deletes
  // its children with itself.
  group->addChildren(child->takeChildren());
  delete child;
}

}  // namespace

// Alias 'B' with name "Scout" gives "{B} = Scout".
QString DesignCaption(const TDesignItem& design) {
  std::string text;
  if (design.Alias != NoAlias) {
    text = "{";
    text += static_cast<char>(design.Alias);
    text += "} = ";
  }
  text += design.Name.c_str();
  return Platform::ToQString(text.c_str());
}

void FillShipDesignList(const TPlayerDesigns& designs, QListWidget* list, int& count, int& marked) {
  // The counts are cleared before the null check, so the caller gets zeros even without a list.
  count = 0;
  marked = 0;
  if (list == nullptr) return;
  // Repainting is held back while the lines change and must be turned on again at the end.
  list->setUpdatesEnabled(false);
  list->clear();
  for (uint32_t n = 0; n < designs.SlotCount(); ++n) {
    const TDesignItem* design = designs.Design(n);
    if (design == nullptr || !design->IsShip() || design->IsUsed == 0) continue;
    auto* line = new QListWidgetItem(DesignCaption(*design), list);
    line->setData(Qt::UserRole, QVariant::fromValue<uint>(n));
    ++count;
    if (design->Mark != 0) ++marked;
  }
  list->setUpdatesEnabled(true);
}

void FillAliasList(const TPlayerDesigns& designs, QListWidget* list) {
  if (list == nullptr) return;
  list->setUpdatesEnabled(false);
  list->clear();
  for (uint8_t letter = 'A'; letter <= 'Z'; ++letter) {
    uint8_t number = NoDesign;
    // Stops at the first slot with the letter, so the lowest design number wins if two share it.
    for (uint32_t n = 0; n < designs.SlotCount() && number == NoDesign; ++n) {
      const TDesignItem* design = designs.Design(n);
      if (design != nullptr && design->Alias == letter) number = static_cast<uint8_t>(n);
    }
    QString text = QStringLiteral("{%1}").arg(QChar(static_cast<char16_t>(letter)));
    if (number != NoDesign) text += QStringLiteral(" = ") + Platform::ToQString(designs.Design(number)->Name.c_str());
    auto* line = new QListWidgetItem(text, list);
    // The shift binds tighter than the "or": 'A' (65) with design 3 gives 65 + 768 = 833.
    line->setData(Qt::UserRole, QVariant::fromValue<uint>(letter | number << 8));
  }
  list->setUpdatesEnabled(true);
}

void FillDesignTree(const TPlayer& player, QTreeWidget* tree, QTreeWidgetItem* parent, int mode) {
  if (tree == nullptr || mode < 0 || mode > 2) return;
  const TPlayerDesigns& designs = player.Designs;
  const uint8_t number = player.Number;
  const TPlayerTechnology& technologies = player.Technologies;

  if (mode == 1) {
    for (int c = 0; c < HullClassCount; ++c) {
      QTreeWidgetItem* group = AddNode(tree, parent, Platform::ToQString(lblHullClassF[c].c_str()),
                                       PackNodeKey(number, dkShip, NoByte, NoByte));
      for (uint32_t i = 0; i < technologies.Count(tcShipHull); ++i) {
        const TBaseTechnology* hull = technologies.Item(tcShipHull, i);
        // A hull with several class bits is listed under each of those classes; alien hulls are
        // left out.
        if (hull == nullptr || (hull->Flags & tfAlien) || (hull->Flags & HullClassMask(c)) == 0) continue;
        AddNode(tree, group, Platform::ToQString(hull->GetName()),
                PackNodeKey(number, dkShip, tcShipHull, static_cast<uint8_t>(i)));
      }
      // A class with a single hull is replaced by that hull, so its node carries the hull's key
      // instead of the group's.
      CleanUpGroup(group, true);
    }
    QTreeWidgetItem* group = AddNode(tree, parent, Platform::ToQString(lblHullClassF[HullClassCount].c_str()),
                                     PackNodeKey(number, dkStarbase, NoByte, NoByte));
    for (uint32_t i = 0; i < technologies.Count(tcOrbitalHull); ++i) {
      const TBaseTechnology* hull = technologies.Item(tcOrbitalHull, i);
      // An alien hull makes no design of its own, as with the ship hulls.
      if (hull == nullptr || (hull->Flags & tfAlien)) continue;
      AddNode(tree, group, Platform::ToQString(hull->GetName()),
              PackNodeKey(number, dkStarbase, tcOrbitalHull, static_cast<uint8_t>(i)));
    }
    // The starbase group stays a group even with one hull and goes only when empty.
    CleanUpGroup(group, false);
    return;
  }

  // Own designs (mode 0) keep a group whose one design has designs of its
  // own beneath it; another player's (mode 2) are always lifted.
  auto lift = [mode](const QTreeWidgetItem* group) { return mode == 2 || group->child(0)->childCount() == 0; };
  for (int c = 0; c < HullClassCount; ++c) {
    QTreeWidgetItem* group = AddNode(tree, parent, Platform::ToQString(lblHullClassF[c].c_str()),
                                     PackNodeKey(number, dkShip, NoByte, NoByte));
    AddRelated(designs, player, tree, group, dkShip, NoDesign, HullClassMask(c));
    CleanUpGroup(group, group->childCount() == 1 && lift(group));
  }
  QTreeWidgetItem* group = AddNode(tree, parent, Platform::ToQString(lblHullClassF[HullClassCount].c_str()),
                                   PackNodeKey(number, dkStarbase, NoByte, NoByte));
  AddRelated(designs, player, tree, group, dkStarbase, NoDesign, 0);
  CleanUpGroup(group, group->childCount() == 1 && lift(group));
}

void AddBuildableDesigns(const TPlayer& player, const TProductionPlanet& planet, QTreeWidget* tree,
                         QTreeWidgetItem* parent, uint8_t kind, uint16_t hullMask, uint32_t data,
                         const TProductionQueue& queue) {
  if (tree == nullptr) return;
  const TPlayerDesigns& designs = player.Designs;
  const bool hasStarbase = planet.HasStarbase();
  // No starbase gives a dock of 0, which rules out every ship below.
  const int32_t dock = hasStarbase ? GetDesignDockCapacity({planet.StarbasePlayer(), planet.StarbaseDesign()}) : 0;
  // Design numbers count within one player, so the installed design can be compared with this
  // player's slots only if the starbase is the player's own.
  const bool ownStarbase = hasStarbase && planet.StarbasePlayer() == player.Number;

  for (uint32_t n = 0; n < designs.SlotCount(); ++n) {
    const TDesignItem* design = designs.Design(n);
    // Only designs related to none are offered.
    if (design == nullptr || design->Related != NoDesign || KindOf(*design) != kind) continue;
    if (design->Slots.empty() || design->HasAlienParts(player.Technologies)) continue;
    if (kind == dkShip) {
      if ((HullFlags(*design, player) & hullMask) == 0) continue;
      // Something must be fitted before the first engine slot left empty.
      bool fitted = false;
      for (const TDesignSlot& slot : design->Slots) {
        // The count is tested before the category, so a filled engine slot counts as fitted, while
        // an empty one ends the search even if later slots hold something.
        if (slot.Count > 0) {
          fitted = true;
          break;
        }
        if (slot.Category == tcShipEngine) break;
      }
      if (!fitted) continue;
      // A positive dock is a mass limit: 100 takes a design of mass 100 but not 120. A negative
      // one sets no limit.
      if (dock == 0 || (dock > 0 && dock < design->Mass)) continue;
    } else {
      if (ownStarbase && planet.StarbaseDesign() == n) continue;
      // A throwaway item with this design's code lets the queue tell whether the same starbase is
      // already waiting.
      TProductionQueueItem probe;
      probe.Code = MakeItemCode(true, 0, static_cast<uint8_t>(n));
      if (queue.CountSameKind(&probe) > 0) continue;
    }
    QString text = DesignCaption(*design);
    // The prefix marks starbase designs offered while a starbase, of whichever player, already
    // stands at the planet.
    if (kind == dkStarbase && hasStarbase) text.prepend(QStringLiteral("[~] "));
    // Keeps the lower three bytes of data and puts the design number in the top one: 0xFFFF0002
    // with design 5 gives 0x05FF0002.
    AddNode(tree, parent, text, (data & 0x00FFFFFFu) | static_cast<uint32_t>(n) << 24);
  }
}

}  // namespace Game
