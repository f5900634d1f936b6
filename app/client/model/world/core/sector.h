// One square of the map's sector grid. A sector holds the objects whose
// position lies in its rectangle and keeps them in three intrusive doubly linked
// lists at once, through the objects' own links: by y (hit tests, drawing,
// neighbour detection), by IdName (lookup of a key) and by type code (walks over
// one kind). Each list has an index of 102 slots: slot 0 the head, slot 101 the
// tail, slots 1 to 100 the first object of each bucket of the key range between
// the head's and the tail's key, so that a lookup or an insertion starts near
// its place instead of at the head.
//
// Slots 1 to 100 of the three lists take 2.4 KB, and most sectors of a galaxy
// hold a few objects, which a walk from the head passes quicker than the index
// is kept: a sector takes its slots when it first holds kSectorSlots objects.
// A new head or tail moves the bucket starts, and objects arriving in key order
// (a login's, by IdName) bring a new tail each: the slots of a list are then
// only marked out of date and found again, in one walk from where they
// pointed, when something first needs them. Head and tail are always current.
//
// Bucket of a key v with head key h and tail key t: 0 when v <= h, else 100 when
// v >= t, else (v - h) / step with step = (t - h) / 101 (v - h when step is 0),
// at most 100.
#pragma once
#include <cstdint>
#include <memory>

#include "client/foundation/base/report.h"
#include "client/foundation/base/tstring.h"
#include "client/model/world/base/objectkey.h"
#include "client/model/world/base/worldmap.h"

namespace Game {

class TListObject;
class THeldKeys;

enum : int { lsY = 0, lsId = 1, lsType = 2 };
constexpr int kSectorSlots = 102;

class TSector {
 public:
  TSector() = default;
  ~TSector();
  TSector(const TSector&) = delete;
  TSector& operator=(const TSector&) = delete;

  // The object of a key in this sector; a planet key compares type and IdName only.
  TListObject* Find(const TObjectKey& key) const;
  // Puts a freshly read sector's lists in order, builds their indexes and the
  // neighbour lists of objects at the same point.
  void Rebuild();
  void RebuildYIndex() { RebuildIndex(lsY); }
  void RebuildIdIndex() { RebuildIndex(lsId); }
  void RebuildTypeIndex() { RebuildIndex(lsType); }
  // Adds an object read from a file to the y-list in any order; Rebuild sorts.
  void AppendUnordered(TListObject* object);
  // Every fleet drops its waypoints.
  void ReleaseFleets();

  // Within this sector: the nearest visible object of the filter (255 any)
  // within radius, which narrows to the distance of what is found.
  TListObject* HitTest(const TPoint& p, uint8_t filter, int32_t& radius) const;
  // The next object of the kind whose upper-case name holds the text (see
  // TObjects::FindByName); rememberedName is the name found last.
  TListObject* FindByName(const char* text, uint8_t kind, uint8_t owner, TString& rememberedName);
  // The first own visible object of the type after (before) the cursor, from the
  // head (tail) when the cursor is null.
  TListObject* NextOwn(const TListObject* cursor, uint8_t type) const;
  TListObject* PrevOwn(const TListObject* cursor, uint8_t type) const;

  TListObject* Head(int list) const { return m_Ends[list][0]; }
  TListObject* Tail(int list) const { return m_Ends[list][1]; }
  // Slot k of a list's index (0 the head, 101 the tail, 1 to 100 the first
  // object of bucket k or null), as a lookup sees it.
  TListObject* Slot(int list, int k) const;
  // The bucket of a key in one list (lists must not be empty).
  int Bucket(int list, int64_t key) const;
  // Where a walk over the y-range from yLow starts: the index slot of yLow, or
  // the next filled slot when its object's y is at most yHigh; null when none.
  TListObject* StartOfY(int64_t yLow, int64_t yHigh) const;
  // The first object of a type in the type list, or null.
  TListObject* FirstOfType(uint8_t type) const;
  bool Contains(int32_t x, int32_t y) const { return InRect(Rect, x, y); }

  TRect Rect = {0, 0, 0, 0};  // bounds inclusive
  int32_t Column = 0;
  int32_t Row = 0;
  uint32_t PlanetCount = 0;
  uint32_t ObjectCount = 0;
  uint32_t FoundIdName = 0;  // the IdName the find-by-name walk found last here
  // The counts of the database the sector belongs to, told of every object
  // that enters or leaves its lists; null for a sector of no database.
  THeldKeys* HeldKeys = nullptr;

 private:
  friend void SectorInsertObject(TSector*, TListObject*);
  friend void SectorRemoveObject(TSector*, TListObject*);
  friend void SectorMoveObject(TSector*, TListObject*, int32_t);
  struct TSlots {
    TListObject* Of[3][kSectorSlots] = {};  // 1 to 100 used
  };
  // Slots 1 to 100 of a list, current only while its bit in m_StaleSlots is
  // clear (Freshen); null while the sector has no slots.
  TListObject** Slots(int list) const { return m_pSlots ? m_pSlots->Of[list] : nullptr; }
  void SetHead(int list, TListObject* o) { m_Ends[list][0] = o; }
  void SetTail(int list, TListObject* o) { m_Ends[list][1] = o; }
  // Takes slots once the sector holds kSectorSlots objects; they are first
  // found from the lists when read.
  void TakeSlotsWhenFull();
  void MarkStale(int list) const { m_StaleSlots |= static_cast<uint8_t>(1u << list); }
  void RebuildIndex(int list) const;
  void RebuildIndexFromHead(int list) const;
  void Freshen(int list) const {
    if ((m_StaleSlots & (1u << list)) != 0) RebuildIndex(list);
  }
  bool IsStale(int list) const { return (m_StaleSlots & (1u << list)) != 0; }
  void InsertInto(int list, TListObject* object);
  void RemoveFrom(int list, TListObject* object, int64_t key);
  void FixSlotAfterLink(int list, TListObject* object);
  void DetectNeighbours(TListObject* object);

  // The first object of each type code (four bits in a key) in the type list,
  // or null: the drawing asks every sector in view for each kind, one pass
  // per kind, and most sectors hold a few objects of a few kinds.
  static constexpr int kTypeFirsts = 16;
  void NoteFirstOfType(TListObject* object);
  void ForgetFirstOfType(TListObject* object);
  TListObject* m_FirstOfType[kTypeFirsts] = {};
  TListObject* m_Ends[3][2] = {};  // head and tail of each list
  std::unique_ptr<TSlots> m_pSlots;
  mutable uint8_t m_StaleSlots = 0;  // bit per list
};

int64_t ListKey(const TListObject* object, int list);

// Puts an object into the three lists of a sector and joins it to the
// neighbour list of an object at exactly the same point. The position must lie
// in the sector's rectangle.
void SectorInsertObject(TSector* sector, TListObject* object);
// Takes an object out of its neighbour list and the three lists; its own links
// keep their values, so a walk that removes objects can go on from them.
void SectorRemoveObject(TSector* sector, TListObject* object);
// Re-places an object whose new position still lies in the same sector; only
// the y-list changes, then the object joins the neighbours of its new point.
void SectorMoveObject(TSector* sector, TListObject* object, int32_t oldY);

}  // namespace Game
