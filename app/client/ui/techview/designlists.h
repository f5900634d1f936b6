// The window side of a player's design list: the text lists and trees of
// designs that the design windows, the production queue editor and the fleet
// windows show. The model carries no windows, so what the design list offers
// as its own operations are free functions here taking the list first.
//
// Design tree node data, four bytes with the first in the lowest byte:
//   0 player number, 1 kind (0 ship, 1 starbase), 2 category (0 ship hull,
//   12 orbital hull, 255 none: a design or a group), 3 index (design number
//   or hull index; 255 none: a group).
// List item data (Qt::UserRole): a ship design line holds the design number;
// an alias line the letter in the low byte and the design number (255 none)
// in the next byte.
#pragma once
#include <QString>
#include <cstdint>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace Game {

class TDesignItem;
class TPlayer;
class TPlayerDesigns;
class TProductionPlanet;
class TProductionQueue;

// The node data of a tree: four bytes, b0 in the lowest byte.
constexpr uint32_t PackNodeKey(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 | static_cast<uint32_t>(b2) << 16 |
         static_cast<uint32_t>(b3) << 24;
}

// The ship hull classes tested against a hull's flags; the design trees name
// them with HullClass 0..8 and the starbases with HullClass 9.
constexpr int HullClassCount = 9;
constexpr uint16_t HullClassMask(int hullClass) { return static_cast<uint16_t>(0x0020u << hullClass); }

// "{A} = Name", or the name alone for a design without an alias letter.
QString DesignCaption(const TDesignItem& design);

// Lists the ship designs in use (vIsUsed above 0), one line each in slot
// order; count := the lines, marked := the lines whose design is marked.
void FillShipDesignList(const TPlayerDesigns& designs, QListWidget* list, int& count, int& marked);

// Lists the 26 alias letters: "{L} = Name" of the first design that has the
// letter, or "{L}" when none has it.
void FillAliasList(const TPlayerDesigns& designs, QListWidget* list);

// The player's designs (modes 0 and 2) or hulls (mode 1) grouped by hull
// class, under parent (at the top level when it is null). Designs hang under
// the design they are related to. Any other mode adds nothing.
void FillDesignTree(const TPlayer& player, QTreeWidget* tree, QTreeWidgetItem* parent, int mode);

// Adds under parent the designs of the player of the kind (0 ship, 1
// starbase) that the planet can build: ship designs whose hull has a bit
// of hullMask and that its starbase's dock takes, starbase designs other than
// the installed one and not already queued. Each node's data is data with the
// design number as its index byte.
void AddBuildableDesigns(const TPlayer& player, const TProductionPlanet& planet, QTreeWidget* tree,
                         QTreeWidgetItem* parent, uint8_t kind, uint16_t hullMask, uint32_t data,
                         const TProductionQueue& queue);

}  // namespace Game
