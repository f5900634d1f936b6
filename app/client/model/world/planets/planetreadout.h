// The read-outs of an own planet, one for the two windows that show them: the
// planet command page and the production queue editor's planet status panel.
// Population, resources per year with their split, the three surface minerals,
// mines and factories against what the population works, the planetary
// scanner and its ranges, the planetary defences against the most the
// resources support, their type and coverage, the starbase, and per
// environment parameter the race's window with the planet's distance from it.
//
// Workable mines and factories and the yearly resources are exact integer
// figures of the race's rates (the population over 10000 times a rate, the
// colonists per resource, a tenth of a resource per working factory), so a
// planet shows the same figures in both windows and no float rounding takes
// one off a multiple.
#pragma once
#include <cstdint>
#include <string>

namespace Game {

class TPlanet;
class TSelfPlayer;

struct TPlanetReadouts {
  bool Filled = false;
  std::string Population, Resources, Minerals[3], Mines, Factories;
  bool HasScanner = false;
  std::string ScannerType, ScannerRange;
  bool HasDefence = false;
  std::string DefenceCount, DefenceType, DefenceCoverage;
  bool HasStarbase = false;
  std::string Starbase;
  // The race's window per parameter (0, 0 when immune), the planet's natural
  // and current index and the signed distance the number read-out shows.
  struct Environment {
    int Low = 0, High = 0, Natural = 0, Current = 0, Distance = 0;
  } Env[3];
  int32_t TotalResources = 0;
  int32_t DefenceMax = 0;
};

// Fills the read-outs of a planet with its building (nothing filled without
// one); an absent scanner, defence or starbase shows the technologies' "None"
// text. scannerLimit is the one rule in which the two windows differ: the
// planet page passes how far, in light years, a planetary scanner can look
// from the planet (half a sector's side), and a range beyond it is shown as
// the limit with the multiple of the limit in brackets; the queue editor
// passes 0 and shows the ranges as the scanner has them.
TPlanetReadouts PlanetReadouts(const TPlanet& planet, const TSelfPlayer& race, int32_t scannerLimit);

// The most defences a planet with these yearly resources may hold.
int32_t PlanetDefenceMaximum(int32_t totalResources);

}  // namespace Game
