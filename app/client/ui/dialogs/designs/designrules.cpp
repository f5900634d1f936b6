/*
 * Computes the decisions of the design windows from model objects alone, without touching a
 * control. The drop functions change the design in place: they look up the slot entries, return
 * early on a bad slot, work out new counts within the hull's capacity and turn entries left at
 * zero into empty ones. The remaining functions read their arguments and return a result.
 * Recalculating the design's summary and repainting after a change is left to the caller.
 */
#include "client/ui/dialogs/designs/designrules.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "client/model/players/designs/designitem.h"
#include "client/model/players/designs/playerdesigns.h"
#include "client/model/players/designs/playertechnology.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/components.h"

namespace Game {

namespace {

// Tests one byte. The gaps in the ranges refuse '?', '@', the backquote, '~' and everything above
// 126.
bool NameChar(unsigned char c) {
  return (c >= 32 && c <= 62) || (c >= 'A' && c <= 'Z') || (c >= 91 && c <= 95) || (c >= 'a' && c <= 'z') ||
         (c >= 123 && c <= 125);
}

// The slot entry and the hull's slot record of slot s; null when either is missing.
TDesignSlot* Entry(TDesignItem& design, uint8_t s) { return s < design.Slots.size() ? &design.Slots[s] : nullptr; }

// A slot the hull does not have counts as capacity 0, so nothing can be put there.
uint8_t Capacity(const THullSlots& hull, uint8_t s) {
  const THullSlot* slot = hull.Slot(s);
  return slot != nullptr ? slot->Capacity : 0;
}

// Category and Index must go to 255 together with the count, since CanSendDesign looks at Index
// and not at Count.
void Empty(TDesignSlot& slot) {
  slot.Category = 255;
  slot.Index = 255;
  slot.Count = 0;
}

void EmptyUnused(TDesignItem& design) {
  for (TDesignSlot& slot : design.Slots)
    if (slot.Count == 0) Empty(slot);
}

}  // namespace

// At (500, 760) a 200 x 100 pop-up on a 1024 x 768 screen first gets Left 400 and Top 660; its
// lower edge 760 passes 691.2, so Top becomes 591. The right and lower limits are applied last and
// therefore win over the zero limits when the pop-up is too large for both.
TPopupPlace PlacePopup(int32_t x, int32_t y, int32_t w, int32_t h, int32_t screenWidth, int32_t screenHeight) {
  TPopupPlace place;
  place.Left = x - w / 2;
  if (place.Left <= 0) place.Left = 0;
  place.Top = y - h;
  if (place.Top <= 0) place.Top = 0;
  if (place.Left + w > screenWidth) place.Left = screenWidth - w;
  const double low = 0.9 * screenHeight;
  if (place.Top + h > low) place.Top = static_cast<int32_t>(std::trunc(low - h));
  return place;
}

// Cuts at the first refused character and does not skip it: "Scout?2" becomes "Scout".
std::string FilterDesignName(const std::string& text) {
  size_t end = 0;
  while (end < text.size() && NameChar(static_cast<unsigned char>(text[end]))) ++end;
  return text.substr(0, end);
}

// A null name is treated like an empty one, and a name of spaces alone is blank too.
TNameCheck CheckDesignName(const TPlayerDesigns& own, const char* name) {
  const std::string text = name != nullptr ? name : "";
  if (text.find_first_not_of(' ') == std::string::npos) return TNameCheck::Blank;
  return own.NameExists(text.c_str()) ? TNameCheck::Taken : TNameCheck::Ok;
}

void DropFromTree(TDesignItem& design, const THullSlots& hull, uint8_t target, uint8_t category, uint8_t index,
                  TDropKeys keys) {
  TDesignSlot* t = Entry(design, target);
  if (t == nullptr || hull.Slot(target) == nullptr || category >= TechnologyCategoryCount) return;
  if (design.IsShip() && category == tcShipEngine) {
    // The target only had to exist; the engine goes into all engine slots, so a ship never gets
    // mixed engines from a drop.
    for (size_t s = 0; s < design.Slots.size(); ++s) {
      const THullSlot* slot = hull.Slot(static_cast<uint32_t>(s));
      if (slot != nullptr && (slot->GroupMask & EngineSlotMask))
        design.Slots[s] = {tcShipEngine, index, slot->Capacity};
    }
  } else {
    // With capacity 5 and 3 units in the slot, Ctrl gives 5, Shift 2 and a plain drop 4. Shift on
    // capacity 1 gives 0, which EmptyUnused turns into an empty slot.
    const uint8_t capacity = Capacity(hull, target);
    t->Category = category;
    t->Index = index;
    if (keys == TDropKeys::Ctrl) t->Count = capacity;
    else if (keys == TDropKeys::Shift) t->Count = capacity / 2;
    else t->Count = static_cast<uint8_t>(std::min<int>(t->Count + 1, capacity));
  }
  EmptyUnused(design);
}

// Moves units without creating any: what does not fit stays in the source. With 4 in the source, 3
// in the target and capacity 5, Ctrl and Shift both end at 5 and 2, a plain move at 4 and 3.
void MoveBetweenSlots(TDesignItem& design, const THullSlots& hull, uint8_t source, uint8_t target, TDropKeys keys) {
  TDesignSlot* s = Entry(design, source);
  TDesignSlot* t = Entry(design, target);
  if (s == nullptr || t == nullptr || source == target || hull.Slot(target) == nullptr || !s->Filled()) return;
  // Engine slots are filled together by DropFromTree; moving one slot's engines would leave them
  // uneven.
  if (s->Category == tcShipEngine) return;
  const int capacity = Capacity(hull, target);
  const int total = s->Count + t->Count;
  int countT = t->Count, countS = s->Count;
  if (keys == TDropKeys::Ctrl) {
    countT = std::min(total, capacity);
    countS = total - countT;
  } else if (keys == TDropKeys::Shift) {
    countT = std::min(t->Count + s->Count / 2, capacity);
    countS = std::max(total - countT, 0);
  } else {
    countT = std::min(t->Count + 1, capacity);
    countS = total - countT;
  }
  // The target takes over the source's component, so whether the two may be combined has to be
  // settled before the call.
  t->Category = s->Category;
  t->Index = s->Index;
  t->Count = static_cast<uint8_t>(countT);
  s->Count = static_cast<uint8_t>(countS);
  EmptyUnused(design);
}

// Ctrl takes all units, Shift leaves half rounded down (5 becomes 2), a plain drag takes one.
void RemoveToTree(TDesignItem& design, uint8_t source, TDropKeys keys) {
  TDesignSlot* s = Entry(design, source);
  if (s == nullptr || !s->Filled()) return;
  if (design.IsShip() && s->Category == tcShipEngine) {
    for (TDesignSlot& slot : design.Slots)
      if (slot.Filled() && slot.Category == tcShipEngine) Empty(slot);
    return;
  }
  if (keys == TDropKeys::Ctrl) s->Count = 0;
  else if (keys == TDropKeys::Shift) s->Count /= 2;
  else if (s->Count > 0) --s->Count;
  EmptyUnused(design);
}

bool CanSendDesign(const TDesignItem& design) {
  if (!design.IsShip()) return true;
  // Index 255 marks an empty slot, so this relies on emptied slots having been reset by Empty.
  return !design.Slots.empty() && design.Slots[0].Index < 255;
}

TSlotCost SlotCost(const TDesignItem& design, const TPlayerTechnology& technologies, uint8_t slot) {
  TSlotCost out;
  if (slot >= design.Slots.size()) return out;
  const TDesignSlot& entry = design.Slots[slot];
  if (entry.Count == 0 || !entry.Filled()) return out;
  const TBaseTechnology* item = technologies.Item(entry.Category, entry.Index);
  if (item == nullptr) return out;
  out.Shown = true;
  out.Caption = (std::to_string(entry.Count) + " " + item->GetName()).c_str();
  // On a starbase a component outside StarbaseGroupMask costs half.
  const double factor = design.IsShip() || (item->GroupMask & StarbaseGroupMask) ? 1.0 : 0.5;
  for (int k = 0; k < 4; ++k) {
    // The count is multiplied in before truncating: cost 5, half price, 3 units gives 7 and not 6.
    // Where the unit cost is at least 1 the total never falls to 0, so one unit of cost 1 at half
    // price still shows 1.
    int32_t value = static_cast<int32_t>(std::trunc(item->Cost[k] * factor * entry.Count));
    if (item->Cost[k] >= 1 && value < 1) value = 1;
    out.Cost[k] = value;
  }
  out.MassShown = design.IsShip();
  out.Mass = design.IsShip() ? item->Mass * entry.Count : 0;
  return out;
}

// Starts with all buttons off and switches on what the mode allows; an early return leaves the
// rest off.
TDesignButtons DesignButtons(int mode, const TPlayer& self, const TPlayer* shown, uint8_t category, uint8_t index) {
  TDesignButtons b;
  if (shown == nullptr || index == 255) return b;
  const bool full = !self.Designs.HasFreeSlot();
  if (mode == dmOwnDesigns) {
    const TDesignItem* d = category == DesignNode ? self.Designs.Design(index) : nullptr;
    if (d == nullptr) return b;
    b.Delete = d->BeBuild == 0 && d->IsUsed == 0;
    const bool unrelated = d->Related == NoDesign;
    // With no free slot a new design has no place, so Copy and Upgrade stay off, while Delete
    // remains possible to make room.
    if (full) {
      b.Alias = unrelated;
      return b;
    }
    const TBaseTechnology* hull = d->Hull(self.Technologies);
    if (hull == nullptr || !(hull->Flags & tfAlien)) {
      b.Copy = true;
      b.Alias = unrelated;
      b.Upgrade = unrelated;
    }
    b.BattlePlan = true;
    return b;
  }
  // Both remaining modes offer nothing but Copy, which needs a free slot.
  if (full) return b;
  if (mode == dmOwnHulls) {
    if (category != tcShipHull && category != tcOrbitalHull) return b;
    const TBaseTechnology* hull = self.Technologies.Item(category, index);
    b.Copy = hull != nullptr && !(hull->Flags & tfAlien);
  } else if (mode == dmOtherDesigns) {
    const TDesignItem* d = category == DesignNode ? shown->Designs.Design(index) : nullptr;
    // Another player's design can be copied only if its hull is found in the own player's
    // technologies.
    b.Copy = d != nullptr && d->Hull(self.Technologies) != nullptr;
  }
  return b;
}

// The target must not be related to anything yet and the source must not already point at it; both
// must have the same hull.
bool CanRelateDesigns(const TPlayer& self, uint8_t source, uint8_t target) {
  const TDesignItem* s = self.Designs.Design(source);
  const TDesignItem* t = self.Designs.Design(target);
  if (s == nullptr || t == nullptr || source == target) return false;
  if (t->Related != NoDesign || s->Related == target) return false;
  if (t->HasAlienParts(self.Technologies)) return false;
  return s->HullCategory() == t->HullCategory() && s->HullIndex() == t->HullIndex();
}

// For players 2, 5, 7 with 4 remembered and self 5, the first pass finds nothing and the second
// returns entry 1. A negative remembered number means none and skips its pass.
int RaceEntryToSelect(const std::vector<uint8_t>& numbers, int remembered, uint8_t self) {
  if (numbers.empty()) return -1;
  for (int pass = 0; pass < 2; ++pass) {
    const int wanted = pass == 0 ? remembered : self;
    if (wanted < 0) continue;
    for (size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i] == wanted) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace Game
