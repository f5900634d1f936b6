/*
 * Turns an own planet's raw state and the race's rates into display text. PlanetReadouts works
 * from the population to the workable mines and factories, from those to the yearly resources, and
 * from the resources to their split and the defence maximum, so that order matters. Scanner,
 * defences, starbase and environment are then filled independently. Nothing is stored in the
 * planet, and the result is returned by value.
 */
#include "client/model/world/planets/planetreadout.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/starbase.h"

namespace Game {

namespace {

// Text beyond 255 characters is cut off. Strings must be passed as c_str(), since the values go
// straight to snprintf.
std::string ReadoutText(const char* format, auto... args) {
  char text[256];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// What population works of a rate given per 10000 colonists, truncated.
int64_t Workable(int64_t population, int64_t ratePer10000) { return population * ratePer10000 / 10000; }

// Yearly resources: a resource per colonistsPerResource colonists (none
// without that rate) and a tenth of perTenFactories per working factory,
// truncated as one figure.
int64_t YearlyResources(int64_t population, int64_t colonistsPerResource, int64_t perTenFactories, int64_t working) {
  // Also keeps the division below from dividing by zero.
  if (colonistsPerResource == 0) return perTenFactories * working / 10;
  // One common denominator keeps both fractions until the end. With 1500 colonists at 1000 per
  // resource and 5 factories at 9 per ten, 60000 / 10000 gives 6; truncating 1.5 and 4.5
  // separately would give 5.
  return (10 * population + perTenFactories * working * colonistsPerResource) / (10 * colonistsPerResource);
}

// Clamps to the int32 range instead of wrapping.
int32_t ToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t PlanetDefenceMaximum(int32_t totalResources) {
  if (totalResources <= 0) return 0;
  // Gives the largest whole number strictly below 10/27 of the resources, at most 100: 27
  // resources allow 9, 28 allow 10, and 271 reach the cap. The product is 64-bit so large totals
  // do not overflow.
  return static_cast<int32_t>(std::min<int64_t>((10 * static_cast<int64_t>(totalResources) - 1) / 27, 100));
}

TPlanetReadouts PlanetReadouts(const TPlanet& planet, const TSelfPlayer& race, int32_t scannerLimit) {
  TPlanetReadouts r;
  const TPlanetBuilding* b = planet.Building();
  if (b == nullptr) return r;
  r.Filled = true;
  const std::string none = TechnologyLabels[tlNone].c_str();
  const int64_t pop = planet.Planet.Population;
  r.Population = ReadoutText("%d", planet.Planet.Population);
  for (int i = 0; i < 3; ++i) r.Minerals[i] = ReadoutText("%dkT", planet.Planet.Minerals[i]);
  const int64_t maxMines = Workable(pop, race.NMineWork10000);
  const int64_t maxFactories = Workable(pop, race.NFactoryWork10000);
  r.Mines = ReadoutText("%d/%lld", b->Mines, static_cast<long long>(maxMines));
  r.Factories = ReadoutText("%d/%lld", b->Factories, static_cast<long long>(maxFactories));
  // Factories beyond what the population can work add nothing to the resources.
  const int64_t working = std::min<int64_t>(maxFactories, b->Factories);
  r.TotalResources = ToInt32(YearlyResources(pop, race.NColonistYTo1Resource, race.NResourceYFrom10Factory, working));
  const TResourceSplit split = SplitResources(r.TotalResources, *b);
  r.Resources = ReadoutText("%d/%d/%d", split.Share, split.Research, r.TotalResources);

  const auto* scanner =
      b->ScannerIndex != NoInstallation
          ? dynamic_cast<const TPlanetaryScanner*>(race.Technologies.Item(tcPlanetaryScanner, b->ScannerIndex))
          : nullptr;
  r.HasScanner = scanner != nullptr;
  if (scanner != nullptr) {
    r.ScannerType = scanner->GetName();
    int32_t r1 = scanner->Range[0], r2 = scanner->Range[1];
    std::string s1, s2;
    // A limit of 0 turns this off. With a limit of 200, ranges 300 and 100 show as
    // "200(1.5)/100LY"; the second range is tested only once the first exceeds the limit.
    if (scannerLimit > 0 && r1 > scannerLimit) {
      s1 = ReadoutText("(%0.1f)", static_cast<double>(r1) / scannerLimit);
      r1 = scannerLimit;
      if (r2 > scannerLimit) {
        s2 = ReadoutText("(%0.1f)", static_cast<double>(r2) / scannerLimit);
        r2 = scannerLimit;
      }
    }
    r.ScannerRange =
        r2 >= 1 ? ReadoutText("%d%s/%d%sLY", r1, s1.c_str(), r2, s2.c_str()) : ReadoutText("%d%sLY", r1, s1.c_str());
  } else {
    r.ScannerType = r.ScannerRange = none;
  }

  r.DefenceMax = PlanetDefenceMaximum(r.TotalResources);
  // A type without any defences built counts as no defence, but the maximum is still shown, as
  // "0/12".
  const TBaseTechnology* defence = b->DefenceCount > 0 && b->DefenceIndex != NoInstallation
                                       ? race.Technologies.Item(tcPlanetaryDefence, b->DefenceIndex)
                                       : nullptr;
  r.HasDefence = defence != nullptr;
  if (defence != nullptr) {
    r.DefenceCount = ReadoutText("%d/%d", b->DefenceCount, r.DefenceMax);
    r.DefenceType = defence->GetName();
    const float c0 = planet.GetDefenceCoverage(0), c1 = planet.GetDefenceCoverage(1);
    r.DefenceCoverage = c1 == 0 ? ReadoutText("%.1f%%", c0) : ReadoutText("%.1f/%.1f%%", c0, c1);
  } else {
    r.DefenceCount = ReadoutText("0/%d", r.DefenceMax);
    r.DefenceType = r.DefenceCoverage = none;
  }

  r.HasStarbase = planet.StarBase != nullptr;
  r.Starbase = r.HasStarbase ? std::string(GetDesignName(planet.StarBase->Ref()).c_str()) : none;

  for (int i = 0; i < 3; ++i) {
    TPlanetReadouts::Environment& e = r.Env[i];
    e.Natural = planet.Planet.NaturalEnv[i];
    e.Current = planet.Planet.Environment[i];
    const int lo = race.EnvMin[i], hi = race.EnvMax[i];
    // Leaves window and distance at 0 for an immune parameter; the natural and current values are
    // already set.
    if (lo == EnvironmentImmune) continue;
    e.Low = lo;
    e.High = hi;
    if (planet.Planet.Habitability == 100) continue;
    e.Distance = e.Current < lo || e.Current > hi ? e.Current - hi : e.Current - (lo + hi) / 2;
  }
  return r;
}

}  // namespace Game
