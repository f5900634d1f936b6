// Installs the world object classes into the object factory. The game session
// calls it once before it builds or loads a model; until then the factory makes
// only points of open space.
#pragma once

namespace Game {

void InstallWorldClasses();

}  // namespace Game
