#include "client/model/world/core/objects.h"

#include <cstddef>
#include <cstdio>
#include <new>

#include "client/foundation/base/notify.h"
#include "client/foundation/base/report.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/heldobject.h"
#include "platform/kernel/kernel.h"

namespace Game {

namespace {

// The smallest stored records: a type byte and a list object with an empty
// memo; a star-map planet.
constexpr size_t kMinObjectRecord = 1 + kListObjectRecordSize;
constexpr size_t kStarMapPlanet = 12;
constexpr size_t kSectorHeader = 6 * 4 + 2 * 4;

void AppendTrace(const char* format, uint32_t a, uint32_t b, uint32_t c) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  Server().MessageTrace += buffer;
}

void NotifySelection(const TObject* object) {
  if (object == World().MapFocus) NotifyMainForm(nkMain, mnFocus, 0);
  if (object == World().SelectedObject) NotifyMainForm(nkMain, mnSelection, 0);
}

}  // namespace

TListObject* FindObject(const TObjectKey& key) {
  return World().ObjectDatabase != nullptr ? World().ObjectDatabase->FindObject(key) : nullptr;
}

TObjects::TObjects() {
  m_Count = SectorCount();
  // Up to 65,536 sectors of a few hundred bytes, nearly all zero: taken
  // zeroed from the system in large pages rather than cleared page by page.
  if (m_Count != 0) {
    void* block = Platform::AllocateLargeZeroed(size_t{m_Count} * sizeof(TSector));
    if (block == nullptr) throw std::bad_alloc();
    TSector* sectors = static_cast<TSector*>(block);
    for (uint32_t i = 0; i < m_Count; ++i) new (sectors + i) TSector();
    m_pSectors = std::unique_ptr<TSector[], TSectorGridRelease>(sectors, TSectorGridRelease{m_Count});
  }
  for (uint32_t i = 0; i < m_Count; ++i) m_pSectors[i].HeldKeys = &m_HeldKeys;
  LayOut();
  World().ObjectDatabase = this;
  NextGameSerial();
  ResetObjectCache();
  // A new game session reports again what the last one reported once.
  ResetReportOnce();
}

TObjects::~TObjects() {
  NextGameSerial();
  for (uint32_t i = 0; i < m_Count; ++i) m_pSectors[i].ReleaseFleets();
  if (World().DeletedObjects != nullptr) World().DeletedObjects->ReleaseFleets();
  // The selection never outlives the objects it points to.
  World().MapFocus = nullptr;
  World().SelectedObject = nullptr;
  World().PreviousSelectedObject = nullptr;
  m_pSectors.reset();
  FreeCRelations();
  if (World().ObjectDatabase == this) World().ObjectDatabase = nullptr;
}

void TObjects::TSectorGridRelease::operator()(TSector* sectors) const {
  for (uint32_t i = 0; i < Count; ++i) sectors[i].~TSector();
  Platform::FreeLargeZeroed(sectors, size_t{Count} * sizeof(TSector));
}

void TObjects::LayOut() {
  const int32_t perRow = Server().SectorsPerSide;
  for (int32_t r = 0; r < perRow; ++r)
    for (int32_t c = 0; c < perRow; ++c) {
      const uint32_t index = static_cast<uint32_t>(r * perRow + c);
      if (index >= m_Count) continue;
      TSector& s = m_pSectors[index];
      s.Column = c;
      s.Row = r;
      s.Rect.left = c * Server().SectorSize;
      s.Rect.top = r * Server().SectorSize;
      // The last column and row reach to the map's edge when the map side is
      // not a multiple of the grid side.
      s.Rect.right = c == perRow - 1 ? MapSize() - 1 : s.Rect.left + Server().SectorSize - 1;
      s.Rect.bottom = r == perRow - 1 ? MapSize() - 1 : s.Rect.top + Server().SectorSize - 1;
    }
}

TSector* TObjects::HoldingSector(int32_t x, int32_t y) {
  const int32_t index = HoldingSectorIndex(x, y);
  if (index < 0 || static_cast<uint32_t>(index) >= m_Count) return nullptr;
  return &m_pSectors[index];
}

