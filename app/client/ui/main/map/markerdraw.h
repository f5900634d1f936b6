// Marker drawing on the star map: the four marker layers (areas, lines, pins,
// texts) and the editing handles of the marker being edited, drawn from the
// markers' shapes. Markers that are hidden or have no shape are never drawn.
#pragma once
#include <QRect>
#include <cstdint>
#include <vector>

#include "client/model/world/base/worldmap.h"
#include "client/ui/main/map/mapstate.h"
#include "platform/gdi/colors.h"

namespace Game {

class TSector;
struct TMapPass;

// Colour index 0 .. 14 of a marker's colour fields; an index outside the
// palette answers false and the element it colours is not drawn.
bool MarkerPaletteColor(uint32_t index, Platform::TColor& colour);

// The marker layers draw the pass's markers of a part only, when it has them.
void DrawSectorMarkerAreas(const TMapPass& pass, TSector& sector);
void DrawSectorMarkerLines(const TMapPass& pass, TSector& sector);
void DrawSectorMarkerPins(const TMapPass& pass, TSector& sector);
void DrawSectorMarkerTexts(const TMapPass& pass, TSector& sector);
void DrawMarkerEditingHandles(const TMapPass& pass);

class TMarker;
// Where everything a marker draws may fall, in the picture of the galaxy at
// the scale (pixels): its points, areas, pins, arrowheads and text, the text
// at most `charWidth` pixels a character and `textHigh` pixels high. False
// for a marker that draws nothing.
bool MarkerReach(const TMarker& marker, double scale, int charWidth, int textHigh, int64_t& left, int64_t& top,
                 int64_t& right, int64_t& bottom);
// The boxes, in the pixels of the new view, of the arrowheads of the
// sector's arrowed marker lines that stand elsewhere in the picture of the
// galaxy after a view moved (old and new views given by their pixel origins
// in that picture): they sit in the middle and at the end of the line's part
// inside the view, which moves on a line the view's edge cuts.
void MarkerCutArrowBoxes(TSector& sector, int64_t oldX, int64_t oldY, const TClipBounds& oldBounds, int64_t newX,
                         int64_t newY, std::vector<QRect>& out);

}  // namespace Game
