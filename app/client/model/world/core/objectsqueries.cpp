// The map queries of the object database: the hit test under the mouse, find
// by name, the first object of an owner and the next and previous own object.
#include <algorithm>

#include "client/foundation/config/serverstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/objects.h"

namespace Game {

// The home sector is asked first, then the three neighbours on the point's side of it. A later hit
// replaces an earlier one, so the order of the probes decides between sectors. A radius of -1
// stands for PickRadius().
TListObject* TObjects::HitTest(const TPoint& point, uint8_t filter, int32_t radius) {
  // An empty map must leave here: std::clamp below needs its upper bound, MapSize() - 1, not to be
  // under 0.
  if (m_Count == 0 || MapSize() <= 0) return nullptr;
  // A click off the map is taken at the map's edge.
  const TPoint p{std::clamp(point.x, 0, MapSize() - 1), std::clamp(point.y, 0, MapSize() - 1)};
  TSector* home = HoldingSector(p.x, p.y);
  if (home == nullptr) return nullptr;
  int32_t r = radius == -1 ? PickRadius() : radius;
  TListObject* result = home->HitTest(p, filter, r);

  const TRect& rect = home->Rect;
  // The bounds are inclusive, hence the + 1: for left 0 and right 99 the middle is 50, so 49
  // counts as left and 50 as right.
  const int32_t midX = rect.left + (rect.right - rect.left + 1) / 2;
  const int32_t midY = rect.top + (rect.bottom - rect.top + 1) / 2;
  const bool upper = p.y < midY;
  const bool left = p.x < midX;

  // The neighbours of the quadrant, in this order: up-left, up, up-right,
  // right, down-right, down, down-left, left.
  struct TProbe {
    int dc, dr, sx, sy;
    bool visit;
  };
  const TProbe probes[8] = {
      {-1, -1, -1, -1, upper && left}, {0, -1, 0, -1, upper}, {1, -1, 1, -1, upper && !left}, {1, 0, 1, 0, !left},
      {1, 1, 1, 1, !upper && !left},   {0, 1, 0, 1, !upper},  {-1, 1, -1, 1, !upper && left}, {-1, 0, -1, 0, left},
  };
  for (const TProbe& probe : probes) {
    if (!probe.visit) continue;
    const int32_t column = home->Column + probe.dc;
    const int32_t row = home->Row + probe.dr;
    // Column and row are checked apart because a bad column can still give a valid index: with 4
    // sectors a side, row 1 and column -1 would give 3, the far end of row 0.
    if (column < 0 || row < 0 || column >= Server().SectorsPerSide || row >= Server().SectorsPerSide) continue;
    const uint32_t index = static_cast<uint32_t>(row * Server().SectorsPerSide + column);
    if (index >= m_Count) continue;
    TSector& s = m_pSectors[index];
    // The point moved by r towards the neighbour must land inside it: with the border after x =
    // 99, a point at 95 reaches the right neighbour for r = 8 (103) but not for r = 3 (98). The
    // sum is 64-bit so that a large r cannot overflow.
    const int64_t px = static_cast<int64_t>(p.x) + static_cast<int64_t>(probe.sx) * r;
    const int64_t py = static_cast<int64_t>(p.y) + static_cast<int64_t>(probe.sy) * r;
    if (px < s.Rect.left || px > s.Rect.right || py < s.Rect.top || py > s.Rect.bottom) continue;
    if (TListObject* found = s.HitTest(p, filter, r)) result = found;
  }
  return result;
}

// Repeated calls step through the matches: the search resumes in the sector of the last hit and
// wraps round, so with 4 sectors and a hit in 2 the order is 2, 3, 0, 1.
TListObject* TObjects::FindByName(const char* text, uint8_t kind, uint8_t owner) {
  if (text == nullptr || m_Count == 0) return nullptr;
  if (m_FoundSector >= m_Count) m_FoundSector = 0;
  for (uint32_t step = 0; step < m_Count; ++step) {
    const uint32_t i = (m_FoundSector + step) % m_Count;
    if (TListObject* o = m_pSectors[i].FindByName(text, kind, owner, m_FoundName)) {
      m_FoundSector = i;
      return o;
    }
  }
  // A whole lap without a hit resets the walk, so the next call starts from sector 0.
  m_FoundSector = 0;
  m_FoundName = "";
  return nullptr;
}

// Player 0 finds the first unowned object.
TListObject* TObjects::FindFirstOfOwner(uint8_t player) {
  for (uint32_t i = 0; i < m_Count; ++i)
    for (TListObject* o = m_pSectors[i].Head(lsY); o != nullptr; o = o->NextY())
      if (o->Object.IdOwner == player) return o;
  return nullptr;
}

// Looks for the same type as the given object, or for a planet when there is none.
TListObject* TObjects::NextOwnObject(const TListObject* object) {
  if (m_Count == 0) return nullptr;
  const uint8_t type = object != nullptr ? object->Object.IdType : static_cast<uint8_t>(otPlanet);
  const int32_t held = object != nullptr ? HoldingSectorIndex(object->Position.x, object->Position.y) : -1;
  const uint32_t start = held >= 0 && static_cast<uint32_t>(held) < m_Count ? static_cast<uint32_t>(held) : 0;
  // An object off the map lies in no sector, so it cannot serve as a cursor; the search then
  // starts at sector 0.
  const TListObject* cursor = held >= 0 ? object : nullptr;
  if (TListObject* o = m_pSectors[start].NextOwn(cursor, type)) return o;
  for (uint32_t i = start + 1; i < m_Count; ++i)
    if (TListObject* o = m_pSectors[i].NextOwn(nullptr, type)) return o;
  // The start sector is included again, this time without a cursor, so own objects ahead of the
  // given one, and finally that one itself, can be found.
  for (uint32_t i = 0; i <= start; ++i)
    if (TListObject* o = m_pSectors[i].NextOwn(nullptr, type)) return o;
  return nullptr;
}

TListObject* TObjects::PrevOwnObject(const TListObject* object) {
  if (m_Count == 0) return nullptr;
  const uint8_t type = object != nullptr ? object->Object.IdType : static_cast<uint8_t>(otPlanet);
  const int32_t held = object != nullptr ? HoldingSectorIndex(object->Position.x, object->Position.y) : -1;
  uint32_t start = 0;
  if (object != nullptr)
    start = held >= 0 && static_cast<uint32_t>(held) < m_Count ? static_cast<uint32_t>(held) : m_Count - 1;
  const TListObject* cursor = held >= 0 ? object : nullptr;
  if (TListObject* o = m_pSectors[start].PrevOwn(cursor, type)) return o;
  // Both loops test before they decrement, which lets the unsigned index stop at 0. With 5 sectors
  // and start 2 the visits are 2, then 1, 0, then 4, 3, 2.
  for (uint32_t i = start; i-- > 0;)
    if (TListObject* o = m_pSectors[i].PrevOwn(nullptr, type)) return o;
  for (uint32_t i = m_Count; i-- > start;)
    if (TListObject* o = m_pSectors[i].PrevOwn(nullptr, type)) return o;
  return nullptr;
}

}  // namespace Game
