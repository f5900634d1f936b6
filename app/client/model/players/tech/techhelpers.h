// Small shared functions of the technology model: the curve that turns
// cloaking points into a cloak percentage and the lookup of a hull slot's mask
// in the slot-mask table.
#pragma once
#include <cstdint>

namespace Game {

// Cloak percentage for cloaking points: linear between the points (0, 0),
// (100, 50), (300, 75), (600, 87.5), (1000, 93.75), (1300, 98), truncated toward
// zero. Points above 1300 count as 1300; negative points extend the first piece.
int PointsToPercent(float points);

// Index of the first slot-mask table entry equal to mask; 0 when none is
// (mask 0 gives 0 too). The index selects the slot's icon (cell index - 1 of
// the slot picture) and its captions in the SlotMask labels.
uint8_t SlotMaskIndex(uint16_t mask);

}  // namespace Game
