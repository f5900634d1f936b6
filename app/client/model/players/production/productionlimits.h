// The capacities of a planet that bound what its production may add: the
// population figure the limits start from and the most mines, factories and
// defences it supports. The queue's limits and the build tree of the queue
// editor use the same figures.
//
// For a population figure P (conversions truncate):
//   PopCap = max(population, habitability for the player's race after
//            terraforming (%) x 10000)
//   MineLimit(P) = P x 0.0001 x NMineWork10000, FactoryLimit(P) likewise
//   Resources(P) = P / NColonistYTo1Resource + NResourceYFrom10Factory x
//                  min(factories, FactoryLimit(P)) x 0.1
//   DefenceLimit(P) = min(100, Resources(P) x 10 / 27)
#pragma once
#include <cstdint>

namespace Game {

class TPlayer;
class TProductionPlanet;
class TRaceDefinition;

int64_t PopCap(const TProductionPlanet& planet, const TPlayer& player);
int MineLimit(const TRaceDefinition& race, int64_t p);
int FactoryLimit(const TRaceDefinition& race, int64_t p);
// factories: the factories the planet has installed.
int DefenceLimit(const TRaceDefinition& race, int factories, int64_t p);

}  // namespace Game
