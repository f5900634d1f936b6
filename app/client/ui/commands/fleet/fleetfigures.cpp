/*
 * Adds up the figures of a fleet's ship groups and turns them into short texts, and answers what
 * the split and merge controls need. SumFleetFigures gathers the totals, and the text functions
 * format them or return the caller's text for "none" when there is nothing to show. Groups whose
 * design is not found add nothing to the totals.
 */
#include "client/ui/commands/fleet/fleetfigures.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/base/floatcast.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/fleets/fleet.h"

namespace Game {

namespace {
std::string Printf(const char* format, auto... args) {
  char text[128];
  // A longer text is cut to 127 characters and still terminated.
  std::snprintf(text, sizeof text, format, args...);
  return text;
}
}  // namespace

TFleetFigures SumFleetFigures(const TFleet& fleet, const TPlayerTechnology* technologies) {
  TFleetFigures f;
  for (const TShipGroup& g : fleet.Groups) {
    const TDesignItem* d = fleet.DesignOf(g.Design);
    if (d == nullptr) continue;
    const int n = g.Count;
    // Widened before the multiplication, so armour times ship count is worked out in 64 bits.
    f.Armour += static_cast<int64_t>(d->Armor) * n;
    if (technologies != nullptr) f.Shield += static_cast<int64_t>(d->ShieldTotal(*technologies)) * n;
    f.Sweep += static_cast<int64_t>(d->BeamTotal) * n;
    f.Power += n * static_cast<double>(d->BattleRating);
    const int k = g.DamagedCount();
    // A design without armour gives no percentage rather than a division by zero.
    if (k >= 1 && d->Armor > 0) {
      double damage = 0.0;
      for (float hit : g.Damage) damage += hit * 100.0 / d->Armor;
      // The group's mean over its damaged ships: hits of 50 and 100 on armour 200 are 25 and 50
      // percent, and with two damaged ships add 37.5.
      f.DamageSum += damage / k;
      ++f.DamagedGroups;
    }
  }
  return f;
}

std::string DamageText(const TFleetFigures& f, const std::string& none) {
  if (f.DamageSum == 0.0 || f.DamagedGroups == 0) return none;
  // Each damaged group weighs the same whatever its size: groups at 37.5 and 12.5 give "25.0%".
  return Printf("%.1f%%", f.DamageSum / f.DamagedGroups);
}

std::string PowerText(const TFleetFigures& f, const std::string& none) {
  if (f.Power == 0.0) return none;
  // The cast drops the fraction, so 99.9 shows as "99dp".
  return Printf("%ddp", static_cast<int>(f.Power));
}

std::string SweepText(const TFleetFigures& f, const std::string& none) {
  if (f.Sweep == 0) return none;
  return Printf("%lld", static_cast<long long>(f.Sweep));
}

std::string CloakText(int cloak, const std::string& none) {
  if (cloak == 0) return none;
  return Printf("%d%%", cloak);
}

std::string ScanRangeText(int32_t r1, int32_t r2, int32_t limit, const std::string& none) {
  if (r1 < 1) return none;
  std::string s1, s2;
  // Without a known limit nothing is cut.
  if (limit > 0 && r1 > limit) {
    // The factor is taken before the range is cut: ranges 300 and 100 with a limit of 200 give
    // "200(1.5)/100LY".
    s1 = Printf("(%0.1f)", static_cast<double>(r1) / limit);
    r1 = limit;
    if (r2 > limit) {
      s2 = Printf("(%0.1f)", static_cast<double>(r2) / limit);
      r2 = limit;
    }
  }
  if (r2 < 1) return Printf("%d%sLY", r1, s1.c_str());
  return Printf("%d%s/%d%sLY", r1, s1.c_str(), r2, s2.c_str());
}

TSplitButtons SplitButtonsFor(const TFleet& fleet) {
  if (fleet.Groups.size() == 1) {
    // A single ship cannot be divided, so all three answers are false for it; the second also
    // stays false for a larger single group.
    const bool many = fleet.Groups[0].Count > 1;
    return {many, false, many};
  }
  return {true, true, true};
}

int GroupDamagePercent(const TFleet& fleet, uint8_t group) {
  if (group >= fleet.Groups.size()) return 0;
  const TShipGroup& g = fleet.Groups[group];
  const TDesignItem* d = fleet.DesignOf(g.Design);
  // Besides the undamaged case, these tests keep the divisor below from being zero.
  if (g.DamagedCount() == 0 || d == nullptr || d->Armor <= 0 || g.Count == 0) return 0;
  double damage = 0.0;
  // Measured against the armour of the whole group, unlike SumFleetFigures: hits of 50 and 100
  // among four ships of armour 200 are 150 of 800.
  for (float hit : g.Damage) damage += hit;
  // The damages are the server's floats: their sum may be any value at all.
  return CeilPercent(damage, static_cast<double>(d->Armor) * g.Count);
}

std::vector<TMergeCandidate> MergeCandidates(const TFleet& fleet, uint8_t self) {
  std::vector<TMergeCandidate> out;
  if (fleet.Neighbours == nullptr) return out;
  for (TListObject* o : fleet.Neighbours->Objects()) {
    // Leaves the player's other fleets; the type test is also what makes the cast below valid.
    if (o == &fleet || o->Type() != otFleet || o->Object.IdOwner != self) continue;
    auto* other = static_cast<TFleet*>(o);
    std::string text = other->GetName().c_str();
    if (other->WayPointCount() != 1) text += "{WPT}";
    out.push_back({other, text});
  }
  return out;
}

}  // namespace Game
