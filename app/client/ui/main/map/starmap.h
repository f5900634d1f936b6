// The star map's layers: DrawStarMap paints the galaxy into the view's buffer in
// a fixed order (scan ranges, minefields, marker areas, grid, paths, marker
// lines, the route being edited, the focus course, objects, marker pins, planet
// names, marker texts, ship counts, the marker editing handles, the focus
// highlight). Each object class paints its own symbol through its Draw; this
// unit does everything around those symbols. Every layer visits the sectors in
// index order and skips those outside its rectangle.
#pragma once
#include <QRect>
#include <cstdint>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/ui/main/map/mappaths.h"

#include "platform/gdi/colors.h"

namespace Game {

class TObjects;
class TSector;

// The colour of a player's names, ship counts and courses (with the player
// colours option): the program start installs the players model's colour
// (WorldPlayerColor); null gives a fixed colour per number.
extern Platform::TColor (*PlayerColorHook)(uint8_t player);
Platform::TColor PlayerColor(uint8_t player);

// 1 while the main window's highlight key (Ctrl+`) is held: the focus gets its
// diagonals. The window's key handling sets it, the drawing reads it.
extern uint8_t FocusHighlight;

// Character heights of planet names and marker texts by zoom index; 0: none.
extern const int kNameFontHeights[12];

// The whole pass into the view's buffer (nothing without a view).
void DrawStarMap(TObjects& objects);
// The same pass over a part of the view only (pixels; empty: the whole view):
// inside the part it draws exactly what the whole pass draws there.
void DrawStarMapPart(TObjects& objects, const QRect& part);
// How far the marks of a pass reach beyond their map points past the edge
// the view's drawing rectangle (DrawClipRect) leaves around it, in pixels:
// names aside, an object, ship count or label whose point lies outside that
// rectangle still reaches this far into the view.
constexpr int kMarkOverhang = 40 - 15;
// The paths layer of the last pass over the whole view.
const std::vector<TPathStroke>& PathStrokesOfPass();
// The widest planet name of the sector whose point lies in the map rectangle,
// in the names' font of the zoom (0 when the zoom shows no names).
int WidestPlanetName(TSector& sector, const TRect& within);

// Single layers of one sector, as the pass uses them.
void DrawSectorObjects(TSector& sector);
void DrawSectorScanRanges(TSector& sector, uint8_t kind);
void DrawSectorMinefields(TSector& sector, bool patterned);
void DrawSectorPlanetNames(TSector& sector);
// Only the names that reach into the area (pixels of the view; empty: all).
void DrawSectorPlanetNames(TSector& sector, const QRect& area);
void DrawSectorShipCounts(TSector& sector);

// A shape's pixel box on a platform that cannot draw the full coordinate range:
// a box whose width plus height exceeds 16000 is scaled down about the origin.
void ApplyLargeShapeRule(int& left, int& top, int& right, int& bottom);

// The grid's label of a cell: "A1" for column 0, row 0; two letters from
// column 26 on ("AA1" for column 26).
void GridLabel(char* out, int size, int32_t column, int32_t row);

}  // namespace Game
