/*
 * Computes a race's balance as the sum of five partial scores, for habitat, colonists and
 * factories, mines, traits and research, divided by three. Normalise has to run first: the scores
 * index their tables by growth rate and use the environment ends without range checks of their
 * own. It changes the caller's record, while the score functions only read it. Positive terms are
 * points earned and negative ones points spent.
 */
#include "client/model/players/players/racepoints.h"

#include <cstdlib>

namespace Game {

namespace {

constexpr int8_t Immune = 102;

constexpr int32_t AdvantagePrices[15] = {-200, -2500, -900, -1300, -170, -149, -153, -170,
                                         -255, -221,  -100, -88,   -85,  -106, -230};
constexpr int32_t DisadvantagePrices[13] = {1800, 800, 200, 245, 54, 82, 50, 232, 130, 199, 333, 120, 222};

// An advantage cannot be taken together with the disadvantage that forbids it.
struct TOpposite {
  int advantage, disadvantage;
};
constexpr TOpposite Opposites[4] = {{1, 0}, {2, 1}, {4, 2}, {5, 8}};

constexpr int32_t HabitatK[17] = {1, 5, 10, 50, 100, 150, 200, 250, 300, 350, 400, 500, 600, 700, 800, 900, 1000};
constexpr int32_t HabitatValue[17] = {1200, 1000, 800,  400,  200,  100,  0,    -50, -125,
                                      -250, -400, -500, -600, -675, -750, -800, -850};
constexpr int32_t ImmunePrice[4] = {0, -130, -370, -710};
constexpr int32_t GrowthPrice[20] = {1500, 800, 600, 400,  300,  200,  150,  100,  72,   50,
                                     25,   0,   -50, -100, -150, -200, -300, -400, -600, -800};

constexpr int AdvantageTerraforming = 9;

template <typename T>
void Clamp(T& value, int low, int high) {
  if (value < low) value = static_cast<T>(low);
  if (value > high) value = static_cast<T>(high);
}

bool Has(uint16_t mask, int bit) { return (mask >> bit) & 1; }

bool Normalise(RaceRecord& r) {
  if ((r.RaceInfo & 15) >= 6 || r.RemainderTo >= 5) return false;

  for (int e = 0; e < 3; ++e) {
    const int lo = r.EnvMin[e];
    const int hi = r.EnvMax[e];
    // Rejects reversed ends, an upper end of 101 or above 102, and a range of zero width unless
    // both ends are 102. A range of 30 to 102 passes and becomes 102 at both ends below, so
    // HabitatPoints can tell immunity from EnvMin alone.
    if (hi < lo || hi == 101 || hi > Immune || (lo == hi && lo != Immune)) return false;
    if (lo == Immune) r.EnvMax[e] = Immune;
    else if (hi == Immune) r.EnvMin[e] = Immune;
  }

  Clamp(r.MaxGrowthYRate, 1, 20);
  Clamp(r.NColonistYTo1Resource, 700, 2500);
  Clamp(r.NResourceYFrom10Factory, 5, 15);
  Clamp(r.NResourceBuildFactory, 5, 25);
  Clamp(r.NFactoryWork10000, 5, 25);
  Clamp(r.NMineralYFrom10Mine, 5, 25);
  Clamp(r.NResourceBuildMine, 2, 15);
  Clamp(r.NMineWork10000, 5, 25);

  for (const TOpposite& o : Opposites)
    if (Has(r.Advantage, o.advantage) && Has(r.Disadvantage, o.disadvantage)) return false;

  for (int8_t trait : r.FS)
    if (trait != -25 && trait != 0 && trait != 25) return false;
  return true;
}

// The habitat table at K (1 .. 1000) for the product P of the three widths,
// interpolated between the rows around it.
int32_t HabitatTable(int32_t k, int32_t product) {
  // Finds the first row whose K is not below k; k is at most 1000, so the search ends inside the
  // table. Widths of 30, 30 and 30 give product 27000 and k 27, between rows 10 and 50: 800 +
  // 17000 * -400 / 40000 = 630. Using the product instead of k keeps the fraction that rounding k
  // up would lose.
  int row = 0;
  while (row < 16 && HabitatK[row] < k) ++row;
  if (HabitatK[row] == k || row == 0) return HabitatValue[row];
  const int64_t span = static_cast<int64_t>(HabitatK[row] - HabitatK[row - 1]) * 1000;
  const int64_t delta =
      static_cast<int64_t>(product - HabitatK[row - 1] * 1000) * (HabitatValue[row] - HabitatValue[row - 1]);
  return HabitatValue[row - 1] + static_cast<int32_t>(delta / span);
}

int32_t HabitatPoints(const RaceRecord& r) {
  int32_t penalty = 0;
  int32_t product = 1;
  int32_t deviations = 0;
  int immune = 0;
  for (int e = 0; e < 3; ++e) {
    int32_t width;
    if (r.EnvMin[e] == Immune) {
      // An immune parameter counts as the full width and adds no deviation; its price comes from
      // ImmunePrice by the number of immunities.
      width = 100;
      ++immune;
    } else {
      width = r.EnvMax[e] - r.EnvMin[e];
      if (width < 10) width = 10;
      if (width > 100) width = 100;
      // Distance of the range's centre from 50: 20 to 60 has width 40 and centre 40, so the
      // deviation is 10.
      int32_t deviation = std::abs(r.EnvMin[e] + width / 2 - 50);
      if (deviation > 45) deviation = 45;
      deviations += deviation;
      // A range centred on the middle of the first two parameters costs a little.
      if (e < 2 && deviation <= 6) penalty -= 3 * (6 - deviation);
    }
    product *= width;
  }
  // Rounds up. Widths of 10 to 100 keep the product between 1000 and 1000000, so k stays within
  // the table's 1 to 1000.
  const int32_t k = (product + 999) / 1000;
  const int32_t weight = deviations > 50 ? 8 : deviations > 35 ? 6 : 4;
  int32_t h = penalty + HabitatTable(k, product) + ImmunePrice[immune] + deviations * weight;

  const int32_t g = r.MaxGrowthYRate;
  h += GrowthPrice[g - 1];
  // The growth surcharges add up and scale with k above 250. Growth 10 at k 400 gives t = -600 -
  // 60 = -660 and costs 150 * 660 / 150 = 660 points; advantage 9 costs another 60 there.
  if (k > 250) {
    int32_t t = 0;
    if (g > 4) t += (4 - g) * 100;
    if (g > 8) t += (8 - g) * 30;
    if (g > 16) t += (16 - g) * 10;
    h += (k - 250) * t / 150;
    if (Has(r.Advantage, AdvantageTerraforming)) h -= (2 * k - 500) / 5;
  } else if (k < 200 && g <= 6) {
    // Slow growth in a narrow habitat earns points: growth 6 at k 100 gives 20 * 100 * 5 / 45 =
    // 222.
    h += (26 - g) * (200 - k) * 5 / 45;
  }
  return h;
}

int32_t ColonistAndFactoryPoints(const RaceRecord& r) {
  // Whole hundreds only, 7 to 25 after the clamp. 700 costs 1700 + 99 = 1799, 1000 is neutral and
  // 2500 earns 495.
  const int32_t c = r.NColonistYTo1Resource / 100;
  int32_t points = c < 8 ? -1700 : 0;
  if (c == 8) points -= 1100;
  else if (c == 9) points -= 400;
  else points += 33 * c - 330;

  const int32_t a = 10 - r.NResourceYFrom10Factory;
  const int32_t b = 10 - r.NResourceBuildFactory;
  const int32_t f = 10 - r.NFactoryWork10000;
  // Each setting is measured from 10, and better than 10 costs points. Cheap factories cost by the
  // square: a build price of 5 gives -60 * 25 = -1500, while 15 earns just 275.
  int32_t x = (a > 0 ? 109 * a : 130 * a) + (b >= 0 ? -60 * b * b : -55 * b) + (f > 0 ? 40 * f : 35 * f);
  // Only a third of what exceeds 700 counts, so 1000 becomes 800.
  if (x > 700) x = (x - 700) / 3 + 700;
  return points + x;
}

int32_t MinePoints(const RaceRecord& r) {
  const int32_t d = 10 - r.NMineralYFrom10Mine;
  const int32_t e = 3 - r.NResourceBuildMine;
  const int32_t g = 10 - r.NMineWork10000;
  // The build price pivots on 3: a price of 2 costs 360, 3 earns 50 and 5 earns 180.
  return (d > 0 ? 100 * d : 169 * d) + (e > 0 ? -360 : 50 - 65 * e) + (g > 0 ? 40 * g : 35 * g);
}

int32_t TraitPoints(const RaceRecord& r) {
  int32_t points = 0;
  int32_t n = 0;
  for (int i = 0; i < 15; ++i)
    if (Has(r.Advantage, i)) {
      points += AdvantagePrices[i];
      ++n;
    }
  for (int j = 0; j < 13; ++j)
    if (Has(r.Disadvantage, j)) {
      points += DisadvantagePrices[j];
      --n;
    }
  // n is advantages minus disadvantages. The first surplus advantage is free and the rest cost by
  // the square: five against two gives n = 3 and 4 * 136 = 544. A surplus of disadvantages earns a
  // flat 207, whatever its size.
  if (n > 0) points -= (n - 1) * (n - 1) * 136;
  if (n < 0) points += 207;
  return points;
}

int32_t ResearchPoints(const RaceRecord& r) {
  int32_t s = 0;
  for (int8_t trait : r.FS) {
    if (trait == -25) ++s;
    if (trait == 25) --s;
  }
  // s is the number of -25 traits less the number of 25 traits. The two corrections soften the
  // square at the top: s = 4 costs 2400, 5 costs 3150 and 6 costs 3750.
  if (s > 0) {
    int32_t points = -150 * s * s;
    if (s == 6) points += 1650;
    if (s == 5) points += 600;
    return points;
  }
  if (s < 0) {
    // One net 25 trait earns 140, two earn 560 and three 1260; b stops growing there, so each
    // further one adds 140.
    const int32_t a = -s < 3 ? -s : 3;
    const int32_t b = a * (a - 1) < 8 ? a * (a - 1) : 8;
    return (b - s) * 140;
  }
  return 0;
}

}  // namespace

int32_t CalcRacePoints(RaceRecord& race) {
  if (!Normalise(race)) return RacePointsInvalid;
  const int32_t sum = HabitatPoints(race) + ColonistAndFactoryPoints(race) + MinePoints(race) + TraitPoints(race) +
                      ResearchPoints(race);
  // Integer division drops the fraction towards zero, so sums from -2 to 2 all answer 0.
  return sum / 3;
}

}  // namespace Game
