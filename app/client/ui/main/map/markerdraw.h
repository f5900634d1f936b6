// Marker drawing on the star map: the four marker layers (areas, lines, pins,
// texts) and the editing handles of the marker being edited, drawn from the
// markers' shapes. Markers that are hidden or have no shape are never drawn.
#pragma once
#include <QRect>
#include <cstdint>
#include <vector>

#include "client/model/world/base/worldmap.h"
#include "platform/gdi/colors.h"

namespace Game {

class TSector;

// The marker editor of the main window's marker panel, as the drawing reads it
// (the marker being edited is the model's EditedMarker).
struct TMarkerEditorState {
  bool EditorOn = false;
  bool AddingPoints = false;
  int32_t SelectedPoint = 0;  // 0 the marker's position, j + 1 polyline point j
};
extern TMarkerEditorState MarkerEditor;

// Colour index 0 .. 14 of a marker's colour fields; an index outside the
// palette answers false and the element it colours is not drawn.
bool MarkerPaletteColor(uint32_t index, Platform::TColor& colour);

void DrawSectorMarkerAreas(TSector& sector);
void DrawSectorMarkerLines(TSector& sector);
void DrawSectorMarkerPins(TSector& sector);
void DrawSectorMarkerTexts(TSector& sector);
void DrawMarkerEditingHandles();
// The boxes around the parts of the sector's arrowed marker lines that the
// view (given by its pixel origin in the picture of the galaxy) cuts: their
// arrowheads move with the view's edge. In the pixels of the view whose
// origin is `in`.
void MarkerCutArrowBoxes(TSector& sector, int64_t originX, int64_t originY, int64_t inX, int64_t inY,
                         std::vector<QRect>& out);

}  // namespace Game
