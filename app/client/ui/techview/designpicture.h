// The pictures of a design: the hull icon with its ownership mark, and the
// 320 x 320 slot picture in which every hull slot is a 64 x 64 square on a
// grid of 32-pixel units, holding the placed component (icon, four bolts,
// ownership mark, count) or, when empty, the slot kind's tile, short label and
// capacity; a ship hull's cargo cells or an orbital hull's dock cells form one
// patterned box labelled with the capacity. The design windows keep a slot map
// that the painter fills, to find the slot under the mouse; the main window's
// starbase summary shows the same picture stretched (the compact form).
//
// Hull slot record (4 bytes, the hull's slot table): u8 position (column in
// bits 0-3, row in bits 4-7, in grid units), u8 capacity (0: a cargo or dock
// cell, not a slot), u16 group mask (selects the slot kind). A design's slot
// entry s belongs to the hull's record s.
#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/gdi/colors.h"

class QLabel;
class QWidget;

namespace Platform {
class TImage;
}

namespace Game {

class TBaseTechnology;
class TDesignItem;
class TPlayer;
class THullSlots;
struct TDesignSlot;

// The slot picture's fixed size, grid unit and transparent colour.
constexpr int SlotPictureSize = 320;
constexpr int SlotGridUnit = 32;
constexpr int SlotGridCells = 10;
constexpr int SlotSquareSize = 64;
constexpr Platform::TColor SlotPictureTransparent = 0x123456;
constexpr uint8_t NoSlot = 255;

// Where each slot of the last painted hull lies in the slot picture, by grid
// column and row.
class TDesignSlotMap {
 public:
  struct TCell {
    uint8_t Slot = NoSlot;
    int32_t Left = -1;
    int32_t Top = -1;
  };

  TDesignSlotMap() { Reset(); }
  // Both references cleared, every cell without a slot.
  void Reset();
  // The slot whose 64 x 64 square holds the point of the picture; NoSlot
  // when none does.
  uint8_t SlotAt(int px, int py) const;

  const THullSlots* HullSlots = nullptr;
  const std::vector<TDesignSlot>* DesignSlots = nullptr;
  TCell Cells[SlotGridCells][SlotGridCells];  // [column][row]
};

// The slot part of a hull item (categories 0 and 12); null for any other item.
const THullSlots* HullSlotsOf(const TBaseTechnology* hull);

// Draws the hull's icon (the design's hull for a design) into the form's
// imgTech, with the ownership mark in its lower left corner. owner is the
// player whose design or hull is shown: a bare hull takes its picture style,
// and the mark is the one seen while it is shown. Without a hull or a category
// picture the image is left as an empty face.
void DrawHullIcon(QWidget* form, const TPlayer* owner, const TBaseTechnology* hull, const TDesignItem* design);

// Draws the whole slot picture of the hull (and the design's components when
// a design is given) into the bitmap, which becomes 320 x 320 and is filled
// with the transparent colour first. Records the slots in the map when one is
// given; the highlighted slot (NoSlot: none) gets a focus frame and, when it is
// empty and a vCanHold label is given, its description in the label. The
// components' ownership marks are those seen while owner's design is shown.
// Without a hull the picture stays empty.
void PaintSlotPicture(QImage& bitmap, const TPlayer* owner, const TBaseTechnology* hull, const TDesignItem* design,
                      TDesignSlotMap* map, uint8_t highlighted, QLabel* canHold);

// The compact form: the slot picture stretched into the whole image, its
// transparent colour kept transparent.
void PaintCompactSlotPicture(Platform::TImage& image, const TPlayer* owner, const TBaseTechnology* hull,
                             const TDesignItem* design, uint8_t highlighted);

}  // namespace Game
