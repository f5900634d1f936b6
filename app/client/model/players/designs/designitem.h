// A ship or starbase design: a hull (ship hulls are category 0, starbase hulls
// category 12) with technology items fitted into its slots, its name, its
// default battle plan and a local mark. Its cost and summary values follow
// from the owner's technologies.
//
// bDesignItem, 57 bytes, by record offset:
//   0  u8      race type of the owner (the picture style: bits 4-7 of RaceInfo)
//   1  u8      bit 0: ship design (1) or starbase (0); bits 1-7: hull index
//   2  u8      slot count
//   3  u8      related design (another design of the same player; 255 none)
//   4  u32     vBeBuild counter      8  u32 vWasIsBuild counter   12 u32 vIsUsed counter
//   16 u16     mass (kT; 0 for starbases)
//   18 4 x u16 cost
//   26 i32     cargo capacity (ship) or dock capacity (starbase; negative unlimited)
//   30 u16     fuel capacity (mg)   32 u16 fuel generation (mg)
//   34 f32     battle rating        38 u32 beam value total
//   42 i32     armour (dp)          46 u16 electronic (cloak) points
//   48 2 x u32 combined scan ranges (ly)
//   56 u8      alias letter 'A'..'Z', 255 none
//
// Stored design, little-endian, in this order: race type, alias, kind (ship
// bit and hull index), related, slot count, the three counters, mass, cost,
// fuel capacity, cargo, fuel generation, battle rating, beam total, armour,
// electronic points, scan ranges (57 bytes); slot count x 3-byte slot entries
// (u8 category, u8 item index with 255 an empty slot, u8 count); the name
// with its NUL; u8 mark; the 19-byte battle plan.
#pragma once
#include <cstdint>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"
#include "client/model/players/designs/battleplan.h"

namespace Game {

class TPlayer;
class TPlayerTechnology;
class TBaseTechnology;
class THullSlots;

constexpr uint32_t DesignRecordSize = 57;
constexpr uint8_t NoDesign = 255;
constexpr uint8_t NoAlias = 255;

struct TDesignSlot {
  uint8_t Category = 0;
  uint8_t Index = 255;
  uint8_t Count = 0;
  bool Filled() const { return Index != 255; }
};

struct bDesignItem {
  uint8_t RaceType = 0;
  uint8_t Kind = 0;
  uint8_t SlotCount = 0;
  uint8_t Related = NoDesign;
  uint32_t BeBuild = 0;
  uint32_t WasIsBuild = 0;
  uint32_t IsUsed = 0;
  uint16_t Mass = 0;
  uint16_t Cost[4] = {};
  int32_t Cargo = 0;
  uint16_t FuelCapacity = 0;
  uint16_t FuelGeneration = 0;
  float BattleRating = 0.0f;
  uint32_t BeamTotal = 0;
  int32_t Armor = 0;
  uint16_t Electronic = 0;
  uint32_t ScanRange[2] = {};
  uint8_t Alias = NoAlias;
};

class TDesignItem : public bDesignItem {
 public:
  TDesignItem() = default;
  // A copy with its own slot entries; the mark starts at 0.
  TDesignItem(const TDesignItem& other);
  TDesignItem& operator=(const TDesignItem&) = delete;
  // A new empty design on hull (category 0 or 12, index) of the set; empty
  // when the set lacks the hull or has it only as alien.
  TDesignItem(const TPlayerTechnology& technologies, uint8_t category, uint8_t hullIndex, uint8_t raceType);
  // D's layout keeping only the components the set offers (not alien); no
  // slots when the own player lacks the hull.
  TDesignItem(const TPlayerTechnology& technologies, const TDesignItem& design);
  // The same from design n of the player, named after its hull; empty when
  // the player has no design n.
  TDesignItem(const TPlayer& player, uint8_t number, const TPlayerTechnology& technologies);

  void Save(TByteWriter& out) const;
  // False when the bytes run short, the name has no end, or a filled slot
  // names a category that does not exist; the design is then unchanged.
  bool Load(TByteReader& in);

  // Takes over a design the server sent for owner; owner's set gains the hull
  // and components it lacks. A design whose hull or a filled slot is not in
  // the catalogue is refused whole (false, nothing changed).
  bool AssignReceived(const TDesignItem& received, TPlayer& owner);
  // Whether AssignReceived takes the received design: its hull and every
  // filled slot are in the catalogue.
  static bool CanTakeOver(const TDesignItem& received);
  // Owner's set gains the components of the filled slots it lacks.
  void AddMissingParts(TPlayer& owner) const;
  bool HasSpecialEquipment(const TPlayerTechnology& technologies) const;
  bool HasAlienParts(const TPlayerTechnology& technologies) const;
  // The fitting rule of the design editor: n more items (category c, index i)
  // into slot s.
  bool CanPutInSlot(const TPlayerTechnology& technologies, uint8_t s, uint8_t c, uint8_t i, uint8_t n) const;
  void CalcCost(const TPlayerTechnology& technologies);
  // The summary values with owner's technologies; a cloak of the own
  // player's designs also follows the own race's disadvantages.
  void CalcSummary(const TPlayer& owner);
  int32_t ShieldTotal(const TPlayerTechnology& technologies) const;

  bool IsShip() const { return Kind & 1; }
  uint8_t HullCategory() const { return IsShip() ? 0 : 12; }
  uint8_t HullIndex() const { return Kind >> 1; }
  // The hull item in the set, or null.
  const TBaseTechnology* Hull(const TPlayerTechnology& technologies) const;

  TString Name;
  std::vector<TDesignSlot> Slots;  // SlotCount entries
  TBattlePlan Plan;
  uint8_t Mark = 0;

 private:
  // The slot part of a hull item, or null for any other item.
  static const THullSlots* SlotsOf(const TBaseTechnology* hull);
  void CopyLayout(const TPlayerTechnology& technologies, const TDesignItem& design);
  void AddSlotCosts(const TPlayerTechnology& technologies);
};

}  // namespace Game
