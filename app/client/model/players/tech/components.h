// The 19 item classes of the technology catalogue, one per category: 18
// component classes that append their category record to the base record,
// and the planetary production entry, which adds nothing. A stored item is the
// 32-byte base record followed directly by the category record; the two hull
// classes then add their slot block. Offsets below count from the start of
// the stored item.
//
//  0 TShipHull        32 i16 fuel capacity (mg), 34 i16 cargo (kT), 36 i16
//                     armour (dp), 38 i8 hull value, 39 u8 slot owner flag,
//                     40 u8 slot count, 41 4 x count slot entries (only when
//                     the owner flag and the count are both non-zero)
//  1 TShipEngine      32 u8 economic, 33 u8 optimal, 34 u8 highest safe warp
//                     index (0..9), 35 10 x i16 fuel use at warp 1..10 (100 =
//                     standard)
//  2 TShipShield      32 i16 strength (dp)
//  3 TShipArmor       32 i16 armour (dp)
//  4 TShipScanner     32 i32 first range, 36 i32 second range (ly)
//  5 TShipBeamWeapon  32 i16 damage, 34 i16 range, 36 i8 third value, 37 i16
//                     fourth value (summed into a design's beam total)
//  6 TShipTorpedo     32 i16 damage, 34 i16 range, 36 i8 third value, 37 i8 percentage
//  7 TShipBomb        32 f32 bomb percentage, 36 i16 second, 38 i16 third value
//  8 TShipMineBlow    32 i8 minefield kind (0, 1), 33 i16 mines laid
//  9 TShipMiningRobot 32 i16 mining value (kT)
// 10 TShipMechanical  32 f32 value, 36 i16 second value (meaning by flags)
// 11 TShipElectrical  32 f32 value, 36 i16 second value (meaning by flags)
// 12 TOrbitalHull     32 i16 dock capacity (kT; 0 none, negative unlimited),
//                     34 i16 armour, 36 i8 third value, 37 u8 slot owner
//                     flag, 38 u8 slot count, 39 4 x count slot entries
// 13 TOrbitalStargate 32 i16 mass limit (kT), 34 i32 range limit (ly); -1 unlimited
// 14 TOrbitalMassDrive 32 u8 warp level
// 15 TPlanetaryScanner 32 i32 first range, 36 i32 second range (ly)
// 16 TPlanetaryDefence 32 10 x i8 coverage (%) against attack kind 0 at 10,
//                     20, .. 100 defences, 42 10 x i8 the same for kind 1
// 17 TPlanetaryTerraforming 32 3 x i8 change of environment parameter 0..2
// 18 TPlanetaryQueue  nothing (mass 666 in the base record marks an entry
//                     that costs nothing)
//
// Slot entry, 4 bytes: u8 position (column low 4 bits, row high 4 bits, on a
// 10 x 10 grid), u8 capacity (0: a cargo or dock cell, not a slot), u16 slot
// group mask (a component fits when its group mask shares a bit with it).
//
// The catalogue's hulls own their slot arrays (owner flag 1). A copy made by
// Assign, and a hull of the own player's saved set linked by ShareSlots, uses
// the catalogue hull's array with owner flag 0; the array lives as long as any
// hull uses it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/racedefinition.h"

namespace Game {

constexpr int TechnologyCategoryCount = 19;

// Categories by number.
enum : uint8_t {
  tcShipHull = 0,
  tcShipEngine,
  tcShipShield,
  tcShipArmor,
  tcShipScanner,
  tcShipBeamWeapon,
  tcShipTorpedo,
  tcShipBomb,
  tcShipMineBlow,
  tcShipMiningRobot,
  tcShipMechanical,
  tcShipElectrical,
  tcOrbitalHull,
  tcOrbitalStargate,
  tcOrbitalMassDrive,
  tcPlanetaryScanner,
  tcPlanetaryDefence,
  tcPlanetaryTerraforming,
  tcPlanetaryQueue,
};

// The mass value that marks a production entry without cost.
constexpr uint16_t FreeQueueEntryMass = 666;

struct THullSlot {
  uint8_t Position = 0;
  uint8_t Capacity = 0;
  uint16_t GroupMask = 0;
};

// The slot part of the two hull classes.
class THullSlots {
 public:
  uint8_t SlotOwner() const { return m_Owner; }
  uint8_t SlotCount() const { return m_Count; }
  // Entry i, or null when i is not below the slot count or no array is linked.
  const THullSlot* Slot(uint32_t i) const;
  // Takes over the other hull's slot count and array; the owner flag stays.
  void ShareSlots(const THullSlots& other);

