/*
 * Keeps one fleet's cargo, ranges, ship groups, waypoints and battle plans, writes and reads them
 * as a byte stream, and answers questions about the designs it flies. A group stores only a design
 * slot; the name, engine, hull and scan range behind it are looked up through the owning player
 * each time, and a failed lookup yields null or a fallback. Load mirrors Save field by field, so a
 * change to one needs the same change in the other. Dropping a design rewrites the groups, after
 * which the stored scan ranges are derived anew, or takes the whole fleet out of the world.
 */
#include "client/model/world/fleets/fleet.h"

#include <cstdio>
#include <cstring>

#include "client/foundation/base/notify.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/cargoorders.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"

namespace Game {

TObject* CreateFleet() { return new TFleet(); }

TFleet::TFleet() { Object.IdType = otFleet; }

TFleet::~TFleet() = default;

// Destroys the waypoints, so a pointer to one of them must not be used after this call.
void TFleet::ReleaseWayPoints() { WayPoints.clear(); }

bool TFleet::IsOwn() const { return Object.IdOwner == WorldPlayers().SelfNumber(); }

const TPlayer* TFleet::OwnerPlayer() const {
  return PlayerState().Players != nullptr ? PlayerState().Players->Player(Object.IdOwner) : nullptr;
}

// The slot counts within the owner's designs, so a foreign fleet's slot is never looked up among
// our own. Null while there are no players or the owner is not among them.
const TDesignItem* TFleet::DesignOf(uint8_t slot) const {
  const TPlayer* owner = OwnerPlayer();
  return owner != nullptr ? owner->Designs.Design(slot) : nullptr;
}

// Slot 0 of the design is taken as the engine's. An empty slot, or an item that is no TShipEngine,
// gives null.
const TShipEngine* TFleet::EngineOf(const TDesignItem* design) const {
  const TPlayer* owner = OwnerPlayer();
  if (owner == nullptr || design == nullptr || design->Slots.empty() || !design->Slots[0].Filled()) return nullptr;
  return dynamic_cast<const TShipEngine*>(owner->Technologies.Item(tcShipEngine, design->Slots[0].Index));
}

const TBaseTechnology* TFleet::HullOf(const TDesignItem* design) const {
  const TPlayer* owner = OwnerPlayer();
  if (owner == nullptr || design == nullptr) return nullptr;
  return owner->Technologies.Item(tcShipHull, design->HullIndex());
}

// The classes are nine flag bits from 0x20 (class 0) to 0x2000 (class 8), and the lowest one set
// wins: flags of 0x80 give class 2. -1 means no hull or none of these bits.
int TFleet::HullClassOf(const TDesignItem* design) const {
  const TBaseTechnology* hull = HullOf(design);
  if (hull == nullptr) return -1;
  for (int c = 0; c < 9; ++c)
    if (hull->Flags & (0x20u << c)) return c;
  return -1;
}

bool TFleet::Save(TByteWriter& out) const {
  TMovableObject::Save(out);
  out.I32(ScanRanges[0]).I32(ScanRanges[1]);
  for (int32_t amount : CargoAmounts) out.I32(amount);
  out.U32(Reserved).I32(Fuel).U8(LeadGroup).U8(WayPointFlags);
  // The counts stand together ahead of the arrays, one byte each, because Load sizes its vectors
  // from them.
  out.U8(WayPointCount()).U8(GroupCount()).U8(BattlePlanCount()).U16(VisibleShipCount);
  for (const TShipGroup& g : Groups) {
    out.U8(g.Design).U8(g.Count).U8(g.DamagedCount());
    for (float d : g.Damage) out.F32(d);
  }
  for (const TWayPoint& w : WayPoints) w.Save(out, Position);
  // The stored length includes the closing zero: "abc" is written as 4, three characters and the
  // zero. A longer name is cut to FleetNameLimit - 1 characters, so Load accepts what is written
  // here.
  const uint32_t length = FleetName.Length() + 1 < FleetNameLimit ? FleetName.Length() + 1 : FleetNameLimit;
  out.U32(length).Bytes(FleetName.c_str(), length - 1).U8(0);
  for (const TBattlePlan& plan : BattlePlans) plan.Save(out);
  return true;
}

// The fleet's own fields are read into locals and assigned only once everything has been read, so
// bad input leaves them as they were. The base class part is already loaded by then.
bool TFleet::Load(TByteReader& in) {
  if (!TMovableObject::Load(in)) return false;
  int32_t ranges[2] = {}, cargo[4] = {}, fuel = 0;
  uint32_t reserved = 0;
  uint8_t lead = 0, flags = 0, waypoints = 0, groups = 0, plans = 0;
  uint16_t visible = 0;
  in.I32(ranges[0]);
  in.I32(ranges[1]);
  for (int32_t& amount : cargo) in.I32(amount);
  in.U32(reserved);
  in.I32(fuel);
  in.U8(lead);
  in.U8(flags);
  in.U8(waypoints);
  in.U8(groups);
  in.U8(plans);
  in.U16(visible);
  if (!in.Ok()) return false;
  std::vector<TShipGroup> newGroups(groups);
  for (TShipGroup& g : newGroups) {
    uint8_t damaged = 0;
    // Each damage value takes four bytes, so 3 damaged ships need 12 more bytes in the stream;
    // checking this first keeps a bad count from sizing the vector.
    if (!in.U8(g.Design) || !in.U8(g.Count) || !in.U8(damaged) || damaged * 4u > in.Remaining()) return in.Fail();
    g.Damage.resize(damaged);
    for (float& d : g.Damage) in.F32(d);
  }
  if (!in.Ok()) return false;
  // Reserved first: pending references keep the waypoints' addresses.
  std::vector<TWayPoint> newWayPoints;
  newWayPoints.reserve(waypoints);
  for (uint8_t i = 0; i < waypoints; ++i) {
    newWayPoints.emplace_back();
    if (!newWayPoints.back().Load(in, Position)) return false;
  }
  uint32_t length = 0;
  if (!in.U32(length)) return false;
  if (length == 0 || length > FleetNameLimit || length > in.Remaining()) {
    LogMessage("Error TFleet::Load() bad fleet name length %u", length);
    return in.Fail();
  }
  std::span<const uint8_t> name;
  if (!in.View(length, name)) return false;
  // The first zero must be the last byte: a name without an end, or with a zero inside, is
  // refused. A length of 1 is a valid empty name.
  if (std::memchr(name.data(), 0, length) != name.data() + length - 1) {
    LogMessage("Error TFleet::Load() bad fleet name length %u", length);
    return in.Fail();
  }
  std::vector<TBattlePlan> newPlans(plans);
  for (TBattlePlan& plan : newPlans)
    if (!plan.Load(in)) return in.Fail();
  std::memcpy(ScanRanges, ranges, sizeof ranges);
  std::memcpy(CargoAmounts, cargo, sizeof cargo);
  Reserved = reserved;
  Fuel = fuel;
  LeadGroup = lead;
  WayPointFlags = flags;
  VisibleShipCount = visible;
  Groups = std::move(newGroups);
  // Moving hands over the vector's buffer, so the waypoints keep the addresses they had while
  // loading; a copy would break the pending references.
  WayPoints = std::move(newWayPoints);
  BattlePlans = std::move(newPlans);
  FleetName = TString(reinterpret_cast<const char*>(name.data()));
  return true;
}

// ScanRanges are held in light years and returned in map units; a kind other than 0 or 1 has range
// 0.
int32_t TFleet::GetRange(uint8_t kind) const {
  return kind < 2 ? ScanRanges[kind] * static_cast<int32_t>(UnitsPerLightYear()) : 0;
}

// Changes the first matching group only and tells whether there was one. The stored scan ranges
// stay as they are until UpdateScanRanges runs.
bool TFleet::ReplaceDesign(uint8_t oldDesign, uint8_t newDesign) {
  for (TShipGroup& g : Groups) {
    if (g.Design == oldDesign) {
      g.Design = newDesign;
      return true;
    }
  }
  return false;
}

// A group with an unknown design still gets a line, so line numbers and group indexes agree.
void TFleet::FillDesignList(std::vector<TDesignListLine>& lines) const {
  lines.clear();
  for (size_t g = 0; g < Groups.size(); ++g) {
    const TDesignItem* design = DesignOf(Groups[g].Design);
    lines.push_back({design != nullptr ? design->Name : TString("???"), static_cast<uint8_t>(g)});
  }
}

// With id 7, several groups holding 12 ships in total end in "[12]+ #7", a single group of 5 in
// "[5] #7" and a lone ship in "#7". The design name of the given group goes in front, and a
// foreign fleet's owner before that.
TString TFleet::MakeDefaultName(uint8_t group) const {
  const TDesignItem* design = group < Groups.size() ? DesignOf(Groups[group].Design) : nullptr;
  const char* designName = design != nullptr ? design->Name.c_str() : "???";
  char buffer[512];
  const int id = static_cast<int>(Object.IdName);
  int count = 0;
  const char* shape = nullptr;
  if (Groups.size() > 1) {
    count = GetShipCount();
    shape = "[%d]+ #%d";
  } else if (!Groups.empty() && Groups[0].Count != 1) {
    count = Groups[0].Count;
    shape = "[%d] #%d";
  }
  char tail[64];
  if (shape != nullptr) std::snprintf(tail, sizeof tail, shape, count, id);
  else std::snprintf(tail, sizeof tail, "#%d", id);
  if (IsOwn()) {
    std::snprintf(buffer, sizeof buffer, "%s %s", designName, tail);
  } else {
    const TString owner = WorldPlayers().Name(Object.IdOwner);
    std::snprintf(buffer, sizeof buffer, "%s - %s %s", owner.c_str(), designName, tail);
  }
  return TString(buffer);
}

// Ranges do not add up: groups reaching 40 and 100 give 100. Starting from zero lets a range
// shrink when the group with the best scanner has gone.
void TFleet::UpdateScanRanges() {
  ScanRanges[0] = ScanRanges[1] = 0;
  for (const TShipGroup& g : Groups) {
    const TDesignItem* design = DesignOf(g.Design);
    if (design == nullptr) continue;
    for (int k = 0; k < 2; ++k) {
      const int32_t range = static_cast<int32_t>(design->ScanRange[k]);
      if (range > ScanRanges[k]) ScanRanges[k] = range;
    }
  }
  ApplyScannerFilter();
}

void TFleet::DropDesignShips(uint8_t design) {
  size_t emptied = 0;
  for (TShipGroup& g : Groups) {
    if (g.Design == design) {
      g.Count = 0;
      ++emptied;
    }
  }
  if (emptied == 0) return;
  // No group is left, so the fleet itself goes. The return matters: nothing below may touch the
  // fleet once it has been removed.
  if (emptied == Groups.size()) {
    LastUpdate = ModelTime();
    RemoveObjectFromWorld(this);
    return;
  }
  std::vector<TShipGroup> kept;
  kept.reserve(Groups.size() - emptied);
  for (TShipGroup& g : Groups)
    if (g.Count != 0) kept.push_back(std::move(g));
  Groups = std::move(kept);
  UpdateScanRanges();
  // The fleet can be both the map focus and the selection, so each is checked and announced
  // separately.
  if (this == World().MapFocus) NotifyMainForm(nkMain, mnFocus, 0);
  if (this == World().SelectedObject) NotifyMainForm(nkMain, mnSelection, 0);
}

namespace {
// Without colonists aboard a colonize order does not count. With anyFree the planet argument is
// ignored and any target planet with owner 0 will do; otherwise the target must be the very same
// object.
bool ColonisesTarget(const TFleet& fleet, const TListObject* planet, bool anyFree) {
  if (fleet.CargoAmounts[CargoKindColonists] == 0) return false;
  for (const TFleet::TWayPoint& w : fleet.WayPoints) {
    if (w.Task == nullptr || w.Task->Type() != wtColonize || w.Target == nullptr) continue;
    if (anyFree) {
      if (w.Target->Type() == otPlanet && w.Target->Object.IdOwner == 0) return true;
    } else if (w.Target == planet) {
      return true;
    }
  }
  return false;
}
}  // namespace

bool TFleet::IsColonizingFreePlanet() const { return ColonisesTarget(*this, nullptr, true); }

bool TFleet::IsColonizing(const TListObject* object) const { return ColonisesTarget(*this, object, false); }

// Appends without clearing, so the targets of several fleets can be gathered in one list. A target
// may appear twice, and its owner is not checked.
void TFleet::AddColonizeTargets(std::vector<const TObject*>& out) const {
  if (CargoAmounts[CargoKindColonists] == 0) return;
  for (const TWayPoint& w : WayPoints)
    if (w.Task != nullptr && w.Task->Type() == wtColonize && w.Target != nullptr) out.push_back(w.Target);
}

}  // namespace Game
