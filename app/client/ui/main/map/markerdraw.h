// Marker drawing on the star map: the four marker layers (areas, lines, pins,
// texts) and the editing handles of the marker being edited, drawn from the
// markers' shapes. Markers that are hidden or have no shape are never drawn.
#pragma once
#include <cstdint>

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

}  // namespace Game
