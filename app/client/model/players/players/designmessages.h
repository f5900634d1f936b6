// The design messages (type 7) that keep the design lists in step with the
// server, and the design commands (class 3) through which the design windows
// change the own designs.
//
// Message type 7, after the type byte: u8 sub-kind, then
//   1 Self     u8 n, n own-design records
//   2 Alien    u8 n, n alien-design records
//   3 Drop     u8 design, u8 player
//   4 RefreshBuild  u8 design, u32 vBeBuild, u32 vWasIsBuild, u32 vIsUsed
//   5 Relation u8 design, u8 related design
//   6 Aliace   u8 design, u8 alias letter
//   7 ChangeBattlePlan  u8 design, the 18-byte battle plan body
// Own-design record: u8 design, u8 player, name (NUL-terminated), u8 race
// type, u8 ship bit and hull index, u8 alias, u8 predecessor (255 none), u8
// related design, u32 vBeBuild, u32 vWasIsBuild, u32 vIsUsed, u8 slot count,
// slot count x (u8 category, u8 index, u8 count), the 18-byte plan body.
// Alien-design record: u8 design, u8 player, name, u8 race type, u8 ship bit
// and hull index, u8 slot count, the slot entries.
//
// Commands:
//   new design      [3][1][hull category 0 or 12][hull index] body
//   replace design  [3][2][design] body
//   drop design     [3][3][design]
//   relate design   [3][4][design][related design]
//   set alias       [3][5][design][letter]
// Body: the name and its NUL, u8 alias, u8 m, then for each of the m slots
// whose count is above 0, in slot order: u8 slot index, u8 category, u8
// item index, u8 count.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"

namespace Game {

class TPlayerDesigns;
class TDesignItem;

constexpr uint8_t nSvr2ClnDesign = 7;
// The sub-kinds of a design message.
enum : uint8_t { dmSelf = 1, dmAlien = 2, dmDrop = 3, dmRefreshBuild = 4, dmRelation = 5, dmAlias = 6, dmPlan = 7 };

// Applies one design message to the own player's list (and to the other
// players' lists it names). A message that does not read or names a design
// number out of range changes nothing and answers false.
bool UnpackDesigns(TPlayerDesigns& own, TByteReader& in);

// Each answers false, sending nothing, while commands may not be sent.
// number: the design to replace, 255 for a new design.
bool SendDesign(const TDesignItem& design, uint8_t number);
bool SendDropDesign(uint8_t number);
bool SendDesignRelation(uint8_t number, uint8_t related);
bool SendDesignAlias(uint8_t number, uint8_t letter);

}  // namespace Game