bool TObjects::SectorsRead(TByteReader& in) {
  const int32_t perRow = Server().SectorsPerSide;
  const uint32_t sectors = SectorCount();
  for (int32_t r = 0; r < perRow; ++r)
    for (int32_t c = 0; c < perRow; ++c) {
      if (static_cast<uint32_t>(r * perRow + c) >= sectors) return false;
      uint32_t count = 0;
      if (!in.U32(count) || count > in.Remaining() / kStarMapPlanet) return false;
      for (uint32_t i = 0; i < count; ++i) {
        int32_t x = 0, y = 0;
        uint32_t idName = 0;
        in.I32(x);
        in.I32(y);
        in.U32(idName);
        const int32_t holder = HoldingSectorIndex(x, y);
        if (!in.Ok() || holder < 0 || static_cast<uint32_t>(holder) >= sectors) return false;
      }
    }
  return true;
}

bool TObjects::BuildSectors(TByteReader& in) {
  ++Changes;
  LayOut();
  const int32_t perRow = Server().SectorsPerSide;
  for (int32_t r = 0; r < perRow; ++r)
    for (int32_t c = 0; c < perRow; ++c) {
      const uint32_t index = static_cast<uint32_t>(r * perRow + c);
      if (index >= m_Count) return false;
      uint32_t count = 0;
      if (!in.U32(count) || count > in.Remaining() / kStarMapPlanet) return false;
      for (uint32_t i = 0; i < count; ++i) {
        TPoint p;
        uint32_t idName = 0;
        in.I32(p.x);
        in.I32(p.y);
        in.U32(idName);
        if (!in.Ok()) return false;
        // A planet off the map has no sector; one that lies beside the sector
        // that lists it goes to the sector that holds it.
        TSector* holder = HoldingSector(p.x, p.y);
        if (holder == nullptr) return false;
        TObject* created = CreateObjectByType(otPlanet);
        if (created == nullptr) return false;
        auto* planet = static_cast<TListObject*>(created);
        planet->Position = p;
        planet->Object.IdName = idName;
        holder->AppendUnordered(planet);
        ++holder->PlanetCount;
      }
    }
  for (uint32_t i = 0; i < m_Count; ++i) {
    m_pSectors[i].Rebuild();
  }
  return true;
}

bool TObjects::Save(TByteWriter& out) const {
  for (uint32_t i = 0; i < m_Count; ++i) {
    const TSector& s = m_pSectors[i];
    out.I32(s.Column).I32(s.Row).I32(s.Rect.left).I32(s.Rect.top).I32(s.Rect.right).I32(s.Rect.bottom);
    out.U32(s.PlanetCount);
    const size_t countAt = out.Size();
    out.U32(0);
    uint32_t n = 0;
    for (const TListObject* o = s.Head(lsY); o != nullptr; o = o->NextY()) {
      if (!o->WritesRecord()) continue;
      out.U8(o->Object.IdType);
      if (!o->Save(out)) return false;
      ++n;
    }
    out.PatchU32(countAt, n);
  }
  WriteTargetKey(out, World().SelectedObject);
  return true;
}

bool TObjects::Load(TByteReader& in) {
  ++Changes;
  FreeCRelations();
  for (uint32_t i = 0; i < m_Count; ++i) {
    TSector& s = m_pSectors[i];
    int32_t column = 0, row = 0;
    TRect rect{};
    uint32_t planets = 0, n = 0;
    in.I32(column);
    in.I32(row);
    in.I32(rect.left);
    in.I32(rect.top);
    in.I32(rect.right);
    in.I32(rect.bottom);
    in.U32(planets);
    in.U32(n);
    if (!in.Ok() || n > in.Remaining() / kMinObjectRecord) {
      FreeCRelations();
      return false;
    }
    // A sector laid out differently belongs to another map.
    if (column != s.Column || row != s.Row || !(rect == s.Rect)) {
      LogMessage("Error TObjects::Load() sector %u does not match the map", i);
      FreeCRelations();
      return false;
    }
    s.PlanetCount = planets;
    for (uint32_t k = 0; k < n; ++k) {
      uint8_t type = 0;
      if (!in.U8(type)) {
        FreeCRelations();
        return false;
      }
      if (type == otDeepSpace) {
        LogMessage("Error TObjects::Load() a point of open space cannot be placed");
        FreeCRelations();
        return false;
      }
      TObject* created = CreateObjectByType(type);
      if (created == nullptr) {
        FreeCRelations();
        return false;
      }
      auto* object = static_cast<TListObject*>(created);
      if (!object->Load(in) || object->Object.IdType != type || !s.Contains(object->Position.x, object->Position.y)) {
        delete object;
        FreeCRelations();
        return false;
      }
      object->Object.Flags &= static_cast<uint8_t>(~ofRemoved);
      s.AppendUnordered(object);
    }
    s.Rebuild();
  }
  TObjectKey selected;
  if (!selected.Read(in)) {
    FreeCRelations();
    return false;
  }
  if (!selected.IsNone()) AddCRelation(selected, [](TListObject* o) { World().SelectedObject = o; });
  return ResolveCRelations();
}

