/*
 * Draws a hull's slot layout as a square picture and the hull's icon into a form. The painter goes
 * over the hull's records twice: first to measure the area taken by slots and by cargo cells, then
 * to draw each slot at an offset worked out from that area. The cargo box goes down before the
 * slots, so a slot overlapping it stays on top. A caller's slot map receives the corner of each
 * drawn slot, which lets a mouse point be turned back into a slot number. The painter only adds
 * cells to that map, so the caller has to reset it first.
 */
#include "client/ui/techview/designpicture.h"
#include "client/foundation/base/tstring.h"

#include <QLabel>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/players.h"
#include "client/model/players/tech/components.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/tech/techdescribe.h"
#include "client/model/players/tech/techhelpers.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/main/map/qtpictures.h"
#include "client/ui/techview/techimages.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/canvas.h"
#include "platform/ui/formcomponent.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/qtext.h"

namespace Game {

namespace {

using Platform::TCanvas;
using Platform::WinRect;

// The hull's slot records as the painter uses them; records placed outside
// the 10 x 10 grid are left out, as the slot map cannot hold them.
bool OnGrid(const THullSlot& slot) {
  // Column and row share one byte: 0x93 is column 3, row 9 and passes, while 0x0A is column 10 and
  // fails. The two halves later index the slot map's cells directly, so this test has to come
  // first.
  return (slot.Position & 0x0F) < SlotGridCells && (slot.Position >> 4) < SlotGridCells;
}
int ColumnOf(const THullSlot& slot) { return slot.Position & 0x0F; }
int RowOf(const THullSlot& slot) { return slot.Position >> 4; }

// The bounds start inverted, so the first Add sets all four edges, and a maxX still below zero
// means that nothing was added. The spans count both end cells (columns 2 to 5 give 4) and have a
// meaning only when the box is not empty.
struct TBox {
  int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
  bool Empty() const { return maxX < 0; }
  void Add(int x, int y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  int SpanX() const { return maxX - minX + 1; }
  int SpanY() const { return maxY - minY + 1; }
};

// The shared printf formatter, as the std::string these lines are built of.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  return FormatText(format, args...).c_str();
}

// Caption k (from 1) of the catalogue's description at (category, index).
const char* CaptionOf(uint32_t category, uint32_t index, int k) {
  // With no catalogue or no description the result is an empty text, so callers can pass it to a
  // %s without a test.
  const TBaseDescribe* describe =
      PlayerState().Technology != nullptr ? PlayerState().Technology->Describe(category, index) : nullptr;
  return describe != nullptr ? describe->Caption(k).c_str() : "";
}

const char* Label(TTechnologyLabel label) { return TechnologyLabels[label].c_str(); }

const QImage* PictureOf(const TPicture* picture) { return PictureImage(picture); }

// The catalogue item a player's item stands for (same category and index).
const TBaseTechnology* CatalogueItem(uint32_t category, uint32_t index) {
  return PlayerState().Technology != nullptr ? PlayerState().Technology->Item(category, index) : nullptr;
}

// The cargo or dock box with its capacity label.
void DrawCargoBox(TCanvas& canvas, const TBaseTechnology& hull, const TBox& cells, int ox, int oy) {
  // Example: cells in columns 2 and 3 with ox = 1 give left = 96 and right = 96 + 64 + 32 = 192,
  // three units for two cells because neighbouring cells overlap by one unit.
  int left = (cells.minX + ox) * SlotGridUnit;
  int top = (cells.minY + oy) * SlotGridUnit;
  // One unit more than the cells' span: a cell, like a slot, covers two
  // units from its position.
  int right = left + cells.SpanX() * SlotGridUnit + SlotGridUnit;
  int bottom = top + cells.SpanY() * SlotGridUnit + SlotGridUnit;

  const QImage* pattern =
      PlayerState().Technology != nullptr ? PictureOf(PlayerState().Technology->CargoPicture()) : nullptr;
  // The pattern stays in the brush only for this one rectangle; it is taken out again below so
  // that later fills on the same canvas are not patterned.
  if (pattern != nullptr) canvas.Brush.Bitmap = *pattern;
  canvas.Rectangle(left, top, right, bottom);
  canvas.Brush.Bitmap = QImage();
  // The text area is drawn in by one pixel on each side to keep the label off the outline.
  ++left;
  ++top;
  --right;
  --bottom;

  std::string first, second;
  if (hull.Category == tcShipHull) {
    const auto& ship = static_cast<const TShipHull&>(hull);
    first = Format("%s %dkT", CaptionOf(hull.Category, hull.Index, 2), int(ship.CargoCapacity));
    second = Format("%s %dkT", Label(tlSCargoCap), int(ship.CargoCapacity));
  } else {
    const auto& orbital = static_cast<const TOrbitalHull&>(hull);
    // A negative dock capacity stands for an unlimited dock and must not be printed as a number.
    if (orbital.DockCapacity < 0) {
      first = Format("%s %s", CaptionOf(hull.Category, hull.Index, 1), Label(tlUnlimit));
      second = Format("%s %s", Label(tlSDockCap), Label(tlSUnlimit));
    } else {
      first = Format("%s %dkT", CaptionOf(hull.Category, hull.Index, 1), int(orbital.DockCapacity));
      second = Format("%s %dkT", Label(tlSDockCap), int(orbital.DockCapacity));
    }
  }
  const int width = right - left + 1;
  QRect measured(left, top, width, 0);
  // Measuring only: nothing is drawn, but the rectangle takes on the size of the wrapped text. It
  // becomes wider than the box when a single word does not fit, and that is the sign to change to
  // the short label.
  canvas.DrawText(first.c_str(), measured, Platform::DT_CALCRECT | Platform::DT_WORDBREAK | Platform::DT_CENTER);
  const std::string* text = &first;
  if (measured.width() > width) {
    text = &second;
    // The first measurement has altered the rectangle, so it is set up again before the short
    // label is measured.
    measured = QRect(left, top, width, 0);
    canvas.DrawText(second.c_str(), measured, Platform::DT_CALCRECT | Platform::DT_WORDBREAK | Platform::DT_CENTER);
  }
  // Half of the unused height goes above the text. This needs the height of the label finally
  // chosen, hence the second measurement.
  top += ((bottom - top + 1) - measured.height()) / 2;
  canvas.Font.Color = Platform::clBlack;
  canvas.Brush.Style = Platform::BrushStyle::Clear;
  QRect into = WinRect(left, top, right, bottom);
  canvas.DrawText(text->c_str(), into, Platform::DT_WORDBREAK | Platform::DT_CENTER);
  canvas.Brush.Style = Platform::BrushStyle::Solid;
}

// A line of text centred at the bottom of the square, in black on a
// transparent background.
void DrawBottomLine(TCanvas& canvas, const std::string& text, int left, int right, int bottom) {
  canvas.Font.Color = Platform::clBlack;
  canvas.Brush.Style = Platform::BrushStyle::Clear;
  // The line's top is found from the text height, so the text rests on the square's lower edge
  // whatever the font size.
  const int height = canvas.TextHeight(text.c_str());
  QRect line = WinRect(left, bottom - height, right, bottom);
  canvas.DrawText(text.c_str(), line, Platform::DT_CENTER | Platform::DT_SINGLELINE);
  canvas.Brush.Style = Platform::BrushStyle::Solid;
}

void DrawFilledSlot(TCanvas& canvas, const TPlayer* shown, const TDesignSlot& entry, const THullSlot& slot,
                    const TDesignItem& design, int left, int top, int right, int bottom) {
  const TBaseTechnology* item = CatalogueItem(entry.Category, entry.Index);
  // An unknown item or a category from 18 up gets no icon, yet the bolts, mark and count below are
  // still drawn. The icon comes first because the others lie over it.
  if (item != nullptr && entry.Category < 18)
    DrawTechnologyIcon(canvas.Picture(), WinRect(left, top, right, bottom), *item, design.RaceType);
  if (const QImage* bolt =
          PlayerState().Technology != nullptr ? PictureOf(PlayerState().Technology->BoltPicture()) : nullptr) {
    canvas.Draw(left + 3, top + 3, *bolt);
    canvas.Draw(right - 7, top + 3, *bolt);
    canvas.Draw(left + 3, bottom - 7, *bolt);
    canvas.Draw(right - 7, bottom - 7, *bolt);
  }
  DrawOwnershipMark(canvas.Picture(), left + 4, top + 4, shown, entry.Category, entry.Index);
  DrawBottomLine(canvas, Format("%d/%d", int(entry.Count), int(slot.Capacity)), left, right, bottom);
}

void DrawEmptySlot(TCanvas& canvas, const THullSlot& slot, uint8_t s, bool shipHull, bool highlighted, QLabel* canHold,
                   int left, int top, int right, int bottom) {
  // Kind 0 has no tile in the sheet, so tile numbers are one less than the kind, while the label
  // tables are indexed by the kind itself.
  const uint8_t kind = SlotMaskIndex(slot.GroupMask);
  const QImage* tiles =
      PlayerState().Technology != nullptr ? PictureOf(PlayerState().Technology->SlotPicture()) : nullptr;
  if (tiles != nullptr && kind > 0) {
    const int perRow = tiles->width() / SlotSquareSize;
    const int tile = kind - 1;
    // A sheet narrower than one tile gives zero tiles per row, which would make the division below
    // fail.
    if (perRow > 0) {
      // Example: a sheet 256 pixels wide has 4 tiles per row, so kind 6 is tile 5, at column 1 and
      // row 1, with its corner at (64, 64).
      const QRect cell((tile % perRow) * SlotSquareSize, (tile / perRow) * SlotSquareSize, SlotSquareSize,
                       SlotSquareSize);
      // A tile outside the sheet is not drawn.
      if (tiles->rect().contains(cell)) {
        canvas.CopyMode = Platform::RasterOp::SrcCopy;
        canvas.CopyRect(WinRect(left, top, right, bottom), *tiles, cell);
      }
    }
  }
  ++left;
  ++top;
  --right;
  --bottom;
  const char* name = lblSlotMaskS[kind].c_str();
  // The height starts at zero and is filled in by the measuring call; it then serves to centre the
  // wrapped name vertically.
  QRect measured(left, top, right - left, 0);
  canvas.DrawText(name, measured, Platform::DT_CALCRECT | Platform::DT_WORDBREAK | Platform::DT_CENTER);
  top += ((bottom - top) - measured.height()) / 2;
  canvas.Font.Color = Platform::clYellow;
  canvas.Brush.Style = Platform::BrushStyle::Clear;
  QRect into = WinRect(left, top, right, bottom);
  canvas.DrawText(name, into, Platform::DT_WORDBREAK | Platform::DT_CENTER);

  // The first record of a ship hull has to be filled to its exact capacity; other slots take any
  // number up to theirs. The choice affects both the bottom line and the description label.
  const bool exact = s == 0 && shipHull;
  DrawBottomLine(canvas, Format("%s %d", Label(exact ? tlNeed : tlUpTo), int(slot.Capacity)), left, right, bottom);

  // The label is only written and shown here, never hidden, so the caller clears and hides it
  // before painting.
  if (highlighted && canHold != nullptr) {
    const char* kindName = slot.Capacity == 1 ? lblSlotMaskF[kind].c_str() : lblSlotMaskM[kind].c_str();
    const std::string text = Format("%s %d %s", Label(exact ? tlReqExactly : tlCanHold), int(slot.Capacity), kindName);
    canHold->setText(Platform::ToQString(text.c_str()));
    canHold->show();
  }
}

}  // namespace

// The two pointers are borrowed, so resetting drops them without freeing anything.
void TDesignSlotMap::Reset() {
  HullSlots = nullptr;
  DesignSlots = nullptr;
  for (auto& column : Cells)
    for (TCell& cell : column) cell = TCell();
}

uint8_t TDesignSlotMap::SlotAt(int px, int py) const {
  // The square's edges are inclusive: with Left = 96 it holds x from 96 to 159. Where squares
  // overlap, the lowest column wins, then the lowest row.
  for (const auto& column : Cells)
    for (const TCell& cell : column)
      if (cell.Slot < NoSlot && cell.Left <= px && px <= cell.Left + SlotSquareSize - 1 && cell.Top <= py &&
          py <= cell.Top + SlotSquareSize - 1)
        return cell.Slot;
  return NoSlot;
}

// The category decides which concrete class the item is cast to, and the slot part is reached
// through that class. A null result therefore also serves callers as the test for "not a hull".
const THullSlots* HullSlotsOf(const TBaseTechnology* hull) {
  if (hull == nullptr) return nullptr;
  if (hull->Category == tcShipHull) return static_cast<const TShipHull*>(hull);
  if (hull->Category == tcOrbitalHull) return static_cast<const TOrbitalHull*>(hull);
  return nullptr;
}

void DrawHullIcon(QWidget* form, const TPlayer* owner, const TBaseTechnology* hull, const TDesignItem* design) {
  auto* image = Platform::FindFormComponent<Platform::TImage>(form, "imgTech");
  if (image == nullptr) return;
  // A fresh picture, so that no earlier hull stays visible when this one has
  // no icon.
  image->ClearPicture();
  QImage& picture = image->Picture();
  picture.fill(Platform::ToQColor(Platform::clBtnFace));
  if (hull == nullptr || hull->Category >= 18) {
    image->update();
    return;
  }
  // The design supplies the index, but the category still comes from the hull, so both have to
  // describe the same hull.
  const uint32_t index = design != nullptr ? design->HullIndex() : hull->Index;
  const TBaseTechnology* item = CatalogueItem(hull->Category, index);
  // The design's own race type goes before the owner's style; with neither a design nor an owner,
  // style 0 is used.
  const uint32_t style = design != nullptr ? design->RaceType : (owner != nullptr ? owner->PictureStyle() : 0);
  if (item != nullptr && DrawTechnologyIcon(picture, picture.rect(), *item, style))
    DrawOwnershipMark(picture, 0, 47, owner, hull->Category, index);
  image->update();
}

void PaintSlotPicture(QImage& bitmap, const TPlayer* owner, const TBaseTechnology* hull, const TDesignItem* design,
                      TDesignSlotMap* map, uint8_t highlighted, QLabel* canHold) {
  // The bitmap is replaced before the hull is looked at, so even the early returns leave the
  // caller a blank picture of the full size.
  bitmap = QImage(SlotPictureSize, SlotPictureSize, QImage::Format_RGB32);
  bitmap.fill(Platform::ToQRgb(SlotPictureTransparent));
  const THullSlots* hullSlots = HullSlotsOf(hull);
  if (hullSlots == nullptr) return;

  TBox placed, cargo;
  int cargoCells = 0;
  for (uint32_t s = 0; s < hullSlots->SlotCount(); ++s) {
    const THullSlot* slot = hullSlots->Slot(s);
    if (slot == nullptr || !OnGrid(*slot)) continue;
    // Zero capacity marks a cargo or dock cell. These are gathered in a box of their own and do
    // not shift the centring while the hull has real slots.
    if (slot->Capacity == 0) {
      ++cargoCells;
      cargo.Add(ColumnOf(*slot), RowOf(*slot));
    } else {
      placed.Add(ColumnOf(*slot), RowOf(*slot));
    }
  }
  // A hull of cargo cells only is centred on them.
  const TBox& centred = placed.Empty() ? cargo : placed;
  if (centred.Empty()) return;
  // The grid offset that centres the slots: the free units split on both
  // sides, less the first used column and row.
  const int ox = (SlotGridCells - centred.SpanX()) / 2 - centred.minX;
  const int oy = (SlotGridCells - centred.SpanY()) / 2 - centred.minY;

  TCanvas canvas(bitmap);
  if (cargoCells > 0) DrawCargoBox(canvas, *hull, cargo, ox, oy);

  const bool shipHull = hull->Category == tcShipHull;
  const bool hasEntries = design != nullptr && !design->Slots.empty();
  // Slot numbers are stored in a byte and 255 means "no slot", so the loop stops before that
  // number. For the same reason a highlight of NoSlot matches nothing.
  for (uint32_t s = 0; s < hullSlots->SlotCount() && s < NoSlot; ++s) {
    const THullSlot* slot = hullSlots->Slot(s);
    if (slot == nullptr || slot->Capacity == 0 || !OnGrid(*slot)) continue;
    const int left = (ox + ColumnOf(*slot)) * SlotGridUnit;
    const int top = (oy + RowOf(*slot)) * SlotGridUnit;
    const int right = left + SlotSquareSize;
    const int bottom = top + SlotSquareSize;
    // The cell is indexed by the hull's own column and row, while the stored corner already
    // includes the centring offset.
    if (map != nullptr) map->Cells[ColumnOf(*slot)][RowOf(*slot)] = {static_cast<uint8_t>(s), left, top};
    const bool isHighlighted = s == highlighted;
    // A design may have fewer entries than the hull has slots; a missing entry or a zero count is
    // drawn as an empty slot.
    if (hasEntries && s < design->Slots.size() && design->Slots[s].Count > 0)
      DrawFilledSlot(canvas, owner, design->Slots[s], *slot, *design, left, top, right, bottom);
    else
      DrawEmptySlot(canvas, *slot, static_cast<uint8_t>(s), shipHull, isHighlighted, canHold, left, top, right, bottom);
    if (isHighlighted) canvas.DrawFocusRect(WinRect(left, top, right, bottom));
  }
  canvas.Picture();
}

void PaintCompactSlotPicture(Platform::TImage& image, const TPlayer* owner, const TBaseTechnology* hull,
                             const TDesignItem* design, uint8_t highlighted) {
  QImage bitmap;
  // No map is passed, since its corners would be in full-size pixels and not match the scaled
  // picture; no label is passed either.
  PaintSlotPicture(bitmap, owner, hull, design, nullptr, highlighted, nullptr);
  image.ClearPicture();
  QImage& picture = image.Picture();
  picture.fill(Platform::ToQRgb(SlotPictureTransparent));
  Platform::StretchBlt(picture, picture.rect(), bitmap, bitmap.rect());
  image.SetTransparentColor(SlotPictureTransparent);
  // The scaling has already been done above, so the control must not stretch the picture again.
  image.SetStretch(false);
  image.update();
}

}  // namespace Game
