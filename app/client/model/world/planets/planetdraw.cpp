// The planet's symbol on the star map, by the view filter of DrawFlags:
//   icon views (Normal 1, Mineral 2, Concentration 4): a small icon by owner
//     class (a large one for the planet of the selection), the who-is-here
//     badge of a shared point, the starbase signs (dock, no dock, mass driver,
//     stargate) and, in the Mineral and Concentration views, three bars;
//   value view (8): a disc sized by the habitability, coloured by whether the
//     own race can live there now, after terraforming or not at all, with the
//     owner's flag on a pole;
//   population view (none of 1, 2, 4, 8): a disc sized by the population in
//     the owner's relation colour.
// Every cell comes from the map's sprite sheet; a table index that falls
// outside its table draws nothing for that element.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/foundation/config/interfsettings.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/space/mapcanvas.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

namespace {

using Platform::TColor;

// Discs by row: the mask's left (-1: copied without a mask), the left of each
// relation colour 1 .. 4, the top and the size.
struct TDiscRow {
  int Mask;
  int Left[4];
  int Top;
  int Size;
};
constexpr TDiscRow kDiscs[10] = {
    {-1, {6, 9, 12, 15}, 0, 3},    {-1, {0, 5, 10, 15}, 3, 5},    {0, {7, 14, 21, 28}, 8, 7},
    {0, {9, 18, 27, 36}, 15, 9},   {0, {11, 22, 33, 44}, 24, 11}, {0, {13, 26, 39, 52}, 35, 13},
    {0, {15, 30, 45, 60}, 48, 15}, {0, {17, 34, 51, 68}, 63, 17}, {0, {19, 38, 57, 76}, 80, 19},
    {0, {21, 42, 63, 84}, 99, 21},
};

// Who-is-here badges for the flags 1 .. 15 (index 0 unused): large 19 x 19, small 11 x 11.
constexpr int kLargeBadge[16][2] = {{0, 0},    {114, 33}, {133, 33}, {95, 52},  {171, 33}, {133, 52},
                                    {171, 52}, {114, 71}, {152, 33}, {114, 52}, {152, 52}, {95, 71},
                                    {190, 52}, {133, 71}, {133, 90}, {190, 33}};
constexpr int kSmallBadge[16][2] = {{0, 0},    {154, 0},  {165, 0},  {143, 11}, {187, 0},  {165, 11},
                                    {187, 11}, {154, 22}, {176, 0},  {154, 11}, {176, 11}, {143, 22},
                                    {198, 11}, {165, 22}, {176, 22}, {198, 0}};

// By owner class (OwnerClass: ocSelf, ocHostile, ocAllied, ocOther).
constexpr int kRelationColour[4] = {1, 3, 2, 4};
constexpr int kLargeIcon[4] = {11, 33, 22, 44};
constexpr int kSmallIcon[4] = {0, 10, 5, 15};
constexpr int kValueFlag[4] = {96, 112, 104, 120};
constexpr TColor kPoleColour[4] = {0xFF0000, 0x0000FF, 0x00FFFF, 0x800080};

constexpr TColor kMineralColour[3] = {0xFF0000, 0x008000, 0x00FFFF};
constexpr TColor kAxisColour = 0xC0C0C0;

void Dot(const Platform::TMapCanvas& map, const QPoint& p, int left) {
  map.CopyScannerCell(p.x() - 1, p.y() - 1, left, 0, 3, 3);
}
void TinyDot(const Platform::TMapCanvas& map, const QPoint& p) { Dot(map, p, 0); }
void UnownedDot(const Platform::TMapCanvas& map, const QPoint& p) { Dot(map, p, 3); }

// A disc of a row in relation colour 1 .. 4, centred on p.
void Disc(const Platform::TMapCanvas& map, const QPoint& p, int row, int colour) {
  if (row < 0 || row > 9 || colour < 1 || colour > 4) return;
  const TDiscRow& d = kDiscs[row];
  const int x = p.x() - d.Size / 2;
  const int y = p.y() - d.Size / 2;
  const int left = d.Left[colour - 1];
  if (d.Mask < 0) map.CopyScannerCell(x, y, left, d.Top, d.Size, d.Size);
  else map.CopyScannerSprite(x, y, d.Mask, d.Top, left, d.Top, d.Size, d.Size);
}

// The badge of a shared point: the battle mark, else the owners present.
void Badge(const Platform::TMapCanvas& map, const QPoint& p, uint8_t here, bool large) {
  if ((here & whBattle) != 0) {
    if (large) map.CopyScannerSprite(p.x() - 9, p.y() - 9, 127, 110, 146, 110, 19, 19);
    else map.CopyScannerSprite(p.x() - 5, p.y() - 5, 106, 99, 117, 99, 11, 11);
    return;
  }
  const int flags = here & whOwners;
  if (flags == 0) return;
  if (large) map.CopyScannerSprite(p.x() - 9, p.y() - 9, 95, 33, kLargeBadge[flags][0], kLargeBadge[flags][1], 19, 19);
  else map.CopyScannerSprite(p.x() - 5, p.y() - 5, 143, 0, kSmallBadge[flags][0], kSmallBadge[flags][1], 11, 11);
}

}  // namespace