 protected:
  void SaveSlots(TByteWriter& out) const;
  bool LoadSlots(TByteReader& in);
  bool CreateSlots(uint8_t n);

 private:
  uint8_t m_Owner = 0;
  uint8_t m_Count = 0;
  std::shared_ptr<std::vector<THullSlot>> m_pSlots;
};

struct bShipHull {
  int16_t FuelCapacity = 0;
  int16_t CargoCapacity = 0;
  int16_t Armor = 0;
  int8_t HullValue = 0;
};

class TShipHull : public TBaseTechnology, public bShipHull, public THullSlots {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
  // False when n is 0 or the hull already has slots; otherwise n zeroed slots
  // that the hull owns.
  bool SetSlotCount(uint8_t n) override { return CreateSlots(n); }
};

struct bShipEngine {
  uint8_t EconomicWarp = 0;
  uint8_t OptimalWarp = 0;
  uint8_t SafeWarp = 0;
  int16_t Fuel[10] = {};
};

class TShipEngine : public TBaseTechnology, public bShipEngine {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  // A race with advantage 8 uses 15 % less fuel, which can raise the optimal warp.
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipShield {
  int16_t Strength = 0;
};

class TShipShield : public TBaseTechnology, public bShipShield {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipArmor {
  int16_t Armor = 0;
};

class TShipArmor : public TBaseTechnology, public bShipArmor {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipScanner {
  int32_t Range[2] = {};
};

class TShipScanner : public TBaseTechnology, public bShipScanner {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipBeamWeapon {
  int16_t Damage = 0;
  int16_t Range = 0;
  int8_t Value3 = 0;
  int16_t Value4 = 0;
};

class TShipBeamWeapon : public TBaseTechnology, public bShipBeamWeapon {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  // A race with advantage 3 pays 25 % less.
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipTorpedo {
  int16_t Damage = 0;
  int16_t Range = 0;
  int8_t Value3 = 0;
  int8_t Percent = 0;
};

class TShipTorpedo : public TBaseTechnology, public bShipTorpedo {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  // A race with advantage 3 pays 25 % less.
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipBomb {
  float Percent = 0.0f;
  int16_t Value2 = 0;
  int16_t Value3 = 0;
};

class TShipBomb : public TBaseTechnology, public bShipBomb {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipMineBlow {
  int8_t Kind = 0;
  int16_t Mines = 0;
};

class TShipMineBlow : public TBaseTechnology, public bShipMineBlow {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bShipMiningRobot {
  int16_t Mining = 0;
};

class TShipMiningRobot : public TBaseTechnology, public bShipMiningRobot {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

// The record of mechanical and electrical devices.
struct bShipDevice {
  float Value = 0.0f;
  int16_t Value2 = 0;
};

struct bShipMechanical : bShipDevice {};
struct bShipElectrical : bShipDevice {};

class TShipMechanical : public TBaseTechnology, public bShipMechanical {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

class TShipElectrical : public TBaseTechnology, public bShipElectrical {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bOrbitalHull {
  int16_t DockCapacity = 0;
  int16_t Armor = 0;
  int8_t HullValue = 0;
};

class TOrbitalHull : public TBaseTechnology, public bOrbitalHull, public THullSlots {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
  bool SetSlotCount(uint8_t n) override { return CreateSlots(n); }
};

struct bOrbitalStargate {
  int16_t MassLimit = 0;
  int32_t RangeLimit = 0;
};

class TOrbitalStargate : public TBaseTechnology, public bOrbitalStargate {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  // A race with advantage 1 pays 25 % less.
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bOrbitalMassDrive {
  uint8_t Warp = 0;
};

class TOrbitalMassDrive : public TBaseTechnology, public bOrbitalMassDrive {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bPlanetaryScanner {
  int32_t Range[2] = {};
};

class TPlanetaryScanner : public TBaseTechnology, public bPlanetaryScanner {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bPlanetaryDefence {
  int8_t Coverage[2][10] = {};
};

class TPlanetaryDefence : public TBaseTechnology, public bPlanetaryDefence {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

struct bPlanetaryTerraforming {
  int8_t Change[3] = {};
};

class TPlanetaryTerraforming : public TBaseTechnology, public bPlanetaryTerraforming {
 public:
  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in) override;
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

// A production entry of the planets (mines, factories, ...): the base record only.
class TPlanetaryQueue : public TBaseTechnology {
 public:
  // Mines (flag 0x20) and factories (flag 0x40) cost the race's own resource
  // price; an entry marked with mass 666 costs nothing.
  void Assign(const TBaseTechnology& source, const TRaceDefinition& race) override;
};

}  // namespace Game
