// The client's database of world objects, one per game session: it owns every
// object through the square grid of sectors, finds an object by its key, takes
// every object message to its object's handler (creating the object when the
// message names it first), builds the sectors and planets from the star-map
// file, saves and loads the objects part of the local database and of the
// repair file, and resolves the references that loaders could keep only as keys.
// Its map queries and whole-world operations are in objectsqueries.cpp and
// objectsworld.cpp.
//
// Objects part of the local database, little-endian; for each sector in index
// order:
//   column i32, row i32, rectangle x0 y0 x1 y1 (i32 each, bounds inclusive),
//   planet count u32, record count N u32,
//   N records: type u8 and the object's own record, in y-list order
//   (an object that writes no record has neither its type byte nor a count);
// then the key of the selected own object (8 bytes; no key when none).
//
// Objects part of the repair file; for each sector in index order: count M u32,
// then M entries in y-list order:
//   u8 1, u8 type, the object's record   (a marker the server has not confirmed)
//   u8 0, key (8 bytes), memo bytes, NUL   (any other object with a memo)
//
// Objects part of the star-map file; for each sector in row-major order:
//   planet count u32, then per planet x i32, y i32, IdName u32.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/model/world/base/objectkey.h"
#include "client/model/world/base/worldstate.h"
#include "client/model/world/core/heldkeys.h"
#include "client/model/world/core/sector.h"

namespace Game {

class TObject;
class TListObject;
class TObjectTable;

class TObjects {
 public:
  // A reference read as a key while a file is loaded; resolved at the end.
  struct TCRelation {
    TObjectKey Key;
    std::function<void(TListObject*)> Apply;
  };

  // Lays out SectorCount empty sectors (the star-map constants must be set) and
  // becomes the database of the session.
  TObjects();
  ~TObjects();
  TObjects(const TObjects&) = delete;
  TObjects& operator=(const TObjects&) = delete;

  // Reads a star map's sector grid as BuildSectors reads it, by the server
  // parameters in force, and builds nothing: false where BuildSectors fails.
  static bool SectorsRead(TByteReader& in);
  bool BuildSectors(TByteReader& in);
  bool Save(TByteWriter& out) const;
  bool Load(TByteReader& in);
  bool SaveRepairData(TByteWriter& out) const;
  // Without apply the part is read and checked only; nothing changes. A
  // failed part leaves no reference pending.
  bool LoadRepairData(TByteReader& in, bool apply = true);

  // The object of a key: the key's sector first, then every sector.
  TListObject* FindObject(const TObjectKey& key);
  // Reads one object message (after the message type) and hands it to its object.
  bool CachePObj(TByteReader& in, const TMessageContext& message);
  void ResetObjectCache();
  void ForgetCachedObject(const TObject* object);

  // A loader keeps a key; apply receives the object, or null when none answers.
  void AddCRelation(const TObjectKey& key, std::function<void(TListObject*)> apply);
  // Resolves every pending relation (a key no object answers gives null) and
  // frees them.
  bool ResolveCRelations();
  void FreeCRelations();
  size_t PendingRelations() const { return m_Relations.size(); }

  uint32_t SectorTotal() const { return m_Count; }
  TSector& Sector(uint32_t index) { return m_pSectors[index]; }
  const TSector& Sector(uint32_t index) const { return m_pSectors[index]; }
  // The sector that holds a point, or null off the map.
  TSector* HoldingSector(int32_t x, int32_t y);

  // Map queries.
  TListObject* HitTest(const TPoint& p, uint8_t filter, int32_t radius);
  TListObject* FindByName(const char* text, uint8_t kind, uint8_t owner);
  TListObject* FindFirstOfOwner(uint8_t player);
  TListObject* NextOwnObject(const TListObject* object);
  TListObject* PrevOwnObject(const TListObject* object);

  // Whole-world operations.
  void AgeObjects();
  void ExpireOldObjects();
  void ApplyScannerFilter(uint8_t type);
  void RefreshNeighbourFlags();
  void HideObjectsInRadius(const TPoint& p, int32_t radius);
  void DropPlayerObjects(uint8_t player);
  void DropDesign(uint8_t design, uint8_t player);
  bool ReplaceDesign(uint8_t oldDesign, uint8_t newDesign, uint8_t player, uint8_t type);
  void UpdateTerraformPotential();
  void SendPendingMarkers();
  void CollectStatistics(double figures[16]);
  void GetScoreFigures(int32_t& resources, float& share, int32_t& balance);
  void FillPlanetTable(TObjectTable& table, bool onlyInView);
  void FillFleetTable(TObjectTable& table, bool onlyInView);
  void FillOtherTable(TObjectTable& table, bool onlyInView, uint8_t type);
  bool IsColonizationTarget(const TListObject* planet);

  // Lookups by key made so far (the object cache skips them).
  uint32_t Searches = 0;
  // Counts the messages and whole-world operations that may have changed
  // objects: the star map keeps a picture only while it stays the same.
  uint32_t Changes = 0;

 private:
  void LayOut();
  // Calls work for every object of the sector in y-list order (for one type
  // through the type list when type is not 0); work may remove the object.
  void ForEach(uint8_t type, const std::function<void(TListObject*)>& work);

  // The grid lives in one block of zeroed memory of its own (see LayOut).
  struct TSectorGridRelease {
    uint32_t Count;
    void operator()(TSector* sectors) const;
  };

  THeldKeys m_HeldKeys;  // declared first: it outlives the sectors that report to it
  std::unique_ptr<TSector[], TSectorGridRelease> m_pSectors;
  uint32_t m_Count = 0;
  std::vector<TCRelation> m_Relations;  // the most recent last
  TObjectKey m_CachedKey = {0xFFFFFFFFu, 0xFFFFFFFFu};
  TListObject* m_pCached = nullptr;
  // The find-by-name walk.
  uint32_t m_FoundSector = 0;
  TString m_FoundName;
  // While the planet table is filled: the planets own fleets go to colonise.
  std::unordered_set<const TObject*> m_ColonizeTargets;
  bool m_ColonizeTargetsKnown = false;
};

// Through the session's database; null without one.
TListObject* FindObject(const TObjectKey& key);

}  // namespace Game
