// The lists through which the game windows offer technologies: the technology
// browser's tree of a player's technologies, the design editor's tree of the
// parts a design may take, the production editor's tree of what the current
// planet can build, keep building automatically or dismantle, the design
// window's tree of designs by player, and the research window's list of what
// the next levels of a science field would open.
//
// Each tree filler rebuilds its tree whole with updates held back, then
// selects again the node the user had selected (by its text; for the
// component, build and design trees a node that is gone gives way to the
// first child of its parent or grandparent).
//
// The model carries no windows, so what the technology set offers as its own
// operations are free functions here taking the set first.
//
// Node data (Qt::UserRole):
//   technology and component trees: an item category << 8 | index; a
//   heading 0xFF00 | group (a high byte of 255 marks a heading);
//   build tree: four bytes, the first in the lowest byte: list (0 build, 1
//   automatic build, 2 dismantle), section (0 ship designs, 1 starbase
//   designs, 14 planetary items), category (255 a heading), index (255 a
//   heading); design nodes as the design lists make them;
//   research list: category | index << 8 | tier << 16, tier 0 for one level
//   more, 1 for two to four, 2 beyond.
#pragma once
#include <cstdint>

class QListWidget;
class QTreeWidget;

namespace Game {

class TPlayer;
class TPlayerTechnology;
class TProductionPlanet;
class TProductionQueue;

// Build tree lists and sections.
enum : uint8_t {
  blBuild = 0,
  blAutoBuild = 1,
  blDismantle = 2,
  bsShipDesigns = 0,
  bsStarbaseDesigns = 1,
  bsPlanetary = 14,
};

// The set's items by hull class and technology group, alien ones included.
void FillTechnologyTree(const TPlayerTechnology& technologies, QTreeWidget* tree);

// The set's items a ship design (starbase 0) or a starbase design (1) may
// take, alien ones left out.
void FillComponentTree(const TPlayerTechnology& technologies, QTreeWidget* tree, uint8_t starbase);

// What the planet can build with the player's set, given the working queue
// of its production (nothing without a planet or its building): the player's designs the planet's starbase can build,
// the planetary items within the planet's capacities for the player's race,
// the automatic-build items (always shown, even empty) and what can be
// dismantled.
void FillBuildTree(const TPlayer& player, const TProductionPlanet* planet, QTreeWidget* tree,
                   const TProductionQueue& queue);

// Modes 0 and 1: the own player's designs (0) or hulls (1); mode 2 and above:
// every other present player's designs under a node of that player.
void FillDesignTree(QTreeWidget* tree, int mode);

// Up to 10 catalogue items that raising the field (0..5) above the current
// levels would open, by the levels needed (up to four), and, when fewer are
// found, the one that the fewest further levels open. Counts only items
// whose one missing requirement is that field and that the own race may use.
// The set is not used.
void FillNextTechnologies(const TPlayerTechnology& technologies, const int16_t levels[6], uint8_t field,
                          QListWidget* list);

}  // namespace Game
