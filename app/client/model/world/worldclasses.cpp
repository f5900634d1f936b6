#include "client/model/world/worldclasses.h"

#include "client/model/world/core/object.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/fleets/fleet.h"

namespace Game {

void InstallWorldClasses() {
  // Planets (2), fleets (7) and battles (8) are installed here as their classes
  // are added; a type without a class yields no object, so a message for it is
  // refused and a database holding one does not load.
  SetObjectCreator(otFleet, CreateFleet);
  SetObjectCreator(otBattle, CreateBattle);
}

}  // namespace Game
