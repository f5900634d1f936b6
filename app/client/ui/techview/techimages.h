// What the technology panels and the design pictures draw alike: an item's
// icon from its category picture, and the 17 x 17 ownership mark that tells
// whether the own player has the item (missing mark) or has it only as an
// alien technology (alien mark).
#pragma once
#include <QImage>
#include <QRect>
#include <cstdint>

namespace Game {

class TBaseTechnology;
class TPlayer;

// The mark sheet: the program's "Scanner" bitmap (260 x 130), loaded on first
// use and kept for the run. Cells: the mask (91, 15)-(108, 32), the missing
// mark (108, 15)-(125, 32), the alien mark (125, 15)-(142, 32).
const QImage& MarkBitmap();

enum class TOwnershipMark { None, Missing, Alien };

// The mark for the own player's item at (category, index) as seen while the
// data of shown (a player, or null for none) is shown: Missing when the own
// player lacks it (or has it as alien while another player is shown), Alien
// when the own player has it as alien and is the one shown.
TOwnershipMark OwnershipMarkFor(const TPlayer* shown, uint32_t category, uint32_t index);

// Draws that mark with its top-left corner at (left, top): the mask with AND,
// then the mark with OR.
void DrawOwnershipMark(QImage& target, int left, int top, const TPlayer* shown, uint32_t category, uint32_t index);

// The category picture of the catalogue as an image; null when not loaded.
const QImage* CategoryImage(uint32_t category);

// Copies the icon cell of the catalogue item (by its item number) for the
// picture style into the rectangle (scaled when the rectangle is not 64 x 64).
// False, drawing nothing, when the category has no picture or no such cell.
bool DrawTechnologyIcon(QImage& target, const QRect& into, const TBaseTechnology& catalogueItem, uint32_t style);

}  // namespace Game
