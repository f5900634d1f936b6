// What the design windows decide, without a screen: where a pop-up stands,
// which characters a design name may hold, how a drop on the design editor's
// slot picture or its component tree changes the design, when the design can
// be sent, what the selected slot costs, which buttons of the design window
// may be pressed and which design may be related to which, and which player
// the technology browser shows.
//
// Every slot number, category and index that reaches these functions is
// checked against the design's slot entries, the hull's slot table and the
// technology set; one out of range changes nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/foundation/base/tstring.h"

namespace Game {

class TDesignItem;
class THullSlots;
class TPlayer;
class TPlayerDesigns;
class TPlayerTechnology;

// Where a pop-up of size (w, h) opened at screen point (x, y) stands: centred
// above the point, kept off the left and top edges, inside the right edge and
// off the lowest tenth of the screen.
struct TPopupPlace {
  int32_t Left = 0;
  int32_t Top = 0;
};
TPopupPlace PlacePopup(int32_t x, int32_t y, int32_t w, int32_t h, int32_t screenWidth, int32_t screenHeight);

// A design name: the text up to its first character outside space..'>',
// 'A'..'Z', '['..'_', 'a'..'z' and '{'..'}'.
std::string FilterDesignName(const std::string& text);
constexpr int DesignNameLength = 25;

// Why a name cannot be sent.
enum class TNameCheck { Ok, Blank, Taken };
TNameCheck CheckDesignName(const TPlayerDesigns& own, const char* name);

// The modifier keys held at a drop; Ctrl wins over Shift.
enum class TDropKeys { Plain, Ctrl, Shift };

// The slot bit of ship engines in a hull slot's group mask.
constexpr uint16_t EngineSlotMask = 0x0004;
// Components of this group cost the full price on a starbase.
constexpr uint16_t StarbaseGroupMask = 0x2000;

// A component (category, index) dropped from the tree onto slot target. An
// engine on a ship fills every engine slot to its capacity.
void DropFromTree(TDesignItem& design, const THullSlots& hull, uint8_t target, uint8_t category, uint8_t index,
                  TDropKeys keys);
// Components moved from slot source onto slot target; engines are not moved.
void MoveBetweenSlots(TDesignItem& design, const THullSlots& hull, uint8_t source, uint8_t target, TDropKeys keys);
// Components of slot source dragged back onto the tree; on a ship every
// engine goes at once.
void RemoveToTree(TDesignItem& design, uint8_t source, TDropKeys keys);

// A ship can be sent only with a component in slot 0 (its engine slot); a
// starbase always.
bool CanSendDesign(const TDesignItem& design);

// What the slot cost group shows for one slot of the design.
struct TSlotCost {
  bool Shown = false;  // false: no slot, or an empty one
  TString Caption;     // "count name"
  int32_t Cost[4] = {};
  bool MassShown = false;
  int32_t Mass = 0;
};
TSlotCost SlotCost(const TDesignItem& design, const TPlayerTechnology& technologies, uint8_t slot);

// The design window's views of the tree.
enum : int { dmOwnDesigns = 0, dmOwnHulls = 1, dmOtherDesigns = 2 };
constexpr uint8_t DesignNode = 255;

struct TDesignButtons {
  bool Copy = false, Upgrade = false, Delete = false, Alias = false, BattlePlan = false;
  bool operator==(const TDesignButtons&) const = default;
};
// The buttons for the node (category 255 a design of shown, else a hull of
// the own player's set; index 255 none) in the mode.
TDesignButtons DesignButtons(int mode, const TPlayer& self, const TPlayer* shown, uint8_t category, uint8_t index);

// Whether the own design source may be related to the own design target.
bool CanRelateDesigns(const TPlayer& self, uint8_t source, uint8_t target);

// The entry of the browser's player list to select: the remembered player's,
// else the own player's, else the first (-1 for an empty list).
int RaceEntryToSelect(const std::vector<uint8_t>& numbers, int remembered, uint8_t self);

}  // namespace Game