// The selected planet, or the planet at the point of the selected fleet.
bool TPlanet::IsSelectionPlanet() const {
  const TListObject* selected = World().SelectedObject;
  if (selected == nullptr) return false;
  if (selected == this) return true;
  return Neighbours != nullptr && selected->Neighbours == Neighbours && Neighbours->FirstPlanet() == this;
}

void TPlanet::Draw(Platform::TMapCanvas& map) {
  const QPoint p = map.ToPixel(Position.x, Position.y);
  if ((DrawFlags & (dfNormal | dfMineral | dfConcentration)) != 0) DrawIcon(map, p.x(), p.y());
  else if ((DrawFlags & dfValue) != 0) DrawValue(map, p.x(), p.y());
  else DrawPopulation(map, p.x(), p.y());
}

void TPlanet::DrawIcon(Platform::TMapCanvas& map, int px, int py) const {
  const QPoint p(px, py);
  const bool hidden = IsHidden();
  const int owner = OwnerClass(Object.IdOwner);
  const uint8_t kind = Planet.Flags;
  if (IsSelectionPlanet()) {
    if (!hidden) map.CopyScannerSprite(p.x() - 5, p.y() - 5, 0, 24, owner < 0 ? 55 : kLargeIcon[owner], 24, 11, 11);
    if (Neighbours != nullptr) Badge(map, p, Neighbours->Flags, true);
    if (!hidden && owner >= 0) {
      if ((kind & plDock) != 0) map.CopyScannerCell(p.x() + 5, p.y() - 7, 20, 3, 5, 5);
      else if ((kind & plNoDock) != 0) map.CopyScannerCell(p.x() + 5, p.y() - 8, 25, 3, 5, 5);
      if ((kind & plMassDriver) != 0) map.CopyScannerSprite(p.x() - 2, p.y() - 11, 30, 3, 35, 3, 5, 5);
      if ((kind & plStargate) != 0) map.CopyScannerSprite(p.x() - 9, p.y() - 8, 30, 3, 40, 3, 5, 5);
    }
  } else {
    if (!hidden) {
      if (LastUpdate == 0) TinyDot(map, p);
      else if (owner < 0) UnownedDot(map, p);
      else map.CopyScannerCell(p.x() - 2, p.y() - 2, kSmallIcon[owner], 3, 5, 5);
    }
    if (Neighbours != nullptr) Badge(map, p, Neighbours->Flags, false);
    if (!hidden && owner >= 0) {
      if ((kind & plDock) != 0) map.CopyScannerCell(p.x() + 3, p.y() - 4, 18, 0, 3, 3);
      else if ((kind & plNoDock) != 0) map.CopyScannerCell(p.x() + 3, p.y() - 4, 21, 0, 3, 3);
      if ((kind & plMassDriver) != 0) map.CopyScannerSprite(p.x() - 1, p.y() - 6, 24, 0, 27, 0, 3, 3);
      if ((kind & plStargate) != 0) map.CopyScannerSprite(p.x() - 5, p.y() - 4, 24, 0, 30, 0, 3, 3);
    }
  }
  // The bars would tell what the filter hides: a hidden planet shows none.
  if ((DrawFlags & (dfMineral | dfConcentration)) != 0 && !hidden) DrawBars(map, p.x(), p.y());
}

