/*
 * Turns the server's 16-bit starbase word into a reference to a design in a player's list, and
 * answers questions about that design. Building from a word first brings a foreign owner's slot in
 * line with the reported hull, then looks the design up and derives the rating, the planet's flags
 * and the mass-driver warp from it. The getters resolve a reference afresh on every call and fall
 * back to a neutral value when the player or design is missing. Shield, driver and gate figures
 * also need the owner's technologies, while the planet's mass-driver flag and the stored warp
 * depend on what the own player knows.
 */
#include "client/model/world/planets/starbase.h"

#include <algorithm>
#include <memory>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/techhelpers.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/planets/planet.h"

namespace Game {

namespace {

// Null both before the player list exists and when the list has no such player, so callers need a
// single null check.
TPlayer* PlayerOf(uint8_t number) {
  return PlayerState().Players != nullptr ? PlayerState().Players->Player(number) : nullptr;
}

// The referenced design with the player whose design it is; both null when
// either is missing.
struct TStarbaseDesign {
  const TPlayer* owner = nullptr;
  const TDesignItem* design = nullptr;
};

// Keeps the owner beside the design because slots hold item indexes that mean something only
// together with a player's technologies. The pair is filled together or not at all, so testing
// design also covers owner.
TStarbaseDesign ResolveStarbaseDesign(const TDesignRef& ref) {
  const TPlayer* player = PlayerOf(ref.Player);
  const TDesignItem* design = player != nullptr ? player->Designs.Design(ref.Design) : nullptr;
  return design != nullptr ? TStarbaseDesign{player, design} : TStarbaseDesign{};
}

// A new starbase design on orbital hull k in slot d of the player's list; the
// player gains the hull when the client has not seen it yet.
void CreateHullDesign(TPlayer& player, uint8_t d, uint8_t hull, uint8_t number) {
  // The hull has to be among the technologies before the design is built from them on the next
  // line.
  player.Technologies.AddItem(player, tcOrbitalHull, hull);
  auto design = std::make_unique<TDesignItem>(player.Technologies, tcOrbitalHull, hull, number);
  // The summary is calculated while this function still owns the design; after the move below the
  // local pointer is null.
  design->CalcSummary(player);
  player.Designs.SetDesign(d, std::move(design));
  player.Designs.SetTime(Server().ServerParams.ModelTime);
  NotifyMainForm(nkDesigns, dnChanged, player.Number);
}

// Keeps a foreign owner's design list in step with the starbase the server
// reports at slot d: a design that does not match moves out of the way.
void SyncForeignDesign(TPlayer& player, uint8_t d, uint8_t hull, uint8_t number) {
  const TDesignItem* design = player.Designs.Design(d);
  // A match needs a starbase design with the same hull and the same design number; then the slot
  // keeps what is already known about it.
  if (design != nullptr && !design->IsShip() && design->HullIndex() == hull && design->RaceType == number) return;
  if (design != nullptr) {
    const uint8_t moved = player.Designs.MoveToFreeSlot(player, d);
    // 255 means no slot was free. The old design then stays at d and is replaced by the new one
    // below.
    if (moved != 255) {
      // Planets that referred to the old design at d are pointed at its new slot before d is
      // reused, otherwise they would show the new hull. If no replacement is reported, the moved
      // copy is dropped again.
      const bool used =
          World().ObjectDatabase != nullptr && World().ObjectDatabase->ReplaceDesign(d, moved, player.Number, otPlanet);
      if (!used) player.Designs.DropDesign(moved);
    }
  }
  CreateHullDesign(player, d, hull, number);
}

}  // namespace

TStarBase::TStarBase(uint16_t word, TPlanet& planet) {
  // Example: 0x2185 splits into design 5, hull 3 and design number 1.
  const uint8_t d = word & 0x7F;
  const uint8_t hull = (word >> 7) & 0x3F;
  const uint8_t number = static_cast<uint8_t>(word >> 13);
  Player = planet.Object.IdOwner;
  Design = d;
  // The own player's list is left alone, and indexes from 100 up name no design. The sync must
  // come before the lookup below, which then finds the design it may just have created.
  if (TPlayer* owner = PlayerOf(Player); owner != nullptr && Player != WorldPlayers().SelfNumber() && d < 100)
    SyncForeignDesign(*owner, d, hull, number);
  const TDesignItem* design = ReferencedDesign(Ref());
  Rating = design ? static_cast<uint8_t>(PointsToPercent(design->BattleRating)) : 0;
  // The old kind is cleared first so that exactly one choice is set. A missing design counts as
  // having no dock, like one with zero capacity.
  planet.Planet.Flags &= static_cast<uint8_t>(~plStarbaseKind);
  planet.Planet.Flags |= design != nullptr && design->Cargo != 0 ? plDock : plNoDock;
  RefreshFlags(planet);
  // The warp of the best mass driver the own player knows.
  bool first = true;
  for (size_t i = 0; design != nullptr && PlayerState().SelfPlayer != nullptr && i < design->Slots.size(); ++i) {
    const TDesignSlot& slot = design->Slots[i];
    if (!slot.Filled() || slot.Category != tcOrbitalMassDrive) continue;
    const auto* drive = static_cast<const TOrbitalMassDrive*>(
        PlayerState().SelfPlayer->Technologies.Item(tcOrbitalMassDrive, slot.Index));
    if (drive == nullptr) continue;
    // MDWarp starts at 18, the mark for no driver, which a plain comparison would take for a very
    // fast one. The first known drive therefore replaces it unconditionally, and later ones must
    // be faster.
    if (first || static_cast<int8_t>(drive->Warp) > static_cast<int8_t>(MDWarp)) MDWarp = drive->Warp;
    first = false;
  }
}

void TStarBase::RefreshFlags(TPlanet& planet) const {
  // Both flags are cleared before the lookup, so a planet whose design has gone loses them too.
  planet.Planet.Flags &= static_cast<uint8_t>(~(plStargate | plMassDriver));
  const TDesignItem* design = ReferencedDesign(Ref());
  if (design == nullptr) return;
  for (const TDesignSlot& slot : design->Slots) {
    if (!slot.Filled()) continue;
    if (slot.Category == tcOrbitalStargate) planet.Planet.Flags |= plStargate;
    // A gate is flagged from the slot alone, but a mass driver needs the own player to know the
    // item.
    if (slot.Category == tcOrbitalMassDrive && PlayerState().SelfPlayer != nullptr &&
        PlayerState().SelfPlayer->Technologies.Item(tcOrbitalMassDrive, slot.Index) != nullptr)
      planet.Planet.Flags |= plMassDriver;
  }
}

void TStarBase::Save(TByteWriter& out) const {
  // Load reads the fields in this same order; the sizes add up to 1+1+1+4+1+2+8 = 18 bytes, the
  // value of StarBaseRecordSize.
  out.U8(Player).U8(Design).U8(Rating).U32(Value).U8(MDWarp).U16(MDLimit);
  WriteTargetKey(out, MDTarget);
}

bool TStarBase::Load(TByteReader& in) {
  TObjectKey key;
  in.U8(Player);
  in.U8(Design);
  in.U8(Rating);
  in.U32(Value);
  in.U8(MDWarp);
  in.U16(MDLimit);
  if (!key.Read(in)) return false;
  MDTarget = nullptr;
  // The target may be resolved later through the callback, and MDTarget stays null until then. The
  // callback captures this, so the starbase must not move or be destroyed while it can still run.
  if (!key.IsNone() && World().ObjectDatabase != nullptr)
    World().ObjectDatabase->AddCRelation(key, [this](TListObject* o) { MDTarget = AsPlanet(o); });
  return true;
}

TDesignItem* ReferencedDesign(const TDesignRef& ref) {
  TPlayer* player = PlayerOf(ref.Player);
  return player ? player->Designs.Design(ref.Design) : nullptr;
}

int32_t GetDesignDockCapacity(const TDesignRef& ref) {
  const TDesignItem* d = ReferencedDesign(ref);
  return d ? d->Cargo : 0;
}

int32_t GetDesignArmor(const TDesignRef& ref) {
  const TDesignItem* d = ReferencedDesign(ref);
  return d ? d->Armor : 0;
}

int32_t GetDesignShield(const TDesignRef& ref) {
  const TStarbaseDesign r = ResolveStarbaseDesign(ref);
  return r.design != nullptr ? r.design->ShieldTotal(r.owner->Technologies) : 0;
}

int32_t GetDesignMineSweep(const TDesignRef& ref) {
  const TDesignItem* d = ReferencedDesign(ref);
  return d ? static_cast<int32_t>(d->BeamTotal) : 0;
}

TString GetDesignName(const TDesignRef& ref) {
  const TDesignItem* d = ReferencedDesign(ref);
  return d ? d->Name : TString("???");
}

namespace {

// The highest mass-driver level in the design's slots and the item of the
// first slot with it; 255 for the item when there is none.
uint8_t BestMassDriver(const TDesignRef& ref, int8_t& level) {
  uint8_t item = 255;
  const TStarbaseDesign r = ResolveStarbaseDesign(ref);
  if (r.design == nullptr) return item;
  for (const TDesignSlot& slot : r.design->Slots) {
    if (!slot.Filled() || slot.Category != tcOrbitalMassDrive) continue;
    const auto* drive =
        static_cast<const TOrbitalMassDrive*>(r.owner->Technologies.Item(tcOrbitalMassDrive, slot.Index));
    if (drive == nullptr) continue;
    const int8_t warp = static_cast<int8_t>(drive->Warp);
    // Testing item first lets the first drive count whatever its warp; the strict comparison then
    // keeps the earliest slot on a tie. Without a known drive, level is left as the caller set it.
    if (item == 255 || warp > level) {
      level = warp;
      item = slot.Index;
    }
  }
  return item;
}

}  // namespace

int8_t GetDesignMassDriverWarp(const TDesignRef& ref) {
  int8_t level = 0;
  return BestMassDriver(ref, level) == 255 ? NoMassDriver : level;
}

int8_t GetDesignMassDriverLimit(const TDesignRef& ref) {
  int8_t level = 0;
  // The limit lies three above the best warp, so warp 7 gives 10. Without a driver the result is
  // plain 18, with nothing added.
  return BestMassDriver(ref, level) == 255 ? NoMassDriver : static_cast<int8_t>(level + 3);
}

uint8_t GetDesignMassDriverItem(const TDesignRef& ref) {
  int8_t level = 0;
  return BestMassDriver(ref, level);
}

void GetDesignStargateLimits(const TDesignRef& ref, int32_t& range, int32_t& mass) {
  range = mass = 0;
  const TStarbaseDesign r = ResolveStarbaseDesign(ref);
  if (r.design == nullptr) return;
  for (const TDesignSlot& slot : r.design->Slots) {
    if (!slot.Filled() || slot.Category != tcOrbitalStargate) continue;
    const auto* gate = static_cast<const TOrbitalStargate*>(r.owner->Technologies.Item(tcOrbitalStargate, slot.Index));
    if (gate == nullptr) continue;
    // -1 stands for no limit and, once seen, is kept. Otherwise the larger value wins: ranges 300
    // and 500 give 500. Range and mass are combined separately, so they can come from different
    // gates; without a gate both stay 0.
    if (range != -1) range = gate->RangeLimit == -1 ? -1 : std::max(range, gate->RangeLimit);
    if (mass != -1) mass = gate->MassLimit == -1 ? -1 : std::max<int32_t>(mass, gate->MassLimit);
  }
}

}  // namespace Game
