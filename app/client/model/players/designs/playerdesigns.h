// The design list of one player: up to 100 slots, slot n holding design
// number n (the server uses the same numbers), and the time of the last
// change the server reported.
//
// Stored form (part of the player record), little-endian:
//   u32 time, u8 slot count (at most 100), then per slot u8 present (1) or
//   empty (0), a present slot followed by its stored design.
// Repair form (REPAIR.DAT): u8 slot count, then per slot u8 slot index (255
// empty) and u8 mark (0 empty). Only the marks survive a repair.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/model/players/designs/designitem.h"

namespace Game {

constexpr uint8_t MaxDesigns = 100;

// The codes of the designs' commands (class ccDesigns):
//   [3][1][hull category][hull index][design]  a new design
//   [3][2][number][design]                     a design changed
//   [3][3][number]                             a design dropped
//   [3][4][number][related]                    a design's relation
//   [3][5][number][letter]                     a design's alias
//   [3][6][number][plan body]                  a design's default battle plan
// where [design] is the name with its NUL, the alias, the slot count and the slots.
enum : uint8_t {
  ccDesignNew = 1,
  ccDesignChange = 2,
  ccDesignDrop = 3,
  ccDesignRelation = 4,
  ccDesignAlias = 5,
  ccDesignBattlePlan = 6,
};
// The longest name UniqueName makes when it numbers a name.
constexpr uint32_t DesignNameMaxLength = 31;

class TPlayerDesigns {
 public:
  uint8_t SlotCount() const { return static_cast<uint8_t>(m_Slots.size()); }
  uint32_t Time() const { return m_Time; }
  void SetTime(uint32_t time) { m_Time = time; }
  // Design n, or null for an empty slot or one beyond the list.
  TDesignItem* Design(uint32_t n) const { return n < m_Slots.size() ? m_Slots[n].get() : nullptr; }

  void Save(TByteWriter& out) const;
  // False, with the list unchanged, when the bytes run short, the list has
  // more than 100 slots or a design is refused.
  bool Load(TByteReader& in);
  void SaveRepair(TByteWriter& out) const;
  // Without apply the marks are read and checked only.
  bool LoadRepair(TByteReader& in, bool apply = true);

  bool HasFreeSlot() const;
  uint32_t Count() const;
  // Puts the design into slot n, growing the list; n of 100 or more drops the
  // design and changes nothing.
  void SetDesign(uint8_t n, std::unique_ptr<TDesignItem> design);
  // The first empty slot, else a new slot at the end; 255 when 100 are full.
  uint8_t NewSlot();
  // Deletes design n; the designs related to it take its own related design.
  void DropDesign(uint8_t n);
  // Moves design n of owner's list (this one) to NewSlot's slot and answers
  // it; 255 when there is no design n or no free slot. The notice names owner.
  uint8_t MoveToFreeSlot(const TPlayer& owner, uint8_t n);
  TDesignItem* FindByAlias(uint8_t letter) const;
  // Names compare with every blank removed and without regard to case.
  bool NameExists(const char* text) const;
  // The text when no design has that name, otherwise "base(k)" with the
  // first free k: a name already ending in a bracketed positive number counts
  // on from it. A numbered name never passes DesignNameMaxLength (the base is
  // cut to fit).
  TString UniqueName(const char* text) const;
  // CalcCost of every design with the owner's technologies.
  void UpdateCosts(const TPlayerTechnology& technologies);
  // True when every ship design has its mark set.
  bool AllShipDesignsChecked() const;

 private:
  uint32_t m_Time = 0;
  std::vector<std::unique_ptr<TDesignItem>> m_Slots;
};

}  // namespace Game
