// The fleet's symbol on the star map. Cells come from the map's sprite sheet;
// the direction row is the nearest of eight headings (HeadingRow).
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/space/mapcanvas.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

namespace {
// The who-is-here bit of an owner.
uint8_t OwnerBit(uint8_t owner) {
  switch (OwnerClass(owner)) {
    case ocSelf:
      return whSelf;
    case ocHostile:
      return whHostile;
    case ocAllied:
      return whAllied;
    default:
      return whOther;
  }
}
}  // namespace

void TFleet::Draw(Platform::TMapCanvas& map) {
  if ((Object.Flags & (ofAtPlanet | ofHidden)) != 0) return;
  const QPoint p = map.ToPixel(Position.x, Position.y);
  const int d = HeadingRow(Heading);
  const uint8_t here = Neighbours != nullptr ? Neighbours->Flags : 0;
  if (World().SelectedObject == this) {
    const bool battle = (here & whBattle) != 0;
    const int top = battle ? 0 : d * 11;
    const int picture = battle ? 210 : (here & (whAllied | whOther | whHostile)) != 0 ? 243 : 232;
    map.CopyScannerSprite(p.x() - 5, p.y() - 5, 221, top, picture, top, 11, 11);
    return;
  }
  if (Neighbours != nullptr) {
    // The first fleet of the point draws for all of them once it shows ships.
    for (const TListObject* other : Neighbours->GetSortedObjects()) {
      if (other->Type() != otFleet) continue;
      if (other != this && other->VisibleShips() != 0) return;
      break;
    }
    if ((here & whBattle) != 0) {
      if (World().SelectedObject != nullptr && World().SelectedObject->Position == Position) return;
      map.CopyScannerSprite(p.x() - 4, p.y() - 4, 106, 111, 115, 111, 9, 9);
      return;
    }
  }
  static constexpr int kColumn[4] = {173, 187, 180, 194};  // self, hostile, allied, other
  const int owner = OwnerClass(Object.IdOwner);
  int column = kColumn[owner == ocNone ? ocOther : owner];
  if (Neighbours != nullptr && (here & whOwners & ~OwnerBit(Object.IdOwner)) != 0) column = 201;
  map.CopyScannerSprite(p.x() - 3, p.y() - 3, 166, d * 7 + 72, column, d * 7 + 72, 7, 7);
}

}  // namespace Game
