// The star map's layers: DrawStarMap paints the galaxy into the view's buffer in
// a fixed order (scan ranges, minefields, marker areas, grid, paths, marker
// lines, the route being edited, the focus course, objects, marker pins, planet
// names, marker texts, ship counts, the marker editing handles, the focus
// highlight). Each object class paints its own symbol through its Draw; this
// unit does everything around those symbols. Every layer visits the sectors in
// index order and skips those outside its rectangle.
#pragma once
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/foundation/base/report.h"
#include "client/model/world/base/object.h"
#include "client/model/world/core/sector.h"
#include "client/ui/main/map/mappaths.h"
#include "platform/gdi/colors.h"
#include "platform/gdi/mapcanvas.h"

namespace Game {

class TObjects;

// The objects of the sectors a pass draws from, in the order of the sectors'
// type lists, read at the start of the pass (every sector for a pass over
// the whole view, those near its part for a pass over part of it): its
// layers then walk each sector's kinds from here. Following a list's links
// costs a memory read that waits for the one before; here the reads of many
// sectors wait together, and a layer asks for the objects ahead of the one
// it draws. Nothing changes the world during a pass; outside one nothing is
// held.
class TPassObjects {
 public:
  // Reads the sectors that meet the map rectangle (all of them without one).
  void Take(TObjects& objects, const TRect* area = nullptr);
  void Clear();
  // The sector's objects [begin, end); false when none were taken for it
  // (its lists are walked then).
  bool Of(const TSector& sector, TListObject* const*& begin, TListObject* const*& end) const {
    if (m_pFirst == nullptr || &sector < m_pFirst || &sector >= m_pFirst + m_Count) return false;
    const size_t i = static_cast<size_t>(&sector - m_pFirst);
    if (m_Start[i] == kNotTaken) return false;
    begin = m_Objects.data() + m_Start[i];
    end = m_Objects.data() + m_End[i];
    return true;
  }

