#include "client/model/world/worldclasses.h"

#include "client/model/world/base/object.h"
#include "client/model/world/battles/battle.h"
#include "client/model/world/fleets/fleet.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/debris.h"
#include "client/model/world/space/marker.h"
#include "client/model/world/space/minefield.h"
#include "client/model/world/space/mineralpacket.h"
#include "client/model/world/space/wormhole.h"

namespace Game {

void InstallWorldClasses() {
  InstallPlanetClass();
  SetObjectCreator(otWormhole, []() -> TObject* { return new TWormhole(); });
  SetObjectCreator(otMineField, []() -> TObject* { return new TMineField(); });
  SetObjectCreator(otDebris, []() -> TObject* { return new TDebris(); });
  SetObjectCreator(otMineralPacket, []() -> TObject* { return new TMineralPacket(); });
  SetObjectCreator(otMarker, []() -> TObject* { return new TMarker(); });
  // Fleets (7) and battles (8) are installed here as their classes
  // are added; a type without a class yields no object, so a message for it is
  // refused and a database holding one does not load.
  SetObjectCreator(otFleet, CreateFleet);
  SetObjectCreator(otBattle, CreateBattle);
}

}  // namespace Game
