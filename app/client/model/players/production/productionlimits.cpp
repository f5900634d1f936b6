// The limits AddItem and SetItemCount apply while the player edits a queue: no
// more mines or factories than the population can work, no more defences than
// the planet's resources support, no more terraforming than brings the
// environment to the race's optimum, one scanner or starbase at a time.
//
// Planet capacities for a population figure P (conversions truncate):
//   HabCap = habitability for the own race after terraforming (%) x 10000
//   PopCap = max(population, HabCap), PopAB = max(population, 1000000)
//   MineLimit(P) = P x 0.0001 x NMineWork10000, FactoryLimit(P) likewise
//   Resources(P) = P / NColonistYTo1Resource + NResourceYFrom10Factory x
//                  min(Factories, FactoryLimit(P)) x 0.1
//   DefenceLimit(P) = min(100, Resources(P) x 10 / 27)
#include "client/model/players/production/productionlimits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"
#include "client/model/players/tech/components.h"

namespace Game {

namespace {

// A queue entry whose Mass has this value dismantles: it is bounded by what is installed, not by
// what the planet can support.
constexpr uint16_t LimitsDismantleVariant = 666;

// What the limit rules work with, fixed for one call.
struct TLimits {
  const TSelfPlayer& self;
  const TProductionPlanet& planet;
  TPlanetBuilding& building;

