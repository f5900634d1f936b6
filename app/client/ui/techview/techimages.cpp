/*
 * Draws an item's icon from its category's picture and the small mark for how the own player
 * stands to that item. The mark is decided apart from the drawing, by comparing the own player's
 * technology list with the player shown. Catalogue, own player and pictures come from the shared
 * PlayerState, and whatever is absent there leads to a null, a false or the missing mark.
 */
#include "client/ui/techview/techimages.h"

#include "client/model/players/players/players.h"
#include "client/model/players/tech/basetechnology.h"
#include "client/model/players/tech/racedefinition.h"
#include "client/model/players/tech/technology.h"
#include "client/ui/main/map/qtpictures.h"
#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/blit.h"

namespace Game {

namespace {

constexpr int kMarkSize = 17;
const QRect kMaskCell(91, 15, kMarkSize, kMarkSize);
const QRect kMissingCell(108, 15, kMarkSize, kMarkSize);
const QRect kAlienCell(125, 15, kMarkSize, kMarkSize);

}  // namespace

const QImage& MarkBitmap() {
  // The load runs once, on the first call. If it fails, the null image is kept and not tried
  // again, which is why DrawOwnershipMark tests for it.
  static const QImage sheet = [] {
    QImage image;
    Platform::LoadBitmapResourceReported("Scanner", image);
    return image;
  }();
  return sheet;
}

TOwnershipMark OwnershipMarkFor(const TPlayer* shown, uint32_t category, uint32_t index) {
  const TBaseTechnology* own =
      PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Technologies.Item(category, index) : nullptr;
  const bool selfShown = shown == PlayerState().SelfPlayer;
  // Without an own player nothing can be looked up, so the item counts as missing. The alien test
  // below is therefore reached only when the own player is the one shown.
  if (own == nullptr || (own->HasFlags(tfAlien) && !selfShown)) return TOwnershipMark::Missing;
  if (own->HasFlags(tfAlien)) return TOwnershipMark::Alien;
  return TOwnershipMark::None;
}

void DrawOwnershipMark(QImage& target, int left, int top, const TPlayer* shown, uint32_t category, uint32_t index) {
  const TOwnershipMark mark = OwnershipMarkFor(shown, category, index);
  if (mark == TOwnershipMark::None) return;
  const QImage& sheet = MarkBitmap();
  if (sheet.isNull()) return;
  Platform::DrawSprite(target, left, top, sheet, kMaskCell,
                       mark == TOwnershipMark::Missing ? kMissingCell : kAlienCell);
}

const QImage* CategoryImage(uint32_t category) {
  return PlayerState().Technology != nullptr ? PictureImage(PlayerState().Technology->CategoryPicture(category))
                                             : nullptr;
}

bool DrawTechnologyIcon(QImage& target, const QRect& into, const TBaseTechnology& catalogueItem, uint32_t style) {
  const QImage* sheet = CategoryImage(catalogueItem.Category);
  TRect cell{};
  if (sheet == nullptr || PlayerState().Technology == nullptr ||
      !PlayerState().Technology->IconCell(catalogueItem, style, cell))
    return false;
  // The cell's right and bottom are exclusive while QRect's second corner is inclusive: a cell
  // from 0 to 64 needs the corner 63.
  Platform::StretchBlt(target, into, *sheet,
                       QRect(QPoint(cell.left, cell.top), QPoint(cell.right - 1, cell.bottom - 1)));
  return true;
}

}  // namespace Game
