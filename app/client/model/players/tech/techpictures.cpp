/*
 * Holds the picture loader in force, passes picture requests to it, and works out from sizes alone
 * where an item's icon lies.
 */
#include "client/model/players/tech/techpictures.h"

namespace Game {

namespace {

// Not owned: nothing here deletes it, so it must outlive its use or be replaced first.
TPictureLoader* g_pLoader = nullptr;

}  // namespace

void SetPictureLoader(TPictureLoader* loader) { g_pLoader = loader; }
TPictureLoader* PictureLoader() { return g_pLoader; }

std::unique_ptr<TPicture> LoadPictureFile(const char* path) {
  std::unique_ptr<TPicture> picture = g_pLoader ? g_pLoader->LoadFile(path) : nullptr;
  if (!picture) LogMessage("Could not load resource: %s", path);
  return picture;
}

std::unique_ptr<TPicture> LoadPictureResource(const char* name) {
  std::unique_ptr<TPicture> picture = g_pLoader ? g_pLoader->LoadResource(name) : nullptr;
  if (!picture) LogMessage("Could not load resource: %s", name);
  return picture;
}

bool TechnologyIconCell(uint32_t iconCount, uint32_t number, uint32_t style, int32_t width, int32_t height,
                        TRect& cell) {
  if (number == 0 || iconCount == 0 || width < IconCellSize || height < IconCellSize) return false;
  // The width check above keeps perRow from being zero. With 35 icons in a 640 x 512 picture,
  // number 20 and style 3 give 10 per row, 4 rows per band and 2 bands: column 9, row 1 + 4 = 5,
  // so left 576, top 320.
  const uint32_t perRow = static_cast<uint32_t>(width) / IconCellSize;
  const uint32_t rowsPerBand = (iconCount + perRow - 1) / perRow;
  const uint32_t bands = static_cast<uint32_t>(height) / (rowsPerBand * IconCellSize);
  if (bands == 0) return false;
  const uint32_t column = (number - 1) % perRow;
  const uint32_t row = (number - 1) / perRow + (style % bands) * rowsPerBand;
  cell.left = static_cast<int32_t>(column) * IconCellSize;
  cell.top = static_cast<int32_t>(row) * IconCellSize;
  cell.right = cell.left + IconCellSize;
  cell.bottom = cell.top + IconCellSize;
  return true;
}

}  // namespace Game