bool TObjects::SaveRepairData(TByteWriter& out) const {
  for (uint32_t i = 0; i < m_Count; ++i) {
    const TSector& s = m_pSectors[i];
    const size_t countAt = out.Size();
    out.U32(0);
    uint32_t m = 0;
    for (const TListObject* o = s.Head(lsY); o != nullptr; o = o->NextY()) {
      if (o->KeptInRepair()) {
        if (!o->WritesRecord()) continue;
        out.U8(1).U8(o->Object.IdType);
        if (!o->Save(out)) return false;
        ++m;
      } else if (!o->Memo.IsEmpty()) {
        out.U8(0);
        MakeObjectKey(o).Write(out);
        WriteMemo(out, o->Memo);
        ++m;
      }
    }
    out.PatchU32(countAt, m);
  }
  return true;
}

bool TObjects::LoadRepairData(TByteReader& in, bool apply) {
  if (apply) ++Changes;
  // References read with a record point into its object: they go with it
  // whenever the object is not kept, and all of them when the part fails.
  const size_t pending = m_Relations.size();
  const auto fail = [this, pending] {
    m_Relations.erase(m_Relations.begin() + static_cast<std::ptrdiff_t>(pending), m_Relations.end());
    return false;
  };
  for (uint32_t i = 0; i < m_Count; ++i) {
    uint32_t m = 0;
    // The smallest entry: kind, key and an empty memo.
    if (!in.U32(m) || m > in.Remaining() / 10) return fail();
    for (uint32_t k = 0; k < m; ++k) {
      uint8_t kind = 0;
      if (!in.U8(kind)) return fail();
      if (kind == 0) {
        TObjectKey key;
        TString memo;
        if (!key.Read(in) || !ReadZeroText(in, memo)) return fail();
        if (!apply) continue;
        if (TListObject* o = FindObject(key)) o->Memo = memo;
        continue;
      }
      // Only the player's own markers the server has not confirmed are kept
      // whole in the file.
      uint8_t type = 0;
      if (!in.U8(type) || type != otMarker) return fail();
      TObject* created = CreateObjectByType(type);
      if (created == nullptr) return fail();
      auto* object = static_cast<TListObject*>(created);
      const size_t before = m_Relations.size();
      if (!object->Load(in) || object->Object.IdType != type) {
        delete object;
        return fail();
      }
      object->Object.Flags &= static_cast<uint8_t>(~ofRemoved);
      TSector* holder = HoldingSector(object->Position.x, object->Position.y);
      if (!apply || FindObject(MakeObjectKey(object)) != nullptr || holder == nullptr) {
        m_Relations.erase(m_Relations.begin() + static_cast<std::ptrdiff_t>(before), m_Relations.end());
        delete object;
        continue;
      }
      SectorInsertObject(holder, object);
    }
  }
  if (!apply) return true;
  return ResolveCRelations();
}

