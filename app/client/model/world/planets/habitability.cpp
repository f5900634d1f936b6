// How well a race lives on a planet. Each environment parameter scores 100 at
// the centre of the race's range, 0 at either end and below 0 outside; the
// three scores combine into a habitability of -75..100 percent. Terraforming
// moves a value toward the centre, never farther than the item's change from
// the natural value and never past the centre.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/technology.h"
#include "client/model/world/planets/planet.h"

namespace Game {

namespace {

// One bit per parameter: 0x20, 0x40 and 0x80 for i = 0, 1 and 2. FindBestItem uses it to pick
// items that serve that parameter.
uint16_t TerraformMask(int i) { return static_cast<uint16_t>(0x0020 << i); }

// An immune parameter scores 100 whatever the value. The centre is kept as a fraction, so a range
// of 10..31 is measured from 20.5.
float Score(const TRaceDefinition& race, int i, int v) {
  const int low = race.EnvMin[i], high = race.EnvMax[i];
  if (low == EnvironmentImmune) return 100.0f;
  const double off = std::fabs((low + high) * 0.5 - v);
  // A race whose range has no width lives only at its one value.
  if (high <= low) return off == 0.0 ? 100.0f : -100.0f;
  // Half the width costs 100 points. For a range of 20..60 the value 50 is 10 off the centre and
  // scores 50, 60 scores 0 and 70 scores -50. Fractions round up: in 0..30 the value 16 gives 93.3
  // and scores 94.
  return static_cast<float>(std::ceil(100.0 - off / (high - low) * 200.0));
}

// Without a negative score the result is the product of the scores as fractions: 80, 50 and 100
// give 40. One negative score ends that, and from there the lowest score wins: 80, -30 and -50
// give -50.
int8_t Combine(const float scores[3]) {
  float a = 1.0f;
  int positive = 0;
  for (int i = 0; i < 3; ++i) {
    const float s = scores[i];
    if (a < 0.0f || s < 0.0f) {
      a = std::min(a, s);
    } else if (s == 0.0f) {
      // A zero score leaves less than one percent, so 100, 100 and 0 give 0.9, which truncates to
      // 0.
      a = static_cast<float>(a * 0.009);
    } else {
      a = static_cast<float>(s * 0.01 * a);
      ++positive;
    }
  }
  if (a < 0.0f) return static_cast<int8_t>(std::trunc(std::max(a, -75.0f)));
  int r = static_cast<int>(std::trunc(static_cast<double>(a) * 100.0));
  // Three positive scores never come out as 0: 10, 10 and 10 multiply to 0.1 percent and are
  // raised to 1. With a zero among them positive stays below 3 and the result remains 0.
  if (r == 0 && positive == 3) r = 1;
  return static_cast<int8_t>(std::min(r, 100));
}

// FindBestItem answers 255 when the player has no item for the parameter; callers get null and
// leave the value alone.
const TPlanetaryTerraforming* OwnTerraformer(const TPlayer& player, int i) {
  const uint8_t best = player.Technologies.FindBestItem(tcPlanetaryTerraforming, TerraformMask(i));
  return best == 255
             ? nullptr
             : static_cast<const TPlanetaryTerraforming*>(player.Technologies.Item(tcPlanetaryTerraforming, best));
}

// Searches the whole technology catalogue for the given player instead of the player's own items;
// null too while no catalogue is loaded.
const TPlanetaryTerraforming* CatalogueTerraformer(const TPlayer& player, int i) {
  if (PlayerState().Technology == nullptr) return nullptr;
  const uint8_t best = PlayerState().Technology->FindBestItem(player, tcPlanetaryTerraforming, TerraformMask(i));
  return best == 255 ? nullptr
                     : static_cast<const TPlanetaryTerraforming*>(
                           PlayerState().Technology->Item(tcPlanetaryTerraforming, best));
}

}  // namespace

int8_t TPlanet::GetHabitability(const TPlayer& player) const {
  float s[3];
  for (int i = 0; i < 3; ++i) s[i] = Score(player, i, Planet.Environment[i]);
  return Combine(s);
}

// Returns the signed change to add to the current value v. The allowance m counts from the natural
// value o, so what has already been moved toward the centre c is used up. An m of 0 means no item.
int8_t TPlanet::GetTerraformDelta(int i, int8_t m, const TPlayer& player) const {
  if (i < 0 || i > 2 || player.Immune(i) || m == 0) return 0;
  const int c = (player.EnvMin[i] + player.EnvMax[i]) / 2;
  const int o = Planet.NaturalEnv[i];
  const int v = Planet.Environment[i];
  int d;
  // The centre lies between the current and the natural value, so it can be reached whatever m is.
  if ((c >= v && c <= o) || (c >= o && c <= v)) d = c - v;
  else if (o >= v && c > o) d = o - v + std::min(c - o, static_cast<int>(m));
  else if (v >= o && c < o) d = o - v - std::min(o - c, static_cast<int>(m));
  else if (c < v && v < o) d = -std::max(v - o + m, 0);
  else d = std::max(o - v + m, 0);
  if (d == 0) return 0;
  // The two partly spent cases do not look at the centre, so the change is cut here. With o = 50,
  // v = 45, c = 40 and m = 20 the -15 becomes -5.
  if ((d > 0 && v + d > c) || (d < 0 && v + d < c)) d = c - v;
  return static_cast<int8_t>(std::clamp(d, -128, 127));
}

// Tells how far the player's own best item can still move the parameter; 0 when it already scores
// 100 or no item serves it.
int8_t TPlanet::GetTerraformReach(int i, const TPlayer& player) const {
  if (player.Immune(i) || Score(player, i, Planet.Environment[i]) == 100.0f) return 0;
  const TPlanetaryTerraforming* item = OwnTerraformer(player, i);
  return GetTerraformDelta(i, item ? item->Change[i] : 0, player);
}

namespace {

// The habitability with the parameters the items serve terraformed (only
// parameter `only` when it is 0..2).
template <typename Find>
int8_t Terraformed(const TPlanet& planet, const TPlayer& player, Find find, int only) {
  float s[3];
  for (int i = 0; i < 3; ++i) {
    int v = planet.Planet.Environment[i];
    s[i] = Score(player, i, v);
    // A skipped parameter keeps the score of its present value and still counts in Combine.
    if ((only >= 0 && i != only) || player.Immune(i) || s[i] == 100.0f) continue;
    if (const TPlanetaryTerraforming* item = find(player, i)) {
      v += planet.GetTerraformDelta(i, item->Change[i], player);
      s[i] = Score(player, i, v);
    }
  }
  return Combine(s);
}

}  // namespace

int8_t TPlanet::GetTerraformPotential(const TPlayer& player) const {
  return Terraformed(*this, player, OwnTerraformer, -1);
}

int8_t TPlanet::GetHabitabilityFor(const TPlayer& player) const {
  return Terraformed(*this, player, CatalogueTerraformer, -1);
}

// A negative i selects no single parameter and gives the same result as GetTerraformPotential.
int8_t TPlanet::GetTerraformedHabitability(int i, const TPlayer& player) const {
  return Terraformed(*this, player, OwnTerraformer, i);
}

// Moves each parameter by at most step toward its goal: a change of -7 with step 3 moves -3. A
// negative step counts as 0, so nothing moves but Habitability is still recomputed.
bool TPlanet::TerraformStep(const int8_t maxima[3], int8_t step, const TPlayer& player) {
  bool changed = false;
  const int limit = std::max<int>(step, 0);
  for (int i = 0; i < 3; ++i) {
    const int d = GetTerraformDelta(i, maxima[i], player);
    if (d == 0) continue;
    const int move = std::min(std::abs(d), limit);
    Planet.Environment[i] = static_cast<int8_t>(Planet.Environment[i] + (d > 0 ? move : -move));
    changed = changed || move != 0;
  }
  Planet.Habitability = GetHabitability(player);
  // Habitability must be refreshed first, as it is compared here. True means something moved and
  // the player's own items can still change the result.
  return changed && GetTerraformPotential(player) != Planet.Habitability;
}

// Two rules by server version. From 15 on both losses add up: habitability -20, population 50000
// and capacity 49000 give 10000 + 800.
int64_t TPlanet::GetPopulationLoss(int32_t population, int32_t capacity) const {
  const int h = Planet.Habitability;
  const double p = population;
  if (VersionD(Server().ServerMainVersion) >= 15) {
    double loss = 0.0;
    if (h < 0) loss = std::abs(h) * p * 0.01;
    if (population > capacity) loss += std::max(100.0, 0.8 * (p - capacity));
    return static_cast<int64_t>(loss);
  }
  // Under the older rule a hostile planet has only this loss. Otherwise it is the excess squared
  // over the capacity, at least 100: population 120000 at capacity 100000 loses 4000. Capacity is
  // raised to 1 to avoid a division by zero.
  if (h < 0) return static_cast<int64_t>(std::abs(h) * p * 0.01);
  const float c = static_cast<float>(std::max(capacity, 1));
  const float x = static_cast<float>(population - capacity);
  const float q = x / c * x;
  const float w = q > 1.0f ? q : 1.0f;
  return w <= 100.0f ? 100 : static_cast<int64_t>(w);
}

// Coverage depends on the defences the planet's resources can support, not just on those built.
// The item and the race figures are those of the client's own player.
float TPlanet::GetDefenceCoverage(int kind) const {
  if (!m_pBuilding || m_pBuilding->DefenceCount == 0 || PlayerState().SelfPlayer == nullptr || kind < 0 || kind > 1)
    return 0.0f;
  const auto* item = static_cast<const TPlanetaryDefence*>(
      PlayerState().SelfPlayer->Technologies.Item(tcPlanetaryDefence, m_pBuilding->DefenceIndex));
  if (item == nullptr) return 0.0f;
  const TSelfPlayer& race = *PlayerState().SelfPlayer;
  const double p = Planet.Population;
  const int16_t workable = static_cast<int16_t>(static_cast<int64_t>(p * 0.0001 * race.NFactoryWork10000));
  const int f = std::min<int>(m_pBuilding->Factories, workable);
  const double colonists = race.NColonistYTo1Resource != 0 ? p / race.NColonistYTo1Resource : 0.0;
  const int64_t r = static_cast<int64_t>(colonists + race.NResourceYFrom10Factory * f * 0.1);
  // Each supported defence takes 2.7 resources. With 50000 colonists, 1000 colonists per resource
  // and 50 working factories yielding 10 per ten, r is 50 + 50 = 100, which supports 37.
  const int64_t supported = std::min<int64_t>(100, static_cast<int64_t>(r / 2.7));
  const int m = static_cast<int>(std::min<int64_t>(supported, m_pBuilding->DefenceCount));
  if (m <= 0) return 0.0f;
  // The table has one entry per ten defences, and values between are interpolated: 37 lies seven
  // tenths of the way from the entry for 30 to that for 40. An exact multiple of ten returns
  // early, which also avoids dividing by zero.
  const int lo = m / 10, hi = (m + 9) / 10;
  auto t = [&](int k) { return k == 0 ? 0.0f : static_cast<float>(item->Coverage[kind][k - 1]); };
  if (lo == hi) return t(lo);
  return t(lo) + (t(hi) - t(lo)) * static_cast<float>(m - 10 * lo) / static_cast<float>(10 * hi - 10 * lo);
}

}  // namespace Game