void TPlanet::DrawBars(Platform::TMapCanvas& map, int px, int py) const {
  const QPoint p(px, py);
  Platform::TCanvas& canvas = map.Canvas;
  const bool large = IdxZoom >= 4;
  const int left = p.x() - (large ? 9 : 5);
  const int base = p.y() - (large ? 12 : 10);
  const int h = large ? 20 : 11;
  const int axis = large ? 19 : 11;
  const int width = large ? 4 : 2;
  const int step = large ? 6 : 3;
  canvas.Pen = Platform::TPen{kAxisColour};
  canvas.MoveTo(left, base - axis + 1);
  canvas.LineTo(left, base);
  canvas.LineTo(left + axis, base);
  const bool minerals = (DrawFlags & dfMineral) != 0 && (Planet.Flags & plDetails) != 0;
  const bool concentration = !minerals && (DrawFlags & dfConcentration) != 0 && LastUpdate != 0;
  if (!minerals && !concentration) return;
  for (int i = 0; i < 3; ++i) {
    int height = 0;
    if (minerals) {
      // No full-bar amount: nothing to scale the bars by.
      if (MnrScale <= 0) return;
      const double scaled = static_cast<double>(h) / MnrScale * Planet.Minerals[i];
      height = static_cast<int>(std::min(static_cast<double>(h), scaled));
    } else {
      height = static_cast<int>(Planet.Concentration[i] * h * 0.005);
    }
    if (height <= 0) continue;
    const int barLeft = left + 2 + i * step;
    canvas.Brush.Color = kMineralColour[i];
    canvas.Brush.Style = Platform::BrushStyle::Solid;
    canvas.FillRect(Platform::WinRect(barLeft, base - height, barLeft + width, base));
  }
}

void TPlanet::DrawPopulation(Platform::TMapCanvas& map, int px, int py) const {
  const QPoint p(px, py);
  if (IsHidden()) return;
  if (LastUpdate == 0) return TinyDot(map, p);
  const int owner = OwnerClass(Object.IdOwner);
  if (owner < 0) return UnownedDot(map, p);
  const int32_t hundreds = std::max(Planet.Population, 0) / 100;
  int n = static_cast<int>(std::pow(static_cast<double>(hundreds), 0.33));
  if (n < 4) n = 3;
  Disc(map, p, std::min(n / 2 - 1, 9), kRelationColour[owner]);
}

void TPlanet::DrawValue(Platform::TMapCanvas& map, int px, int py) const {
  const QPoint p(px, py);
  if (IsHidden()) return;
  if (LastUpdate == 0) return TinyDot(map, p);
  const int a = Planet.Habitability;
  const int t = Planet.TerraformedHabitability;
  int row = 0;
  int colour = 2;
  if (a >= 1) {
    row = (a - 1) / 10;
    colour = 1;
  } else if (t == 0) {
    row = 0;
    colour = 2;
  } else if (t < 1) {
    row = std::abs(a + 1) / 10;
    colour = 3;
  } else {
    row = (t - 1) / 10;
    colour = 2;
  }
  Disc(map, p, row, colour);
  const int owner = OwnerClass(Object.IdOwner);
  if (owner < 0) return;
  map.CopyScannerCell(p.x(), p.y() - 20, kValueFlag[owner], 91, 8, 7);
  Platform::TCanvas& canvas = map.Canvas;
  canvas.Pen = Platform::TPen{kPoleColour[owner]};
  canvas.MoveTo(p.x(), p.y());
  canvas.LineTo(p.x(), p.y() - 16);
}

}  // namespace Game