TListObject* TObjects::FindObject(const TObjectKey& key) {
  if (key.Type() == otDeepSpace || key.IsNone()) return nullptr;
  ++Searches;
  const uint32_t s = key.Sector();
  if (s < m_Count) {
    if (TListObject* o = m_pSectors[s].Find(key)) return o;
  }
  // The key's sector is a hint only: the object may have moved since. A key
  // that no sector holds (a new object's first message) ends here instead.
  if (!m_HeldKeys.Kept()) {
    m_HeldKeys.Start();
    for (uint32_t i = 0; i < m_Count; ++i)
      for (const TListObject* o = m_pSectors[i].Head(lsY); o != nullptr; o = o->NextY()) m_HeldKeys.Add(o);
  }
  if (!m_HeldKeys.Holds(key.Type(), key.IdName)) return nullptr;
  for (uint32_t i = 0; i < m_Count; ++i) {
    if (i == s) continue;
    if (TListObject* o = m_pSectors[i].Find(key)) return o;
  }
  return nullptr;
}

bool TObjects::CachePObj(TByteReader& in, const TMessageContext& message) {
  ++Changes;
  TObjectKey key;
  if (!key.Read(in)) return false;
  if (!(key == m_CachedKey) || m_pCached == nullptr) {
    m_CachedKey = key;
    m_pCached = FindObject(key);
  }
  if (TListObject* object = m_pCached) {
    AppendTrace("CachePObj IdType:%d,IdOwner:%d,IdName:%d ", object->Object.IdType, object->Object.IdOwner,
                object->Object.IdName);
    if (!object->TM(in, message)) {
      ResetObjectCache();
      return false;
    }
    NotifySelection(object);
    return true;
  }
  AppendTrace("CC1 Type:%d,IdOwner:%d,IdName:%d ", key.Type(), key.Owner(), key.IdName);
  if (key.Type() == otDeepSpace || key.Type() == otPlanet) {
    ResetObjectCache();
    return false;
  }
  m_CachedKey = key;
  TObject* created = CreateObjectByType(key.Type());
  if (created == nullptr) {
    ResetObjectCache();
    return false;
  }
  auto* object = static_cast<TListObject*>(created);
  object->Object.IdOwner = key.Owner();
  object->Object.IdName = key.IdName;
  Server().MessageTrace += "CC2 ";
  if (!object->TM(in, message)) {
    // A handler that failed part-way may still have placed the object.
    if (object->Sector != nullptr) SectorRemoveObject(object->Sector, object);
    if (!object->IsRemoved()) delete object;
    ResetObjectCache();
    return false;
  }
  if (object->LastUpdate == 0 && !object->IsRemoved()) {
    if (object->Sector != nullptr) SectorRemoveObject(object->Sector, object);
    object->Object.Flags |= ofRemoved;
    delete object;
    ResetObjectCache();
    return true;
  }
  if (object->IsRemoved()) {
    ResetObjectCache();
    return true;
  }
  NotifySelection(object);
  return true;
}

void TObjects::ResetObjectCache() {
  m_CachedKey = {0xFFFFFFFFu, 0xFFFFFFFFu};
  m_pCached = nullptr;
}

void TObjects::ForgetCachedObject(const TObject* object) {
  if (object != nullptr && m_pCached == object) ResetObjectCache();
}

void TObjects::AddCRelation(const TObjectKey& key, std::function<void(TListObject*)> apply) {
  m_Relations.push_back({key, std::move(apply)});
}

bool TObjects::ResolveCRelations() {
  ++Changes;
  // The most recently added first. A key that no object answers any more
  // resolves to null: a reference to an object that has left the world must not
  // make the whole database unreadable.
  for (auto it = m_Relations.rbegin(); it != m_Relations.rend(); ++it) it->Apply(FindObject(it->Key));
  FreeCRelations();
  return true;
}

void TObjects::FreeCRelations() { m_Relations.clear(); }

void TObjects::ForEach(uint8_t type, const std::function<void(TListObject*)>& work) {
  // The next object is on its way while the work is done on this one: a walk
  // over tens of thousands of objects otherwise waits for each in turn.
  for (uint32_t i = 0; i < m_Count; ++i) {
    TSector& s = m_pSectors[i];
    if (type == 0) {
      TListObject* o = s.Head(lsY);
      while (o != nullptr) {
        TListObject* next = o->NextY();
        __builtin_prefetch(next);
        work(o);
        o = next;
      }
    } else {
      TListObject* o = s.FirstOfType(type);
      while (o != nullptr && o->Object.IdType == type) {
        TListObject* next = o->NextType();
        __builtin_prefetch(next);
        work(o);
        o = next;
      }
    }
  }
}

}  // namespace Game
