// A planet's starbase: not a design of its own but a reference to a design in
// a player's design list (player number and design index) with the few values
// the server sends for it (mass driver settings). The design-reference getters
// read a design's figures through such a reference, with the technologies of
// the referenced player. For a foreign starbase the owner's design list is kept
// in step with the hull the server reports.
//
// bStarBase, stored after the planet record's presence byte, 18 bytes:
//   0 u8 player, 1 u8 design index, 2 u8 rating (percent of the design's
//   points), 3 u32 value (the last RefreshSelf figure), 7 u8 mass-driver warp
//   (18 none), 8 u16 mass-driver limit (kT), 10 8 mass-driver target key
//   (FF FF FF FF 00 00 00 00 when none).
//
// Starbase reference word (u16, RefreshOther records): bits 0-6 design index
// (100-127 none), 7-12 hull index of the orbital hull, 13-15 design number.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"

namespace Game {

class TPlanet;
class TDesignItem;

constexpr uint32_t StarBaseRecordSize = 18;
constexpr uint8_t NoMassDriver = 18;

struct TDesignRef {
  uint8_t Player = 0;
  uint8_t Design = 255;
};

class TStarBase {
 public:
  // Builds the reference for the planet's owner from a reference word, syncs
  // a foreign owner's design list with it and sets the planet's starbase kind
  // flags.
  TStarBase(uint16_t word, TPlanet& planet);
  // An empty starbase to load into.
  TStarBase() = default;

  void Save(TByteWriter& out) const;
  bool Load(TByteReader& in);
  // Sets the planet's stargate and mass-driver flags from the design's slots.
  void RefreshFlags(TPlanet& planet) const;
  TDesignRef Ref() const { return {Player, Design}; }

  uint8_t Player = 0;
  uint8_t Design = 255;
  uint8_t Rating = 0;
  uint32_t Value = 0;
  uint8_t MDWarp = NoMassDriver;
  uint16_t MDLimit = 0;
  TPlanet* MDTarget = nullptr;
};

// The design a reference names, or null.
TDesignItem* ReferencedDesign(const TDesignRef& ref);
int32_t GetDesignDockCapacity(const TDesignRef& ref);
int32_t GetDesignArmor(const TDesignRef& ref);
int32_t GetDesignShield(const TDesignRef& ref);
int32_t GetDesignMineSweep(const TDesignRef& ref);
// "???" when the design does not exist.
TString GetDesignName(const TDesignRef& ref);
int8_t GetDesignMassDriverWarp(const TDesignRef& ref);
int8_t GetDesignMassDriverLimit(const TDesignRef& ref);
uint8_t GetDesignMassDriverItem(const TDesignRef& ref);
void GetDesignStargateLimits(const TDesignRef& ref, int32_t& range, int32_t& mass);

}  // namespace Game
