/*
 * Builds ship and station designs from a hull and its slots, stores and reloads them, takes over
 * received ones and works out their figures. Kind names the hull, and Slots runs parallel to the
 * hull's own slots, so a slot's position matters even when it is empty. Parts are held as category
 * and index and looked up in a TPlayerTechnology each time they are needed. Cost, Mass,
 * BattleRating and the other totals are stored results: changing slots or calling AssignReceived
 * does not renew them, CalcSummary does.
 */
#include "client/model/players/designs/designitem.h"

#include <cmath>

#include "client/model/players/designs/playerdesigns.h"
#include "client/model/players/designs/playerparts.h"
#include "client/model/players/designs/playertechnology.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/tech/technology.h"

namespace Game {

namespace {

bool IsAlien(const TBaseTechnology* item) { return item != nullptr && (item->Flags & tfAlien); }
// Not the opposite of IsAlien: for a null item both answer false.
bool Usable(const TBaseTechnology* item) { return item != nullptr && !(item->Flags & tfAlien); }

template <typename T>
const T* As(const TBaseTechnology* item) {
  return dynamic_cast<const T*>(item);
}

// Converting a double outside the int32 range is undefined in C++, so such values are clamped
// first. The negated comparison also catches NaN, which becomes 0.
int32_t Truncate(double v) {
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  return v < 2147483647.0 ? static_cast<int32_t>(v) : INT32_MAX;
}

}  // namespace

// A copy takes everything over except Mark, which starts at 0.
TDesignItem::TDesignItem(const TDesignItem& other)
    : bDesignItem(other), Name(other.Name), Slots(other.Slots), Plan(other.Plan), Mark(0) {}

TDesignItem::TDesignItem(const TPlayerTechnology& technologies, uint8_t category, uint8_t hullIndex, uint8_t raceType) {
  RaceType = raceType;
  // Kind keeps the index in its upper seven bits, hence the limit of 127. After this return or the
  // next one the design has its race type but no hull name and no slots.
  if ((category != tcShipHull && category != tcOrbitalHull) || hullIndex > 127) return;
  const TBaseTechnology* hull = technologies.Item(category, hullIndex);
  const THullSlots* slots = SlotsOf(hull);
  if (!Usable(hull) || slots == nullptr) return;
  // The low bit tells ships from stations: index 5 gives 11 for a ship hull and 10 for an orbital
  // hull.
  Kind = static_cast<uint8_t>((hullIndex << 1) | (category == tcShipHull ? 1 : 0));
  Name = hull->GetName();
  SlotCount = slots->SlotCount();
  Slots.assign(SlotCount, TDesignSlot());
}

TDesignItem::TDesignItem(const TPlayerTechnology& technologies, const TDesignItem& design) {
  CopyLayout(technologies, design);
}

// Copies the player's design of that number but names it after its hull, replacing the name its
// owner gave it. A number without a design leaves the new item at its defaults.
TDesignItem::TDesignItem(const TPlayer& player, uint8_t number, const TPlayerTechnology& technologies) {
  const TDesignItem* design = PlayerParts(&player)->Designs->Design(number);
  if (design == nullptr) return;
  CopyLayout(technologies, *design);
  const TPlayerParts* self = PlayerParts(PlayerState().SelfPlayer);
  const TBaseTechnology* hull = Hull(self ? *self->Technologies : technologies);
  if (hull != nullptr) Name = hull->GetName();
}

// The hull is looked up in the own player's technology, when there is one, but the parts in the
// technology passed in. Kind has to be set before Hull is asked. With an unknown or alien hull
// only race type, kind and name are taken over.
void TDesignItem::CopyLayout(const TPlayerTechnology& technologies, const TDesignItem& design) {
  RaceType = design.RaceType;
  Kind = design.Kind;
  Name = design.Name;
  const TPlayerParts* self = PlayerParts(PlayerState().SelfPlayer);
  const TBaseTechnology* hull = Hull(self ? *self->Technologies : technologies);
  if (!Usable(hull)) return;
  SlotCount = design.SlotCount;
  Slots.assign(SlotCount, TDesignSlot());
  for (uint32_t s = 0; s < SlotCount && s < design.Slots.size(); ++s) {
    const TDesignSlot& from = design.Slots[s];
    // A part that is unknown or alien leaves its slot empty instead of closing the gap, so the
    // later slots still match the hull's.
    if (from.Filled() && Usable(technologies.Item(from.Category, from.Index))) Slots[s] = from;
  }
}

const TBaseTechnology* TDesignItem::Hull(const TPlayerTechnology& technologies) const {
  return technologies.Item(HullCategory(), HullIndex());
}

// Null for a null item and for one that is neither kind of hull, since dynamic_cast passes null
// through.
const THullSlots* TDesignItem::SlotsOf(const TBaseTechnology* hull) {
  if (const auto* ship = As<TShipHull>(hull)) return ship;
  if (const auto* station = As<TOrbitalHull>(hull)) return station;
  return nullptr;
}

void TDesignItem::Save(TByteWriter& out) const {
  out.U8(RaceType).U8(Alias).U8(Kind).U8(Related).U8(SlotCount);
  out.U32(BeBuild).U32(WasIsBuild).U32(IsUsed).U16(Mass);
  for (uint16_t c : Cost) out.U16(c);
  out.U16(FuelCapacity).I32(Cargo).U16(FuelGeneration).F32(BattleRating).U32(BeamTotal).I32(Armor);
  out.U16(Electronic).U32(ScanRange[0]).U32(ScanRange[1]);
  for (uint32_t s = 0; s < SlotCount; ++s) {
    // Exactly SlotCount entries are written, with empty ones where Slots is shorter, because Load
    // reads as many as the count byte says.
    const TDesignSlot slot = s < Slots.size() ? Slots[s] : TDesignSlot();
    out.U8(slot.Category).U8(slot.Index).U8(slot.Count);
  }
  out.Bytes(Name.c_str(), Name.Length() + 1);
  out.U8(Mark);
  Plan.Save(out);
}

// Reads the fields in the order Save writes them, into locals first. The design is changed only
// after everything has been read, so false leaves it as it was.
bool TDesignItem::Load(TByteReader& in) {
  bDesignItem r;
  in.U8(r.RaceType);
  in.U8(r.Alias);
  in.U8(r.Kind);
  in.U8(r.Related);
  in.U8(r.SlotCount);
  in.U32(r.BeBuild);
  in.U32(r.WasIsBuild);
  in.U32(r.IsUsed);
  in.U16(r.Mass);
  for (uint16_t& c : r.Cost) in.U16(c);
  in.U16(r.FuelCapacity);
  in.I32(r.Cargo);
  in.U16(r.FuelGeneration);
  in.F32(r.BattleRating);
  in.U32(r.BeamTotal);
  in.I32(r.Armor);
  in.U16(r.Electronic);
  in.U32(r.ScanRange[0]);
  in.U32(r.ScanRange[1]);
  std::vector<TDesignSlot> slots(r.SlotCount);
  for (TDesignSlot& slot : slots) {
    in.U8(slot.Category);
    in.U8(slot.Index);
    in.U8(slot.Count);
    // Only filled slots are checked; an empty one may carry a category outside the range.
    if (slot.Filled() && slot.Category >= TechnologyCategoryCount) in.Fail();
  }
  // The name runs to its NUL, which must lie within the bytes.
  const std::span<const uint8_t> rest = in.Rest();
  size_t length = 0;
  while (length < rest.size() && rest[length] != 0) ++length;
  std::span<const uint8_t> name;
  // Reaching the end means there was no NUL. The view takes length + 1 bytes so that the reader
  // also steps over the NUL and the mark is read next.
  if (length == rest.size() || !in.View(length + 1, name)) in.Fail();
  uint8_t mark = 0;
  in.U8(mark);
  TBattlePlan plan;
  if (!plan.Load(in) || !in.Ok()) return false;

  // The cast assigns the base part alone; slots, name, mark and plan follow separately.
  static_cast<bDesignItem&>(*this) = r;
  Slots = std::move(slots);
  Name = reinterpret_cast<const char*>(name.data());
  Mark = mark;
  Plan = plan;
  return true;
}

// A received design is accepted only if its slot list has the announced length and
// PlayerState().Technology knows its hull and every filled slot's part.
bool TDesignItem::CanTakeOver(const TDesignItem& received) {
  if (PlayerState().Technology == nullptr || received.Slots.size() != received.SlotCount) return false;
  if (PlayerState().Technology->Item(received.HullCategory(), received.HullIndex()) == nullptr) return false;
  for (const TDesignSlot& slot : received.Slots)
    if (slot.Filled() && PlayerState().Technology->Item(slot.Category, slot.Index) == nullptr) return false;
  return true;
}

// All checks come before the first assignment, so false leaves the design unchanged. Alias, Mark
// and the calculated figures are not taken from the received design.
bool TDesignItem::AssignReceived(const TDesignItem& received, TPlayer& owner) {
  if (!CanTakeOver(received)) return false;
  const TPlayerParts* parts = PlayerParts(&owner);
  if (parts == nullptr) return false;
  TPlayerTechnology& technologies = *parts->Technologies;

  RaceType = received.RaceType;
  Kind = received.Kind;
  SlotCount = received.SlotCount;
  Related = received.Related;
  BeBuild = received.BeBuild;
  WasIsBuild = received.WasIsBuild;
  IsUsed = received.IsUsed;
  Name = received.Name;
  // The owner's technology must hold the hull and parts, because the calculations look them up
  // there and skip what they do not find. Kind is already copied at this point, which the lookup
  // relies on.
  if (technologies.Item(HullCategory(), HullIndex()) == nullptr)
    technologies.AddItem(owner, HullCategory(), HullIndex());
  Slots = received.Slots;
  AddMissingParts(owner);
  if (SlotCount > 0) Plan = received.Plan;
  return true;
}

// Changes the owner's technology, not the design. Items already present are left alone, so
// repeated calls or a part used in several slots add nothing twice.
void TDesignItem::AddMissingParts(TPlayer& owner) const {
  const TPlayerParts* parts = PlayerParts(&owner);
  if (parts == nullptr) return;
  TPlayerTechnology& technologies = *parts->Technologies;
  for (const TDesignSlot& slot : Slots)
    if (slot.Filled() && slot.Category < TechnologyCategoryCount &&
        technologies.Item(slot.Category, slot.Index) == nullptr)
      technologies.AddItem(owner, slot.Category, slot.Index);
}

bool TDesignItem::HasSpecialEquipment(const TPlayerTechnology& technologies) const {
  // Relies on the stored rating, so the answer is only as current as the last CalcSummary or Load.
  if (BattleRating > 0) return true;
  const TBaseTechnology* hull = technologies.Item(tcShipHull, HullIndex());
  if (hull == nullptr) return false;
  uint8_t wanted = 255;
  // A hull with both flags is tested for bombs only, as the first match decides.
  if (hull->Flags & 0x800) wanted = tcShipBomb;
  else if (hull->Flags & 0x1000) wanted = tcShipMineBlow;
  else return false;
  for (const TDesignSlot& slot : Slots)
    if (slot.Filled() && slot.Category == wanted && slot.Count >= 1) return true;
  return false;
}

// An unknown hull counts as alien, whereas an unknown part does not.
bool TDesignItem::HasAlienParts(const TPlayerTechnology& technologies) const {
  const TBaseTechnology* hull = Hull(technologies);
  if (hull == nullptr || IsAlien(hull)) return true;
  for (const TDesignSlot& slot : Slots)
    if (slot.Filled() && IsAlien(technologies.Item(slot.Category, slot.Index))) return true;
  return false;
}

// Tells whether n more pieces of item i of category c fit into slot s. It changes nothing; the
// caller has to fill the slot.
bool TDesignItem::CanPutInSlot(const TPlayerTechnology& technologies, uint8_t s, uint8_t c, uint8_t i,
                               uint8_t n) const {
  if (s >= SlotCount || s >= Slots.size() || c >= TechnologyCategoryCount) return false;
  if (!IsShip() && c == tcShipEngine) return false;
  const TBaseTechnology* hull = Hull(technologies);
  const THullSlots* hullSlots = SlotsOf(hull);
  const THullSlot* hullSlot = hullSlots ? hullSlots->Slot(s) : nullptr;
  if (hullSlot == nullptr) return false;
  // The hull's restriction mask counts only for a ship whose flag 0x40 is set; otherwise an engine
  // that demands bit 0x2000 is refused below.
  const uint16_t H = IsShip() && (hull->Flags & 0x40) ? hull->RestrictionMask : 0;

  const TDesignSlot& slot = Slots[s];
  // A slot holds one sort of item, so a filled one takes only more of the same. With 2 pieces in a
  // slot of capacity 3, one more fits and two do not.
  if (slot.Filled() && (slot.Category != c || slot.Index != i)) return false;
  if (slot.Count + n > hullSlot->Capacity) return false;
  const TBaseTechnology* component = technologies.Item(c, i);
  if (!Usable(component)) return false;
  if (!IsShip() && c == tcShipMechanical && !(component->Flags & 0x400)) return false;
  if (c == tcShipEngine && (component->RestrictionMask & 0x2000) && !(H & 0x2000)) return false;
  // One group bit in common between component and slot is enough.
  return (component->GroupMask & hullSlot->GroupMask) != 0;
}

// Adds to what Cost already holds, so the caller must set the hull's cost first; a second call
// would count the parts twice.
void TDesignItem::AddSlotCosts(const TPlayerTechnology& technologies) {
  for (const TDesignSlot& slot : Slots) {
    const TBaseTechnology* item = slot.Filled() ? technologies.Item(slot.Category, slot.Index) : nullptr;
    if (item == nullptr) continue;
    // Parts on a station cost half unless their group mask has bit 0x2000. Cost 5 with 3 pieces
    // gives 7.5, cut to 7.
    const double f = IsShip() || (item->GroupMask & 0x2000) ? 1.0 : 0.5;
    for (int k = 0; k < 4; ++k) {
      int32_t add = Truncate(item->Cost[k] * f * slot.Count);
      // Halving must not make a part free: one piece of cost 1 gives 0.5, is cut to 0 and is
      // raised to 1.
      if (add < 1 && item->Cost[k] >= 1) add = 1;
      Cost[k] = static_cast<uint16_t>(Cost[k] + add);
    }
  }
}

void TDesignItem::CalcCost(const TPlayerTechnology& technologies) {
  const TBaseTechnology* hull = Hull(technologies);
  for (int k = 0; k < 4; ++k) Cost[k] = hull ? static_cast<uint16_t>(hull->Cost[k]) : 0;
  AddSlotCosts(technologies);
}

// Works out all figures anew from the owner's technology: first the hull's values, then the sums
// over the slots, then the results that need complete sums. Without player parts the old figures
// stay.
void TDesignItem::CalcSummary(const TPlayer& owner) {
  const TPlayerParts* parts = PlayerParts(&owner);
  if (parts == nullptr) return;
  const TPlayerTechnology& technologies = *parts->Technologies;
  const TBaseTechnology* hull = Hull(technologies);
  // H and R keep the hull's flags and restriction mask for the electronic rules at the end; a
  // station gets the fixed value 0x2000 as H.
  uint16_t H = 0;
  uint16_t R = 0;
  for (int k = 0; k < 4; ++k) Cost[k] = hull ? static_cast<uint16_t>(hull->Cost[k]) : 0;
  Mass = 0;
  FuelCapacity = 0;
  Cargo = 0;
  Armor = 0;
  FuelGeneration = 0;
  if (IsShip()) {
    if (const auto* ship = As<TShipHull>(hull)) {
      Mass = ship->Mass;
      FuelCapacity = static_cast<uint16_t>(ship->FuelCapacity);
      Cargo = ship->CargoCapacity;
      Armor = ship->bShipHull::Armor;
      FuelGeneration = (ship->Flags & 0x80) ? 200 : 0;
      H = ship->Flags;
      R = ship->RestrictionMask;
    }
  } else {
    if (const auto* station = As<TOrbitalHull>(hull)) {
      Cargo = station->DockCapacity;
      Armor = station->bOrbitalHull::Armor;
    }
    H = 0x2000;
  }
  BattleRating = 0.0f;
  BeamTotal = 0;
  ScanRange[0] = ScanRange[1] = 0;

  float S1 = 0, S2 = 0, T7 = 0;
  uint16_t E1 = 0, E2 = 0;
  double M = 1.0, Q1 = 0, Q2 = 0;
  AddSlotCosts(technologies);
  for (const TDesignSlot& slot : Slots) {
    const TBaseTechnology* item = slot.Filled() ? technologies.Item(slot.Category, slot.Index) : nullptr;
    if (item == nullptr) continue;
    const int n = slot.Count;
    Mass = static_cast<uint16_t>(Mass + item->Mass * n);
    switch (slot.Category) {
      case tcShipArmor:
        if (const auto* armor = As<TShipArmor>(item)) Armor += armor->Armor * n;
        break;
      case tcShipBeamWeapon:
        if (const auto* beam = As<TShipBeamWeapon>(item)) {
          BeamTotal += static_cast<uint32_t>(beam->Value4 * n);
          ((beam->Flags & 0x40) ? S2 : S1) += static_cast<float>(beam->Damage * n);
        }
        break;
      case tcShipTorpedo:
        if (const auto* torpedo = As<TShipTorpedo>(item)) T7 += static_cast<float>(torpedo->Damage * n);
        break;
      case tcShipScanner:
        if (const auto* scanner = As<TShipScanner>(item)) {
          // Ranges combine as the fourth root of the summed fourth powers, so extra scanners add
          // little: two of range 100 give 118, not 200.
          Q1 += n * std::pow(static_cast<double>(scanner->Range[0]), 4);
          Q2 += n * std::pow(static_cast<double>(scanner->Range[1]), 4);
        }
        break;
      case tcShipMechanical:
        if (const auto* device = As<TShipMechanical>(item)) {
          // The flags are tested in this order and the first match decides, so a device with 0x40
          // adds cargo only, whatever else is set.
          if (device->Flags & 0x40) {
            Cargo = Truncate(n * static_cast<double>(device->Value) + Cargo);
          } else if (device->Flags & 0x80) {
            FuelCapacity = static_cast<uint16_t>(Truncate(n * static_cast<double>(device->Value) + FuelCapacity));
          } else if (device->Flags & 0x100) {
            FuelCapacity = static_cast<uint16_t>(Truncate(n * static_cast<double>(device->Value) + FuelCapacity));
            FuelGeneration = static_cast<uint16_t>(FuelGeneration + device->Value2 * n);
          }
        }
        break;
      case tcShipElectrical:
        if (const auto* device = As<TShipElectrical>(item)) {
          if (device->Flags & 0x100) {
            // The bonuses multiply: two devices of value 10 give 1.1 x 1.1 = 1.21.
            M *= std::pow((100.0 + device->Value) * 0.01, n);
          } else if (device->Flags & 0x20) {
            // Devices of value exactly 300 are counted apart from the rest, because the hull rules
            // below can drop the two sums separately.
            uint16_t& points = device->Value == 300.0f ? E1 : E2;
            points = static_cast<uint16_t>(points + Truncate(n * static_cast<double>(device->Value)));
          }
        }
        break;
      default:
        break;
    }
  }
  // The loop has added the parts' mass and fuel for stations too, so both are cleared only now.
  if (!IsShip()) {
    Mass = 0;
    FuelCapacity = 0;
  }
  // The cap has to come before the rating and the beam total, which both use the factor. With T7 =
  // 100, S1 = 50, S2 = 0 and M = 1.21 the rating is 70 + 36.3, rounded down to 106.
  M = std::min(M, 3.0);
  BattleRating = static_cast<float>(std::floor(0.7 * T7 + 0.6 * S1 * M + 0.3 * S2 * M));
  BeamTotal = static_cast<uint32_t>(Truncate(BeamTotal * M));
  ScanRange[0] = static_cast<uint32_t>(Truncate(std::pow(Q1, 0.25)));
  ScanRange[1] = static_cast<uint32_t>(Truncate(std::pow(Q2, 0.25)));

  if (E1 + E2 > 0) {
    const TPlayerParts* self = PlayerParts(PlayerState().SelfPlayer);
    // True only when the owner has the same race definition as the own player and that race has
    // disadvantage bit 0x20.
    const bool D = self != nullptr && parts->Race == self->Race && (self->Race->Disadvantage & 0x20);
    // Despite its name it drops E2 only when D holds; E1 goes whenever the argument is true.
    auto dropBoth = [&](bool dropFirst) {
      if (dropFirst) E1 = 0;
      if (D) E2 = 0;
    };
    // The first matching hull flag decides, and a hull with none of them keeps both sums. A
    // station with E1 = 300 and E2 = 150 ends with 150, or with 0 when D holds.
    if (H & (0x1000 | 0x2000)) {
      dropBoth(true);
    } else if (H & (0x400 | 0x20)) {
      // Needs the new BattleRating, so the rating must be calculated before this.
      if (BattleRating > 0) dropBoth(true);
    } else if (H & 0x800) {
      if (R & 0x40) {
        if (D) E1 = E2 = 0;
      } else {
        dropBoth(true);
      }
    }
  }
  Electronic = static_cast<uint16_t>(E1 + E2);
}

// Worked out on each call and not stored by CalcSummary. Shields the given technology does not
// know count as nothing.
int32_t TDesignItem::ShieldTotal(const TPlayerTechnology& technologies) const {
  int32_t total = 0;
  for (const TDesignSlot& slot : Slots) {
    if (!slot.Filled() || slot.Category != tcShipShield) continue;
    if (const auto* shield = As<TShipShield>(technologies.Item(slot.Category, slot.Index)))
      total += slot.Count * shield->Strength;
  }
  return total;
}

}  // namespace Game
