// The production time estimate: the server sends no completion times, so the
// client simulates the planet's production over the queue, item after item,
// from its population, installations, mineral stock and mining, and the share
// of resources research takes, and fills Time1 (ticks until the current unit is
// done) and Time2 (ticks until the whole item is done) of each item. Minerals
// one item uses are gone for the next; a queued mine or factory entry speeds the
// items behind it. Y is the length of a game year in ticks; "never" is 100 years.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/research.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/players/tech/components.h"

namespace Game {

namespace {

constexpr uint16_t EstimateDismantleVariant = 666;

uint32_t Ticks(double t) {
  if (!(t > 0.0)) return 0;
  return t >= static_cast<double>(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                                        : static_cast<uint32_t>(t);
}

}  // namespace

void TProductionQueue::Estimate(const TProductionPlanet& planet, bool onlyRemainder, bool firstOnly) {
  if (PlayerState().SelfPlayer == nullptr || planet.Building() == nullptr) return;
  const uint32_t year = Server().ServerParams.UnitsPerYear;
  if (year == 0) return;
  const TSelfPlayer& race = *PlayerState().SelfPlayer;
  const TPlanetBuilding& building = *planet.Building();
  const float Y = static_cast<float>(year);
  const float never = Y * 100.0f;
  // Research's share of the resources; without a research record it takes nothing.
  const int budget = PlayerState().Research != nullptr ? PlayerState().Research->Budget : 0;

  const float loss = 0.00005f * static_cast<float>(building.LossAvg + building.LossLast);
  float f = onlyRemainder ? 1.0f : 0.01f * static_cast<float>(100 - budget);
  if (f == 0.0f) {
    for (TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next) {
      p->Time1 = year * 101;
      p->Time2 = year * 102;
    }
    return;
  }

  float s[3];
  for (int i = 0; i < 3; ++i) s[i] = static_cast<float>(planet.Mineral(i));
  const float p = static_cast<float>(planet.PlanetPopulation());
  auto workable = [&](int16_t per10000) {
    return static_cast<int16_t>(static_cast<int64_t>(std::trunc(p) * 0.0001f * per10000));
  };
  auto mining = [&](float working) { return race.NMineralYFrom10Mine * 0.2f * working / Y; };
  auto resources = [&](float working) {
    const float colonists = race.NColonistYTo1Resource != 0 ? p / race.NColonistYTo1Resource : 0.0f;
    return (colonists + race.NResourceYFrom10Factory * working * 0.1f) / Y;
  };
  float mines = building.Mines;
  float factories = building.Factories;
  float m = mining(std::min<float>(mines, workable(race.NMineWork10000)));
  float r = resources(std::min<float>(factories, workable(race.NFactoryWork10000)));
  float q = (r - r * loss) * f;
  uint32_t a1 = 0, a2 = 0;

  for (TProductionQueueItem* item = m_pHead; item != nullptr; item = item->Next) {
    int16_t c[4] = {};
    const TBaseTechnology* tech = nullptr;
    if (const TDesignItem* design = item->Design()) {
      for (int i = 0; i < 4; ++i) c[i] = static_cast<int16_t>(design->Cost[i]);
    } else if ((tech = item->Technology()) != nullptr) {
      const bool free = item->Category() == tcPlanetaryQueue && (tech->Flags & 0x3000);
      if (!free)
        for (int i = 0; i < 4; ++i) c[i] = tech->Cost[i];
    }
    const float R = c[3];
    float a[4];
    for (int i = 0; i < 4; ++i) a[i] = item->Invested(i);

    float t1, t2;
    if (q == 0.0f) {
      t1 = t2 = never;
    } else {
      if (R <= a[3]) {
        // The resources of this unit are paid but minerals are missing: the
        // server takes back the resource share of the worst shortfall.
        float worst = 0.0f;
        int worstMineral = -1;
        for (int i = 0; i < 3; ++i) {
          if (c[i] - a[i] > worst) {
            worst = c[i] - a[i];
            worstMineral = i;
          }
        }
        if (worst > 0.2f && worstMineral >= 0 && c[worstMineral] != 0) {
          a[3] = std::max(a[3] - R * worst / c[worstMineral], 0.0f);
          item->SetInvested(3, a[3]);
        }
      }
      t1 = std::max(R - a[3], 0.0f) / q;
      t2 = std::max(R * item->Remaining - a[3], 0.0f) / q;
    }
    for (int i = 0; i < 3; ++i) {
      if (c[i] == 0) continue;
      const float short1 = s[i] - (c[i] - a[i]);
      const float shortAll = s[i] - (static_cast<float>(c[i] * item->Remaining) - a[i]);
      // A mineral the planet has none of in its ground never comes from mining.
      const float rate = 0.005f * planet.Concentration(i) * m;
      const auto wait = [&](float shortage) { return rate == 0.0f ? never : std::fabs(std::trunc(shortage)) / rate; };
      const float w1 = short1 < 0.0f ? wait(short1) : 0.0f;
      float wAll = 0.0f;
      if (shortAll < 0.0f) {
        wAll = wait(shortAll);
        s[i] = 0.0f;
      } else {
        s[i] = shortAll;
      }
      t1 = std::max(t1, w1);
      t2 = std::max(t2, wAll);
    }
    a2 = Ticks(std::ceil(static_cast<double>(t2)) + a2);
    const uint32_t time1 = Ticks(std::ceil(static_cast<double>(t1)) + a1);
    item->Time1 = time1 <= 1 ? 1 : time1;
    item->Time2 = a2 <= 1 ? 1 : a2;
    a1 = item->Time2;
    if (firstOnly) break;

    if (tech != nullptr && item->Category() == tcPlanetaryQueue) {
      const float change = tech->Mass == EstimateDismantleVariant ? -item->Remaining : item->Remaining;
      if (tech->Flags & 0x4000) {
        f = tech->Mass == 1 ? 1.0f : 0.01f * static_cast<float>(100 - budget);
        q = (r - r * loss) * f;
      } else if (tech->Flags & 0x0020) {
        mines += change;
        m = mining(std::min<float>(mines, workable(race.NMineWork10000)));
      } else if (tech->Flags & 0x0040) {
        factories += change;
        r = resources(std::min<float>(factories, workable(race.NFactoryWork10000)));
        q = (r - r * loss) * f;
      }
    }
  }
}

}  // namespace Game