 private:
  static constexpr uint32_t kLanes = 16;  // sectors read side by side
  static constexpr uint32_t kNotTaken = UINT32_MAX;
  const TSector* m_pFirst = nullptr;
  uint32_t m_Count = 0;
  std::vector<TListObject*> m_Objects;
  std::vector<uint32_t> m_Start, m_End;  // of each sector's objects
  std::vector<uint32_t> m_Taken;         // the sectors read
  std::vector<TListObject*> m_Lanes[kLanes];
};
// Off: no pass reads its sectors ahead, every layer walks the lists (the
// picture must be the same). Set while no pass is drawn.
void SetPassReadAhead(bool on);

class TMarker;

// A drawing pass under way, handed from where it starts to every layer:
// the context the world objects draw through (canvas, scale, origin,
// sheets), the sectors' objects it read at its start (null: the layers walk
// the sectors' lists) and, for a pass over part of the view, the markers
// that reach it (sorted by address; null: every marker of a sector).
struct TMapPass {
  Platform::TMapCanvas& Map;
  const TPassObjects* Objects = nullptr;
  const std::vector<const TMarker*>* Markers = nullptr;
};

// Asks for an object's first two cache lines (its kind, position, flags,
// links and neighbours) ahead of its use.
inline void AskForObject(const TListObject* o) {
  __builtin_prefetch(o);
  __builtin_prefetch(reinterpret_cast<const char*>(o) + 64);
}

// Each object of the type in the sector, in type-list order, from the
// objects a pass read (null: from the lists).
template <class Work>
void ForEachOfType(const TPassObjects* read, TSector& sector, uint8_t type, Work work) {
  TListObject* const* it = nullptr;
  TListObject* const* end = nullptr;
  if (read == nullptr || !read->Of(sector, it, end)) {
    for (TListObject* o = sector.FirstOfType(type); o != nullptr && o->Type() == type; o = o->NextType()) work(o);
    return;
  }
  const TListObject* first = sector.FirstOfType(type);
  if (first == nullptr) return;
  while (it != end && *it != first) ++it;
  constexpr ptrdiff_t kAhead = 8;
  for (TListObject* const* ask = it; ask != end && ask - it < kAhead; ++ask) AskForObject(*ask);
  for (; it != end && (*it)->Type() == type; ++it) {
    if (end - it > kAhead) AskForObject(it[kAhead]);
    work(*it);
  }
}

// The colour of a player's names, ship counts and courses (with the player
// colours option): the map part's PlayerColorHook (mapstate.h), else a fixed
// colour per number.
Platform::TColor PlayerColor(uint8_t player);

// Character heights of planet names and marker texts by zoom index; 0: none.
extern const int kNameFontHeights[12];

// The whole pass into the view's buffer (nothing without a view). With
// more than one drawing thread the view is drawn in bands side by side,
// after what a whole pass finds for the passes over parts of it: the same
// picture.
void DrawStarMap(TObjects& objects);
// The view's background and the whole pass over it: with several drawing
// threads each band draws its own background first, so the background is
// drawn side by side too.
void DrawStarMapOnBackground(TObjects& objects);
// The same pass over a part of the view only (pixels; empty: the whole view):
// inside the part it draws exactly what the whole pass draws there.
void DrawStarMapPart(TObjects& objects, const QRect& part);
// Passes over the parts of the view (pixels; they must not overlap), cut
// into bands drawn side by side on the view's drawing threads; with
// `background`, each band draws the view's background under it first.
void DrawStarMapParts(TObjects& objects, const std::vector<QRect>& parts, bool background = false);
// How far the marks of a pass reach beyond their map points past the edge
// the view's drawing rectangle (DrawClipRect) leaves around it, in pixels:
// names aside, an object, ship count or label whose point lies outside that
// rectangle still reaches this far into the view.
constexpr int kMarkOverhang = 40 - 15;
// The paths layer of the last pass over the whole view, with every stroke
// that reaches the pixels of the view (they may lie partly outside it; the
// view's state must be the pass's but for where it lies): collected again
// around the view when those of the pass were collected around another.
const std::vector<TPathStroke>& PathStrokesOfPass(TObjects& objects, const QRect& within);
// The numbers, in order, of its strokes that carry an arrowhead.
const std::vector<uint32_t>& ArrowStrokesOfPass();
// The sectors that held markers at the last pass over the whole view, in
// index order.
const std::vector<uint32_t>& MarkerSectorsOfPass();
// Adds the boxes (pixels of the view) of the names of the sector's planets
// in the map rectangle `within` that one of the drawing rectangles `was` and
// `now` holds and the other does not: a picture moved from one to the
// other loses or gains those names (none when the zoom shows no names).
void ChangedPlanetNameBoxes(TSector& sector, const TRect& within, const TRect& was, const TRect& now,
                            std::vector<QRect>& boxes);

// Single layers of one sector, as the pass uses them.
void DrawSectorObjects(const TMapPass& pass, TSector& sector);
void DrawSectorScanRanges(const TMapPass& pass, TSector& sector, uint8_t kind);
void DrawSectorMinefields(const TMapPass& pass, TSector& sector, bool patterned);
void DrawSectorPlanetNames(const TMapPass& pass, TSector& sector);
// Only the names that reach into the area (pixels of the view; empty: all).
void DrawSectorPlanetNames(const TMapPass& pass, TSector& sector, const QRect& area);
void DrawSectorShipCounts(const TMapPass& pass, TSector& sector);

// A shape's pixel box on a platform that cannot draw the full coordinate range:
// a box whose width plus height exceeds 16000 is scaled down about the origin.
void ApplyLargeShapeRule(int& left, int& top, int& right, int& bottom);

// The grid's label of a cell: "A1" for column 0, row 0; two letters from
// column 26 on ("AA1" for column 26).
void GridLabel(char* out, int size, int32_t column, int32_t row);

}  // namespace Game