  int64_t Population() const { return planet.PlanetPopulation(); }
  int64_t PopCap() const { return Game::PopCap(planet, self); }
  // Auto-build entries are measured against at least 1000000 colonists, so a young planet can
  // already hold a standing order for its later size.
  int64_t PopAB() const { return std::max<int64_t>(Population(), 1000000); }
  int MineLimit(int64_t p) const { return Game::MineLimit(self, p); }
  int FactoryLimit(int64_t p) const { return Game::FactoryLimit(self, p); }
  int DefenceLimit(int64_t p) const { return Game::DefenceLimit(self, building.Factories, p); }
  // The largest change terraforming with the item can still make.
  int TerraformRoom(const TBaseTechnology& item) const {
    // The cast holds only for terraforming technology, so callers ask for this inside their
    // tcPlanetaryTerraforming case alone.
    const auto& terraform = static_cast<const TPlanetaryTerraforming&>(item);
    // With this advantage bit one item works on whichever parameter has the most left to change:
    // deltas of -4, 7 and 2 give 7.
    if (self.Advantage & 0x0200) {
      int best = 0;
      for (int e = 0; e < 3; ++e)
        best = std::max(best, std::abs(static_cast<int>(planet.GetTerraformDelta(e, terraform.Change[e], self))));
      return best;
    }
    // Otherwise the flags 0x0020, 0x0040 and 0x0080 select parameter 0, 1 or 2, and the first one
    // set decides. The delta is signed, hence the absolute value.
    for (int e = 0; e < 3; ++e)
      if (item.Flags & (0x0020 << e))
        return std::abs(static_cast<int>(planet.GetTerraformDelta(e, terraform.Change[e], self)));
    return 0;
  }
};

// Clamps count to l - t; true when count + t reaches l afterwards.
bool Clamp(int& count, int l, int t) {
  // With l = 100 and t = 97 a count of 5 becomes 3. When t has already reached l the count drops
  // to zero or below, which AddItem turns into a refusal.
  if (count + t > l) count = l - t;
  return count + t == l;
}

}  // namespace

int64_t PopCap(const TProductionPlanet& planet, const TPlayer& player) {
  // A habitability of 60 stands for 600000 colonists. A negative one gives a negative figure, and
  // the actual population then wins.
  const int64_t habCap = static_cast<int64_t>(planet.GetHabitabilityFor(player)) * 10000;
  return std::max<int64_t>(planet.PlanetPopulation(), habCap);
}

int MineLimit(const TRaceDefinition& race, int64_t p) {
  // The fraction is dropped only after both products: 123456 colonists at 10 per 10000 give
  // 123.456, so 123 mines.
  return static_cast<int16_t>(static_cast<int64_t>(p * 0.0001L * race.NMineWork10000));
}

int FactoryLimit(const TRaceDefinition& race, int64_t p) {
  return static_cast<int16_t>(static_cast<int64_t>(p * 0.0001L * race.NFactoryWork10000));
}

int DefenceLimit(const TRaceDefinition& race, int factories, int64_t p) {
  // Factories beyond what the population can work yield nothing.
  const int working = std::min<int>(factories, FactoryLimit(race, p));
  // A race without a colonists-per-resource figure gets nothing from colonists.
  const long double colonists =
      race.NColonistYTo1Resource != 0 ? static_cast<long double>(p) / race.NColonistYTo1Resource : 0.0L;
  // The sum keeps its fractions until this cast. 100000 colonists at 1000 per resource and 25
  // worked factories at 11 per ten give 100 + 27.5, so 127.
  const int64_t resources =
      static_cast<int64_t>(colonists + race.NResourceYFrom10Factory * static_cast<long double>(working) * 0.1L);
  // 127 resources support 1270 / 27, so 47 defences; the cap of 100 is reached at 270 resources.
  return static_cast<int>(std::min<int64_t>(100, static_cast<int64_t>(resources * 10.0L / 27.0L)));
}

// First settles the count by kind of item, with any credit for what it replaces, and links the
// item only at the end. Every early return therefore leaves the queue unchanged and the item with
// the caller.
int TProductionQueue::AddItem(const TProductionPlanet& planet, TProductionQueueItem* item,
                              TProductionQueueItem* insertAfter) {
  if (item == nullptr || PlayerState().SelfPlayer == nullptr || planet.Building() == nullptr) return aiRefused;
  TLimits limits{*PlayerState().SelfPlayer, planet, *planet.Building()};
  const TPlanetBuilding& building = limits.building;
  int result = aiAdded;
  // An int rather than the item's 16 bits, so the clamps below can go negative without wrapping.
  int count = item->Remaining;

  if (item->IsDesign()) {
    const TDesignItem* design = item->Design();
    if (design == nullptr) return aiRefused;
    if (!design->IsShip()) {
      count = 1;
      result = aiLimitReached;
      // Replacing a starbase credits part of the old one's cost as already invested: at a cost of
      // 200 that is 170 for the same hull and 100 for another. The old design is looked up with
      // the player who owns it.
      if (planet.HasStarbase()) {
        const TPlayer* owner = PlayerState().Players ? PlayerState().Players->Player(planet.StarbasePlayer()) : nullptr;
        const TDesignItem* installed = owner ? owner->Designs.Design(planet.StarbaseDesign()) : nullptr;
        if (installed != nullptr) {
          const double share = installed->HullIndex() == design->HullIndex() ? 0.85 : 0.5;
          for (int i = 0; i < 4; ++i) item->SetInvested(i, static_cast<float>(installed->Cost[i] * share));
        }
      }
    }
  } else {
    const TBaseTechnology* t = item->Technology();
    if (t == nullptr) return aiRefused;
    const uint16_t flags = t->Flags;
    // Mass serves as a variant number here, compared with LimitsDismantleVariant below.
    const uint16_t variant = t->Mass;
    const bool autoBuild = item->IsAutoBuild();
    switch (item->Category()) {
      case tcPlanetaryScanner:
        count = 1;
        result = aiLimitReached;
        // The scanner being replaced counts for 85% of its cost towards the new one.
        if (building.ScannerIndex != NoInstallation) {
          if (const TBaseTechnology* old =
                  PlayerState().SelfPlayer->Technologies.Item(tcPlanetaryScanner, building.ScannerIndex))
            for (int i = 0; i < 4; ++i) item->SetInvested(i, static_cast<float>(0.85 * old->Cost[i]));
        }
        break;
      case tcPlanetaryDefence:
        // Changing to another defence type replaces the whole installation: with 40 installed, an
        // order for 10 is raised to 40. The capacity limit is not consulted on this path.
        if (building.DefenceIndex != NoInstallation && building.DefenceIndex != item->Index()) {
          count = std::max<int>(count, building.DefenceCount);
          result = aiLimitReached;
          if (const TBaseTechnology* old =
                  PlayerState().SelfPlayer->Technologies.Item(tcPlanetaryDefence, building.DefenceIndex))
            for (int i = 0; i < 4; ++i) item->SetInvested(i, static_cast<float>(old->Cost[i] * 0.85 * count));
        } else {
          // For the same type, or on a planet without defences, installed and queued ones both use
          // up the limit.
          if (Clamp(count, limits.DefenceLimit(limits.PopCap()), CountSameKind(item) + building.DefenceCount))
            result = aiLimitReached;
        }
        break;
      case tcPlanetaryTerraforming:
        // Queued terraforming counts by its largest entry for the same parameter bits, not by the
        // sum: with room for 10 and a largest entry of 6, an order for 8 becomes 4.
        if (Clamp(count, limits.TerraformRoom(*t), MaxTerraformCount(item, flags & 0x00E0))) result = aiLimitReached;
        break;
      case tcPlanetaryQueue: {
        // Mines and factories share these rules and differ only in the installed number and the
        // limit method passed in.
        auto installation = [&](int installed, int (TLimits::*limit)(int64_t) const) {
          if (autoBuild) {
            // An auto-build count is compared with the limit by itself, without subtracting
            // installed or queued ones, and a cut is not reported as aiLimitReached.
            count = std::min(count, (limits.*limit)(limits.PopAB()));
          } else if (variant != LimitsDismantleVariant) {
            if (Clamp(count, (limits.*limit)(limits.PopCap()), CountSameKind(item) + installed))
              result = aiLimitReached;
          } else {
            // Dismantling is bounded by what stands: with 50 installed and 20 already queued for
            // removal, a request for 40 becomes 30.
            if (Clamp(count, installed, CountSameKind(item))) result = aiLimitReached;
          }
        };
        if (flags & 0x0020) {
          installation(building.Mines, &TLimits::MineLimit);
        } else if (flags & 0x0040) {
          installation(building.Factories, &TLimits::FactoryLimit);
        } else if (flags & 0x0100) {
          if (variant != LimitsDismantleVariant) count = std::min(count, limits.DefenceLimit(limits.PopAB()));
          else if (Clamp(count, building.DefenceCount, CountSameKind(item))) result = aiLimitReached;
        } else if (flags & 0x0600) {
          // Outside auto-build a second entry of the same kind gets count 0 and is refused below.
          count = autoBuild || CountSameKind(item) == 0 ? 1 : 0;
          result = aiLimitReached;
        } else if (flags & 0x4000) {
          count = 1;
        } else if (!(flags & 0x0080) && (flags & 0x2000)) {
          TProductionPickers* pickers = ProductionPickers();
          // The choice starts at this planet, and the picker overwrites id with the chosen one.
          uint32_t id = planet.PlanetId();
          if (pickers == nullptr || !pickers->PickTargetPlanet(t->GetName(), id)) return aiCancelled;
          item->SetParam32(id);
          count = 1;
          // The insertion point is asked for again because the editor's selection may have changed
          // while the dialog was open.
          insertAfter = pickers->InsertAfterNow(insertAfter);
        } else if (!(flags & 0x0080) && (flags & 0x1000)) {
          TProductionPickers* pickers = ProductionPickers();
          uint8_t letter = 255;
          // Closing the dialog without a letter (255) counts as cancelling.
          if (pickers == nullptr || !pickers->PickAliasLetter(t->GetName(), letter) || letter == 255)
            return aiCancelled;
          item->SetParam8(letter);
          insertAfter = pickers->InsertAfterNow(insertAfter);
        } else if (flags & 0x0080) {
          // A manual entry of this kind needs a planet that admits unit entries; auto-build
          // entries are accepted regardless.
          if (!autoBuild && !(planet.PlanetFlags() & pfUnitEntries)) count = 0;
        }
        break;
      }
      default:
        break;
    }
  }

  // All limits that leave no room end here, before the item is linked.
  if (count < 1) return aiRefused;
  // Remaining and Total start equal because nothing of a new entry is built yet.
  item->Remaining = item->Total = static_cast<int16_t>(std::min(count, 32767));
  Insert(item, insertAfter);
  return result;
}

// A reduction skips the planet's limits; an increase is first cut to the room left. The change
// then goes to Remaining and Total alike, so the part already built, their difference, stays the
// same.
int TProductionQueue::SetItemCount(const TProductionPlanet& planet, TProductionQueueItem* item, int16_t change) {
  if (change == 0) return 0;
  // Contains only compares pointers, so it must come before the first read through item.
  if (m_pHead == nullptr || item == nullptr || !Contains(item)) return 2;
  int d = change;
  // Reducing 3 by 3 or more deletes the item, and the caller's pointer is invalid afterwards
  // although the answer is 2.
  if (item->Remaining + d < 1) {
    DeleteItem(item);
    return 2;
  }
  int result = 2;
  if (d > 0) {
    if (PlayerState().SelfPlayer == nullptr || planet.Building() == nullptr) return 0;
    TLimits limits{*PlayerState().SelfPlayer, planet, *planet.Building()};
    const TPlanetBuilding& building = limits.building;
    // CountSameKind and MaxTerraformCount leave out the item itself, so its own count is added to
    // them below.
    const int own = item->Remaining;
    // Grows d up to l - t; false when there is no room at all.
    auto room = [&](int l, int t) {
      if (t >= l) return false;
      // With l = 100, t = 95 and d = 10, the change becomes 5 and the answer 1.
      d = std::min(d, l - t);
      if (t + d == l) result = 1;
      return true;
    };
    if (item->IsDesign()) {
      const TDesignItem* design = item->Design();
      // Ship orders have no planet limit, while a starbase entry stays at one.
      if (design == nullptr || !design->IsShip()) return 0;
    } else {
      const TBaseTechnology* t = item->Technology();
      if (t == nullptr) return 0;
      const uint16_t flags = t->Flags;
      const uint16_t variant = t->Mass;
      const bool autoBuild = item->IsAutoBuild();
      switch (item->Category()) {
        case tcPlanetaryScanner:
          return 0;
        case tcPlanetaryDefence:
          if (!room(limits.DefenceLimit(limits.PopCap()), CountSameKind(item) + building.DefenceCount + own)) return 0;
          break;
        case tcPlanetaryTerraforming:
          if (!room(limits.TerraformRoom(*t), MaxTerraformCount(item, flags & 0x00E0) + own)) return 0;
          break;
        case tcPlanetaryQueue: {
          auto installation = [&](int installed, int (TLimits::*limit)(int64_t) const) {
            if (autoBuild) {
              // The difference can be zero or negative when the entry already stands at its limit;
              // the check after the switch catches that.
              d = std::min(d, (limits.*limit)(limits.PopAB()) - own);
              return true;
            }
            if (variant != LimitsDismantleVariant)
              return room((limits.*limit)(limits.PopCap()), CountSameKind(item) + installed + own);
            return room(installed, CountSameKind(item) + own);
          };
          if (flags & 0x0020) {
            if (!installation(building.Mines, &TLimits::MineLimit)) return 0;
          } else if (flags & 0x0040) {
            if (!installation(building.Factories, &TLimits::FactoryLimit)) return 0;
          } else if ((flags & 0x0100) && variant == LimitsDismantleVariant) {
            if (!room(building.DefenceCount, CountSameKind(item) + own)) return 0;
          } else if (flags & 0x0100) {
            d = std::min(d, limits.DefenceLimit(limits.PopAB()) - own);
          } else if (flags & 0x0600) {
            // The count of these entries cannot be raised; auto-build ones report that as done,
            // others as refused.
            return autoBuild ? 2 : 0;
          } else if (flags & 0x6000) {
            return 2;
          } else if (flags & 0x0800) {
            // The whole entry stops at 100: from 90, a raise of 20 becomes 10.
            d = std::min(d, 100 - own);
          }
          break;
        }
        default:
          break;
      }
      // Without this a raise cut below zero would reduce the item instead.
      if (d <= 0) return autoBuild ? 2 : 0;
    }
  }
  // Both counts are 16 bits, and a partly built item's total is the larger:
  // the increase stops where either would leave them.
  if (item->Remaining + d >= 32768) d = 32767 - item->Remaining;
  // Total can be the tighter bound: with Remaining 10 and Total 32760, a raise of 20 becomes 7.
  if (item->Total + d >= 32768) d = 32767 - item->Total;
  item->Remaining = static_cast<int16_t>(item->Remaining + d);
  item->Total = static_cast<int16_t>(item->Total + d);
  return result;
}

}  // namespace Game
