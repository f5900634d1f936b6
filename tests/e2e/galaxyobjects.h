// What the end-to-end tests ask of the world model after a login: how many
// objects of the demo galaxy it does not hold under their keys.
#pragma once
#include <cstddef>

#include "client/model/world/core/objects.h"
#include "client/model/world/core/sector.h"
#include "support/demo/demoserver.h"

namespace TestSupport {

inline size_t MissingGalaxyObjects(const DemoGalaxy& galaxy) {
  if (Game::World().ObjectDatabase == nullptr) return galaxy.Objects().size();
  size_t missing = 0;
  for (const auto& o : galaxy.Objects())
    if (Game::World().ObjectDatabase->FindObject(
            Game::TObjectKey::Make(o.type, o.owner, galaxy.KeySector(o.x, o.y), o.id)) == nullptr)
      ++missing;
  return missing;
}

}  // namespace TestSupport
