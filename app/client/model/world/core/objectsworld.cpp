// The object database's operations over the whole world: aging, expiry,
// filters, players and designs leaving, statistics and score, table fills and
// hiding around a point. Each walks the sectors in index order, making each the
// current sector in turn, and within a sector the y-list or one type's run of
// the type list.
#include <cmath>

#include "client/foundation/base/floatcast.h"
#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/sharedrandom.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/objecttable.h"

namespace Game {

namespace {
void Redraw() { Server().UniverseState |= usRedrawMap; }
bool InView(const TListObject* o) { return InRect(World().VisibleRect, o->Position.x, o->Position.y); }

// One row serves every object of a fill: the table takes what the row holds,
// and the row, cleared back to what NewRow makes, takes the next object. A
// fresh row of some twenty cells for each of tens of thousands of objects
// costs more than filling it. A table that took the cells themselves gets a
// new row.
void ClearRow(TObjectTable& table, TTableRow& row, size_t cells) {
  // The row was handed over by std::move. If the table took its cells, the size no longer matches
  // the one noted from a fresh row, and there is nothing left to clear.
  if (row.Cells.size() != cells) {
    row = table.NewRow();
    return;
  }
  for (TTableCell& cell : row.Cells) cell = TTableCell();
}
}  // namespace

// Goes through ForEach, which allows the object to be removed during its own Update.
void TObjects::AgeObjects() {
  ++Changes;
  ForEach(0, [](TListObject* o) { o->Update(); });
}

// Removes other players' objects that have had no update for too long. The limit is three times
// the display period, but at least UnitsPerLightYear() + 1: a period of 2 days of 10 units gives
// 60, which is raised to 101 if a light year has 100 units.
void TObjects::ExpireOldObjects() {
  ++Changes;
  const int32_t days = WorldPlayers().PeriodOutScr();
  uint32_t keep = static_cast<uint32_t>(days * static_cast<int32_t>(Server().ServerParams.TimeUnits[tuDay]) * 3);
  if (keep < UnitsPerLightYear() + 1) keep = UnitsPerLightYear() + 1;
  const uint8_t self = WorldPlayers().SelfNumber();
  const uint32_t now = ModelTime();
  // Declared ahead of the walk so that it is alive during every removal; DropPlayerObjects does
  // the same.
  const TRemovalRun run;
  ForEach(0, [&](TListObject* o) {
    const uint8_t type = o->Object.IdType;
    if (type == otPlanet || type == otWormhole || type == otMarker) return;
    if (type == otDebris && o->Object.IdOwner == 0) return;
    if (o->Object.IdOwner == self) return;
    // An object exactly as old as the limit stays.
    if (now - o->LastUpdate > keep) {
      RemoveObjectFromWorld(o);
      // Cleared only once something has been removed, whereas ApplyScannerFilter clears it on
      // every call.
      Server().UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
    }
  });
  Redraw();
}

// A type of otAllTypes or above filters every object. The loops read the next link after the call,
// so unlike work given to ForEach, the filter must not remove the object.
void TObjects::ApplyScannerFilter(uint8_t type) {
  ++Changes;
  for (uint32_t i = 0; i < m_Count; ++i) {
    TSector& s = m_pSectors[i];
    if (type >= otAllTypes) {
      for (TListObject* o = s.Head(lsY); o != nullptr; o = o->NextY()) o->ApplyScannerFilter();
    } else {
      // The type list runs on into the next type, so the loop has to check the type as well as the
      // end of the list.
      for (TListObject* o = s.FirstOfType(type); o != nullptr && o->Object.IdType == type; o = o->NextType())
        o->ApplyScannerFilter();
    }
    // A second pass, after the whole sector has been filtered; it covers all types even when just
    // one was filtered.
    for (TListObject* o = s.Head(lsY); o != nullptr; o = o->NextY())
      if (o->Neighbours != nullptr) o->Neighbours->RefreshFlags(o);
  }
  Redraw();
  Server().UniverseState &= static_cast<uint16_t>(~usDatabaseClean);
}

// The same refresh as in ApplyScannerFilter, but without filtering and without clearing
// usDatabaseClean.
void TObjects::RefreshNeighbourFlags() {
  ++Changes;
  ForEach(0, [](TListObject* o) {
    if (o->Neighbours != nullptr) o->Neighbours->RefreshFlags(o);
  });
  Redraw();
}

// Hides about half of the visible objects within the radius, chosen at random. The square around
// the point is tested first, then the circle: for radius 10, an object 8 off on both axes passes
// the square but lies about 11.3 away and is skipped.
void TObjects::HideObjectsInRadius(const TPoint& p, int32_t radius) {
  ++Changes;
  const int64_t r = radius;
  // Taken in 64 bits, so a large radius near the map's edge cannot overflow the bounds.
  const int64_t yLow = p.y - r, yHigh = p.y + r, xLow = p.x - r, xHigh = p.x + r;
  for (uint32_t i = 0; i < m_Count; ++i) {
    TSector& s = m_pSectors[i];
    for (TListObject* o = s.StartOfY(yLow, yHigh); o != nullptr && o->Position.y <= yHigh; o = o->NextY()) {
      if (o->Position.y < yLow || o->Position.x < xLow || o->Position.x > xHigh || o->IsHidden()) continue;
      const double dx = static_cast<double>(o->Position.x) - p.x;
      const double dy = static_cast<double>(o->Position.y) - p.y;
      if (std::sqrt(dx * dx + dy * dy) > static_cast<double>(r)) continue;
      // The remainders 0 to 50 hold 26 even values, so the chance is 26 in 51. A number is drawn
      // only for an object that passed all the tests above; moving a test below the draw would
      // change how many numbers are used.
      if (SharedRandom() % 51 % 2 == 0) {
        o->Object.Flags |= ofHidden;
        if (o->Neighbours != nullptr) o->Neighbours->Flags = 0;
      }
    }
  }
  Redraw();
}

// Planets stay in the world and lose their owner; the player's other objects are removed. The
// player must not be 0, or every unowned object except the planets would go.
void TObjects::DropPlayerObjects(uint8_t player) {
  ++Changes;
  const TRemovalRun run;
  ForEach(0, [player](TListObject* o) {
    if (o->Object.IdOwner != player) return;
    if (o->Object.IdType == otPlanet) o->DropOwner();
    else RemoveObjectFromWorld(o);
  });
  Redraw();
}

// The owner test matters because another player's fleets and planets may use the same design
// number.
void TObjects::DropDesign(uint8_t design, uint8_t player) {
  ++Changes;
  ForEach(otFleet, [=](TListObject* o) {
    if (o->Object.IdOwner == player) o->DropDesign(design);
  });
  ForEach(otPlanet, [=](TListObject* o) {
    if (o->Object.IdOwner == player) o->DropDesign(design);
  });
  Redraw();
}

bool TObjects::ReplaceDesign(uint8_t oldDesign, uint8_t newDesign, uint8_t player, uint8_t type) {
  ++Changes;
  bool changed = false;
  ForEach(type, [&](TListObject* o) {
    // The owner is tested first, so other players' objects are not touched. One successful
    // replacement is enough for the result to be true.
    if (o->Object.IdOwner == player && o->ReplaceDesign(oldDesign, newDesign)) changed = true;
  });
  return changed;
}

void TObjects::UpdateTerraformPotential() {
  ++Changes;
  ForEach(otPlanet, [](TListObject* o) {
    o->UpdateTerraformPotential();
    // The two tests are independent: a planet that is both focus and selection sends both notices,
    // after its value has been updated.
    if (o == World().MapFocus) NotifyMainForm(nkMain, mnFocus, 0);
    if (o == World().SelectedObject) NotifyMainForm(nkMain, mnSelection, 0);
  });
  Redraw();
}

void TObjects::SendPendingMarkers() {
  ForEach(otMarker, [](TListObject* o) { o->SendPending(); });
}

// Adds to the figures without clearing them, so the caller must pass them zeroed.
void TObjects::CollectStatistics(double figures[16]) {
  const uint8_t self = WorldPlayers().SelfNumber();
  ForEach(0, [&](TListObject* o) {
    const uint8_t owner = o->Object.IdOwner;
    const bool own = owner == self;
    const bool other = owner != 0 && !own;
    // Counts every object of whatever type or owner. For an unowned planet or fleet it is the only
    // figure that changes.
    figures[9] += 1;
    switch (o->Object.IdType) {
      case otPlanet:
        if (own) {
          figures[0] += 1;
          figures[1] += o->Population();
        } else if (other) {
          figures[10] += 1;
          figures[11] += o->Population();
        }
        break;
      case otFleet:
        if (own) {
          figures[2] += 1;
          figures[3] += o->ShipCount();
        } else if (other) {
          figures[12] += 1;
          figures[13] += o->ShipCount();
        }
        break;
      case otMineField:
        // Anything not own goes to the second figure, including an unowned field; planets and
        // fleets, by contrast, leave unowned ones out.
        figures[own ? 4 : 14] += 1;
        break;
      case otMarker:
        figures[own ? 5 : 15] += 1;
        break;
      case otDebris:
        figures[6] += 1;
        break;
      case otMineralPacket:
        figures[7] += 1;
        break;
      case otWormhole:
        figures[8] += 1;
        break;
      default:
        break;
    }
  });
}

void TObjects::GetScoreFigures(int32_t& resources, float& share, int32_t& balance) {
  resources = 0;
  share = 0.0f;
  const uint8_t self = WorldPlayers().SelfNumber();
  const TRaceNumbers race = WorldPlayers().SelfRace();
  int32_t n = 0, b = 0;
  // Every planet's resources come from the server's population: their sum is
  // taken in 64 bits so that many large planets cannot wrap it negative.
  int64_t r = 0;
  float w = 0.0f;
  ForEach(0, [&](TListObject* o) {
    if (o->Object.IdOwner != self) return;
    if (o->Object.IdType == otFleet) {
      // An own fleet on its way to colonise a free planet already counts as a planet in n.
      if (o->IsColonizingFreePlanet()) ++n;
      return;
    }
    if (o->Object.IdType != otPlanet) return;
    ++n;
    TPlanetScore score;
    // A planet without score figures has been counted in n but adds nothing more.
    if (!o->ScoreFigures(score)) return;
    if (score.PlanetFlags & 128) ++b;
    if (!(score.PlanetFlags & 1) || !score.HasBuilding) return;
    const double p = score.Population;
    // The number of factories the population can work: 50000 colonists with NFactoryWork10000 at
    // 10 can work 50, so of 80 factories 50 count. Saturating keeps a huge population within 16
    // bits.
    const int16_t m = SaturateInt16(TruncInt32(p * 0.0001 * race.NFactoryWork10000));
    const int16_t f = score.Factories <= m ? score.Factories : m;
    const double perColonist = race.NColonistYTo1Resource != 0 ? p / race.NColonistYTo1Resource : 0.0;
    // Continuing that example, with 1000 colonists to a resource and 10 resources from 10
    // factories: 50 + 10 * 50 * 0.1 = 100. A race value of 0 drops the colonists' part instead of
    // dividing by it.
    const int32_t planetResources = TruncInt32(perColonist + race.NResourceYFrom10Factory * f * 0.1);
    r += planetResources;
    const int32_t s = score.ShareA + score.ShareB;
    // Weighted by the planet's resources, so that share becomes a weighted mean: 300 resources
    // with s = 100 add 1.5, and another 100 resources with s = 0 bring the share to 1.5 / 400 =
    // 0.00375.
    if (s > 0) w += static_cast<float>(0.00005 * s * planetResources);
  });
  // Without resources both results stay 0, which also avoids dividing by zero.
  if (r > 0) {
    resources = SaturateInt32(r);
    share = w / static_cast<float>(r);
  }
  int32_t q = Server().ServerParams.MaxPlayers != 0
                  ? static_cast<int32_t>(Server().ServerParams.PlanetCount / Server().ServerParams.MaxPlayers)
                  : 0;
  if (q < 2) q = 2;
  // With q = 5, b = 3 and n = 4 this is 2 + 5 - 4 = 3; the result turns negative once n exceeds
  // the allowance.
  balance = static_cast<int32_t>(q * 0.5) + (q > b ? q : b) - n;
}

void TObjects::FillPlanetTable(TObjectTable& table, bool onlyInView) {
  const uint8_t self = WorldPlayers().SelfNumber();
  const uint8_t view = table.View();
  // Every unowned planet's row asks whether an own fleet goes there to
  // colonise: the fleets are asked once, not once per planet.
  if (view != tvOwn && view != tvForeign) {
    m_ColonizeTargets.clear();
    // Several fleets may name the same planet; the set built from this list keeps it once.
    std::vector<const TObject*> targets;
    ForEach(otFleet, [&](TListObject* o) {
      if (o->Object.IdOwner == self) o->AddColonizeTargets(targets);
    });
    m_ColonizeTargets.insert(targets.begin(), targets.end());
    // Set only when the set is complete, since from here on IsColonizationTarget answers from it
    // alone.
    m_ColonizeTargetsKnown = true;
  }
  TTableRow row = table.NewRow();
  // Noted before the first AddRow, because the move may leave the row without cells.
  const size_t cells = row.Cells.size();
  ForEach(otPlanet, [&](TListObject* o) {
    if (onlyInView && !InView(o)) return;
    const uint8_t owner = o->Object.IdOwner;
    // The remaining view lists unowned planets, but leaves out those whose LastUpdate is still 0.
    const bool take = view == tvOwn       ? owner == self
                      : view == tvForeign ? (owner != 0 && owner != self)
                                          : (owner == 0 && o->LastUpdate != 0);
    if (!take) return;
    o->FillViewRow(row, view);
    table.AddRow(std::move(row));
    ClearRow(table, row, cells);
  });
  // The set holds plain pointers and a snapshot of the fleets' targets, so it must not outlive
  // this fill; later questions walk the fleets again.
  m_ColonizeTargetsKnown = false;
  m_ColonizeTargets.clear();
}

void TObjects::FillFleetTable(TObjectTable& table, bool onlyInView) {
  const uint8_t self = WorldPlayers().SelfNumber();
  const uint8_t view = table.View();
  // For any other view the table is left as it was.
  if (view > tvForeign) return;
  TTableRow row = table.NewRow();
  const size_t cells = row.Cells.size();
  ForEach(otFleet, [&](TListObject* o) {
    if (onlyInView && !InView(o)) return;
    const uint8_t owner = o->Object.IdOwner;
    // An unowned fleet appears in neither view.
    if (view == tvOwn ? owner != self : (owner == 0 || owner == self)) return;
    o->FillViewRow(row, view);
    table.AddRow(std::move(row));
    ClearRow(table, row, cells);
  });
}

// Takes objects of every owner and uses the row layout that does not depend on a view.
void TObjects::FillOtherTable(TObjectTable& table, bool onlyInView, uint8_t type) {
  TTableRow row = table.NewRow();
  const size_t cells = row.Cells.size();
  ForEach(type, [&](TListObject* o) {
    if (onlyInView && !InView(o)) return;
    o->FillTableRow(row);
    table.AddRow(std::move(row));
    ClearRow(table, row, cells);
  });
}

// During a planet table fill the answer is a set lookup; otherwise own fleets are asked one by one
// until one is colonising the planet. The loop is written out instead of using ForEach so that it
// can stop at the first match.
bool TObjects::IsColonizationTarget(const TListObject* planet) {
  if (m_ColonizeTargetsKnown) return m_ColonizeTargets.count(planet) != 0;
  const uint8_t self = WorldPlayers().SelfNumber();
  for (uint32_t i = 0; i < m_Count; ++i) {
    TSector& s = m_pSectors[i];
    for (TListObject* o = s.FirstOfType(otFleet); o != nullptr && o->Object.IdType == otFleet; o = o->NextType())
      if (o->Object.IdOwner == self && o->IsColonizing(planet)) return true;
  }
  return false;
}

}  // namespace Game
