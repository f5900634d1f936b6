#include "client/model/world/core/sector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/heldkeys.h"

namespace Game {

namespace {

constexpr int kHead = 0;
constexpr int kTail = kSectorSlots - 1;

int32_t Distance(const TPoint& p, const TListObject* o) {
  const double dx = static_cast<double>(o->Position.x) - p.x;
  const double dy = static_cast<double>(o->Position.y) - p.y;
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

int64_t ListKey(const TListObject* object, int list) {
  switch (list) {
    case lsY:
      return object->Position.y;
    case lsId:
      return object->Object.IdName;
    default:
      return object->Object.IdType;
  }
}

TSector::~TSector() {
  TListObject* o = Head(lsY);
  while (o != nullptr) {
    TListObject* next = o->Next[lsY];
    o->Sector = nullptr;
    delete o;
    o = next;
  }
}

int TSector::Bucket(int list, int64_t key) const {
  const int64_t h = ListKey(Head(list), list);
  const int64_t t = ListKey(Tail(list), list);
  if (key <= h) return 0;
  if (key >= t) return 100;
  const int64_t step = (t - h) / 101;
  const int64_t b = step != 0 ? (key - h) / step : key - h;
  return b > 100 ? 100 : static_cast<int>(b);
}

namespace {

// Whether an object's bucket is at least k (1 to 100), told by comparing its
// key with the start of bucket k instead of dividing: a key v above the head's
// h lies in bucket k or beyond when v reaches the tail's key t or when
// v - h >= k x unit (unit the step, 1 when the step is 0). Bucket 0 holds the
// keys up to h.
struct TBucketStarts {
  TBucketStarts(int list, int64_t h, int64_t t) : list(list), h(h), t(t) {
    const int64_t step = (t - h) / 101;
    unit = step != 0 ? step : 1;
  }
  bool AtLeast(const TListObject* o, int k) const {
    const int64_t v = ListKey(o, list);
    return v > h && (v >= t || v - h >= k * unit);
  }
  bool Is(const TListObject* o, int k) const { return AtLeast(o, k) && (k == 100 || !AtLeast(o, k + 1)); }
  int list;
  int64_t h, t, unit = 1;
};

}  // namespace

// Slot k must hold the first object of bucket k. Buckets never decrease along
// the list, so that object is the first whose bucket is at least k, provided
// its bucket is k. Each slot is found by walking from where it pointed before
// the key range changed: new tail or head keys mostly move the bucket starts
// by a few objects, so bringing the slots up to date after a run of new tails
// costs a few steps a slot instead of a pass over the whole list. A walk that
// grows longer than the list itself (a far jump of the key range) gives way to
// the plain pass from the head.
void TSector::RebuildIndex(int list) const {
  TListObject** slots = Slots(list);
  m_StaleSlots &= static_cast<uint8_t>(~(1u << list));
  if (slots == nullptr) return;
  TListObject* head = Head(list);
  if (head == nullptr) {
    for (int k = 1; k <= 100; ++k) slots[k] = nullptr;
    return;
  }
  // A walk over every slot costs at least a step a slot: a list shorter than
  // the index is quicker to pass once from the head.
  if (ObjectCount < kSectorSlots) return RebuildIndexFromHead(list);
  const TBucketStarts starts(list, ListKey(head, list), ListKey(Tail(list), list));

  // Every slot points into the list, out of date or not (callers take an
  // object out of the slots before it leaves), so each is a valid place to
  // start walking from.
  uint64_t budget = static_cast<uint64_t>(ObjectCount) + 100;
  TListObject* previous = head;  // the first object of bucket k - 1 or beyond
  for (int k = 1; k <= 100; ++k) {
    TListObject* o = slots[k] != nullptr ? slots[k] : previous;
    if (o == nullptr) {
      slots[k] = nullptr;
      continue;
    }
    if (starts.AtLeast(o, k)) {
      while (o->Prev[list] != nullptr && starts.AtLeast(o->Prev[list], k)) {
        o = o->Prev[list];
        if (budget-- == 0) return RebuildIndexFromHead(list);
      }
    } else {
      while (o != nullptr && !starts.AtLeast(o, k)) {
        o = o->Next[list];
        if (budget-- == 0) return RebuildIndexFromHead(list);
      }
    }
    previous = o;
    slots[k] = o != nullptr && starts.Is(o, k) ? o : nullptr;
  }
}

void TSector::RebuildIndexFromHead(int list) const {
  TListObject** slots = Slots(list);
  if (slots == nullptr) return;
  for (int k = 1; k <= 100; ++k) slots[k] = nullptr;
  TListObject* head = Head(list);
  if (head == nullptr) return;
  const TBucketStarts starts(list, ListKey(head, list), ListKey(Tail(list), list));
  // One pass: the bucket only grows along the list, so the bucket of each
  // object is found from the one before, and its first object fills the slot.
  int bucket = 0;
  for (TListObject* o = head; o != nullptr; o = o->Next[list]) {
    if (bucket == 100) break;
    if (!starts.AtLeast(o, bucket + 1)) continue;
    do ++bucket;
    while (bucket < 100 && starts.AtLeast(o, bucket + 1));
    slots[bucket] = o;
  }
}

// The object was linked somewhere inside the list (neither head nor tail
// changed): it starts its bucket when the object before it lies in a lower one.
void TSector::FixSlotAfterLink(int list, TListObject* object) {
  TListObject** slots = Slots(list);
  if (slots == nullptr || IsStale(list)) return;
  const int b = Bucket(list, ListKey(object, list));
  if (b < 1 || b > 100) return;
  TListObject* prev = object->Prev[list];
  if (slots[b] == nullptr || prev == nullptr || Bucket(list, ListKey(prev, list)) != b) slots[b] = object;
}

void TSector::TakeSlotsWhenFull() {
  if (m_pSlots || ObjectCount < kSectorSlots) return;
  m_pSlots = std::make_unique<TSlots>();
  m_StaleSlots = 7;
}

TListObject* TSector::Slot(int list, int k) const {
  if (k <= 0) return Head(list);
  if (k >= kSectorSlots - 1) return Tail(list);
  if (TListObject** slots = Slots(list)) {
    Freshen(list);
    return slots[k];
  }
  // A sector without slots: the first object of the bucket, as they would hold it.
  for (TListObject* o = Head(list); o != nullptr; o = o->Next[list]) {
    const int b = Bucket(list, ListKey(o, list));
    if (b == k) return o;
    if (b > k) break;
  }
  return nullptr;
}

namespace {

void LinkBefore(int list, TListObject* object, TListObject* next) {
  TListObject* prev = next->Prev[list];
  object->Prev[list] = prev;
  object->Next[list] = next;
  next->Prev[list] = object;
  if (prev != nullptr) prev->Next[list] = object;
}

void LinkAfter(int list, TListObject* object, TListObject* prev) {
  TListObject* next = prev->Next[list];
  object->Prev[list] = prev;
  object->Next[list] = next;
  prev->Next[list] = object;
  if (next != nullptr) next->Prev[list] = object;
}

}  // namespace

void TSector::InsertInto(int list, TListObject* object) {
  const int64_t k = ListKey(object, list);
  TListObject* head = Head(list);
  if (head == nullptr) {
    object->Prev[list] = object->Next[list] = nullptr;
    SetHead(list, object);
    SetTail(list, object);
    return;
  }
  TListObject* tail = Tail(list);
  if (k <= ListKey(head, list)) {
    object->Prev[list] = nullptr;
    LinkBefore(list, object, head);
    SetHead(list, object);
    // Every bucket start may move; the next reader finds them again.
    if (ListKey(head, list) != k) MarkStale(list);
    return;
  }
  if (k >= ListKey(tail, list)) {
    object->Next[list] = nullptr;
    LinkAfter(list, object, tail);
    SetTail(list, object);
    if (ListKey(tail, list) != k) MarkStale(list);
    return;
  }
  TListObject** slots = Slots(list);
  if (slots == nullptr) {
    // The tail's key is above k, so the walk always stops on an object.
    TListObject* o = head;
    while (ListKey(o, list) < k) o = o->Next[list];
    LinkBefore(list, object, o);
    return;
  }
  Freshen(list);
  // Bucket 0 reaches past the head's key up to the first bucket's start.
  const int b = Bucket(list, k);
  if (TListObject* o = b == kHead ? head : slots[b]) {
    if (ListKey(o, list) < k) {
      while (o != nullptr && ListKey(o, list) < k) o = o->Next[list];
      LinkBefore(list, object, o != nullptr ? o : tail);
    } else {
      LinkBefore(list, object, o);
      if (b != kHead) slots[b] = object;
    }
    return;
  }
  slots[b] = object;
  int at = b + 1;
  while (at < kTail && slots[at] == nullptr) ++at;
  LinkBefore(list, object, at < kTail ? slots[at] : tail);
}

void TSector::RemoveFrom(int list, TListObject* object, int64_t key) {
  TListObject** slots = Slots(list);
  TListObject* prev = object->Prev[list];
  TListObject* next = object->Next[list];
  const bool head = object == Head(list);
  const bool tail = object == Tail(list);
  if (slots != nullptr && !IsStale(list) && !head && !tail) {
    const int b = Bucket(list, key);
    if (b >= 1 && b <= 100 && slots[b] == object)
      slots[b] = (next != nullptr && Bucket(list, ListKey(next, list)) == b) ? next : nullptr;
  }
  // Slots out of date are found again by walks from where they point: none
  // may keep the object.
  if (slots != nullptr && (IsStale(list) || head || tail))
    std::replace(slots + 1, slots + kTail, object, next != nullptr ? next : prev);
  if (prev != nullptr) prev->Next[list] = next;
  else SetHead(list, next);
  if (next != nullptr) next->Prev[list] = prev;
  else SetTail(list, prev);
  if (Head(list) == nullptr) {
    if (slots != nullptr) std::fill(slots, slots + kSectorSlots, nullptr);
    m_StaleSlots &= static_cast<uint8_t>(~(1u << list));
  } else if (head || tail) {
    MarkStale(list);
  }
}

void TSector::DetectNeighbours(TListObject* object) {
  const int32_t x = object->Position.x;
  const int32_t y = object->Position.y;
  for (TListObject* o = object->Prev[lsY]; o != nullptr && o->Position.y == y; o = o->Prev[lsY])
    if (o->Position.x == x) {
      JoinNeighbours(o, object);
      return;
    }
  for (TListObject* o = object->Next[lsY]; o != nullptr && o->Position.y == y; o = o->Next[lsY])
    if (o->Position.x == x) {
      JoinNeighbours(o, object);
      return;
    }
}

void SectorInsertObject(TSector* sector, TListObject* object) {
  ++sector->ObjectCount;
  sector->TakeSlotsWhenFull();
  object->Sector = sector;
  if (sector->HeldKeys != nullptr) sector->HeldKeys->Add(object);
  for (int list = 0; list < 3; ++list) sector->InsertInto(list, object);
  sector->NoteFirstOfType(object);
  sector->DetectNeighbours(object);
}

void SectorRemoveObject(TSector* sector, TListObject* object) {
  LeaveNeighbours(object);
  sector->ForgetFirstOfType(object);
  for (int list = 0; list < 3; ++list) sector->RemoveFrom(list, object, ListKey(object, list));
  if (sector->HeldKeys != nullptr) sector->HeldKeys->Remove(object);
  if (sector->ObjectCount > 0) --sector->ObjectCount;
  object->Sector = nullptr;
}

void SectorMoveObject(TSector* sector, TListObject* object, int32_t oldY) {
  const int32_t y = object->Position.y;
  if (y != oldY) {
    if (sector->IsStale(lsY)) {
      // The list is in order under the object's old key, not yet its new one.
      object->Position.y = oldY;
      sector->Freshen(lsY);
      object->Position.y = y;
    }
    TListObject** slots = sector->Slots(lsY);
    TListObject* prev = object->Prev[lsY];
    TListObject* next = object->Next[lsY];
    const bool wasEnd = object == sector->Head(lsY) || object == sector->Tail(lsY);
    bool rebuild = wasEnd;
    if (prev != nullptr && prev->Position.y > y) {
      TListObject* after = prev;
      while (after != nullptr && after->Position.y > y) after = after->Prev[lsY];
      sector->RemoveFrom(lsY, object, oldY);
      if (after == nullptr) {
        object->Prev[lsY] = nullptr;
        TListObject* head = sector->Head(lsY);
        sector->SetHead(lsY, object);
        object->Next[lsY] = head;
        head->Prev[lsY] = object;
        rebuild = true;
      } else {
        LinkAfter(lsY, object, after);
      }
    } else if (next != nullptr && next->Position.y < y) {
      TListObject* before = next;
      while (before != nullptr && before->Position.y < y) before = before->Next[lsY];
      sector->RemoveFrom(lsY, object, oldY);
      if (before == nullptr) {
        object->Next[lsY] = nullptr;
        TListObject* tail = sector->Tail(lsY);
        sector->SetTail(lsY, object);
        object->Prev[lsY] = tail;
        tail->Next[lsY] = object;
        rebuild = true;
      } else {
        LinkBefore(lsY, object, before);
      }
    } else if (slots != nullptr && !wasEnd && sector->Bucket(lsY, oldY) != sector->Bucket(lsY, y)) {
      // In place, but in another bucket.
      const int b = sector->Bucket(lsY, oldY);
      if (b >= 1 && b <= 100 && slots[b] == object)
        slots[b] = (next != nullptr && sector->Bucket(lsY, next->Position.y) == b) ? next : nullptr;
    }
    if (rebuild || wasEnd) sector->RebuildIndex(lsY);
    else sector->FixSlotAfterLink(lsY, object);
  }
  LeaveNeighbours(object);
  sector->DetectNeighbours(object);
}

TListObject* TSector::Find(const TObjectKey& key) const {
  // Beyond the tail needs no index: a login's new objects are looked up there.
  if (Head(lsId) == nullptr || key.IdName > Tail(lsId)->Object.IdName) return nullptr;
  TListObject* start = Head(lsId);
  if (TListObject** slots = Slots(lsId)) {
    Freshen(lsId);
    const int b = Bucket(lsId, key.IdName);
    start = b == kHead ? Head(lsId) : slots[b];
  }
  for (TListObject* o = start; o != nullptr && o->Object.IdName <= key.IdName; o = o->Next[lsId]) {
    if (o->Object.IdName != key.IdName) continue;
    if (key.Type() == otPlanet) {
      if (o->Object.IdType == otPlanet) return o;
    } else if (o->Object.IdOwner == key.Owner() && o->Object.IdType == key.Type()) {
      return o;
    }
  }
  return nullptr;
}

void TSector::AppendUnordered(TListObject* object) {
  object->Sector = this;
  for (int list = 0; list < 3; ++list) object->Prev[list] = object->Next[list] = nullptr;
  // At the tail, so that a sector read back keeps the stored order of equal keys.
  TListObject* tail = Tail(lsY);
  object->Prev[lsY] = tail;
  if (tail != nullptr) tail->Next[lsY] = object;
  else SetHead(lsY, object);
  SetTail(lsY, object);
  ++ObjectCount;
  if (HeldKeys != nullptr) HeldKeys->Add(object);
}

void TSector::Rebuild() {
  std::vector<TListObject*> all;
  for (TListObject* o = Head(lsY); o != nullptr; o = o->Next[lsY]) all.push_back(o);
  for (auto& ends : m_Ends) ends[0] = ends[1] = nullptr;
  if (m_pSlots) *m_pSlots = TSlots();
  m_StaleSlots = 0;
  std::fill(std::begin(m_FirstOfType), std::end(m_FirstOfType), nullptr);
  ObjectCount = static_cast<uint32_t>(all.size());
  if (all.empty()) return;
  if (!m_pSlots && ObjectCount >= kSectorSlots) m_pSlots = std::make_unique<TSlots>();

  auto link = [&](int list) {
    for (size_t i = 0; i < all.size(); ++i) {
      all[i]->Prev[list] = i > 0 ? all[i - 1] : nullptr;
      all[i]->Next[list] = i + 1 < all.size() ? all[i + 1] : nullptr;
    }
    SetHead(list, all.front());
    SetTail(list, all.back());
    // No slot is left to start from: one pass from the head.
    RebuildIndexFromHead(list);
  };

  std::stable_sort(all.begin(), all.end(), [](const TListObject* a, const TListObject* b) {
    if (a->Position.y != b->Position.y) return a->Position.y < b->Position.y;
    return a->Position.x < b->Position.x;
  });
  link(lsY);
  for (size_t i = 1; i < all.size(); ++i) {
    TListObject* a = all[i - 1];
    TListObject* b = all[i];
    if (a->Position.x != b->Position.x || a->Position.y != b->Position.y) continue;
    if (a->Neighbours == nullptr) (new TNeighbours())->Add(a);
    if (b->Neighbours != a->Neighbours) {
      if (b->Neighbours != nullptr) LeaveNeighbours(b);
      a->Neighbours->Add(b);
    }
  }

  std::stable_sort(all.begin(), all.end(), [](const TListObject* a, const TListObject* b) {
    if (a->Object.IdName != b->Object.IdName) return a->Object.IdName < b->Object.IdName;
    return a->Object.IdOwner < b->Object.IdOwner;
  });
  link(lsId);

  std::stable_sort(all.begin(), all.end(), [](const TListObject* a, const TListObject* b) {
    if (a->Object.IdType != b->Object.IdType) return a->Object.IdType < b->Object.IdType;
    return a->Position.y < b->Position.y;
  });
  link(lsType);
  for (TListObject* o : all) NoteFirstOfType(o);
}

void TSector::ReleaseFleets() {
  for (TListObject* o = FirstOfType(otFleet); o != nullptr && o->Object.IdType == otFleet; o = o->Next[lsType])
    o->ReleaseWayPoints();
}

TListObject* TSector::FirstOfType(uint8_t type) const {
  // A key holds the type code in four bits: no object has a code of 16 or more.
  return type < kTypeFirsts ? m_FirstOfType[type] : nullptr;
}

// The object is linked into the type list: it is the first of its type when
// the one before it is of another.
void TSector::NoteFirstOfType(TListObject* object) {
  const uint8_t type = object->Object.IdType;
  if (type >= kTypeFirsts) return;
  const TListObject* prev = object->Prev[lsType];
  if (prev == nullptr || prev->Object.IdType != type) m_FirstOfType[type] = object;
}

// The object is about to leave the type list.
void TSector::ForgetFirstOfType(TListObject* object) {
  const uint8_t type = object->Object.IdType;
  if (type >= kTypeFirsts || m_FirstOfType[type] != object) return;
  TListObject* next = object->Next[lsType];
  m_FirstOfType[type] = next != nullptr && next->Object.IdType == type ? next : nullptr;
}

TListObject* TSector::StartOfY(int64_t yLow, int64_t yHigh) const {
  TListObject* head = Head(lsY);
  if (head == nullptr) return nullptr;
  TListObject** slots = Slots(lsY);
  if (slots == nullptr) return head->Position.y <= yHigh ? head : nullptr;
  Freshen(lsY);
  const int b = Bucket(lsY, yLow);
  if (b == kHead) return head;
  TListObject* start = slots[b];
  if (start != nullptr) return start;
  for (int at = b + 1; at < kTail && start == nullptr; ++at) start = slots[at];
  if (start == nullptr) start = Tail(lsY);
  return start->Position.y <= yHigh ? start : nullptr;
}

TListObject* TSector::HitTest(const TPoint& p, uint8_t filter, int32_t& radius) const {
  if (Head(lsY) == nullptr) return nullptr;
  int64_t r = radius;
  const int64_t yLow = static_cast<int64_t>(p.y) - r;
  int64_t yHigh = static_cast<int64_t>(p.y) + r;
  int64_t xLow = static_cast<int64_t>(p.x) - r;
  int64_t xHigh = static_cast<int64_t>(p.x) + r;

  TListObject* best = nullptr;
  for (TListObject* o = StartOfY(yLow, yHigh); o != nullptr && o->Position.y <= yHigh; o = o->Next[lsY]) {
    if (o->Position.y < yLow || o->Position.x < xLow || o->Position.x > xHigh) continue;
    if ((filter != 255 && filter != o->Object.IdType) || o->IsHidden()) continue;
    const int32_t d = Distance(p, o);
    if (d > r) continue;
    best = o;
    r = d;
    yHigh = static_cast<int64_t>(p.y) + d;
    xLow = static_cast<int64_t>(p.x) - d;
    xHigh = static_cast<int64_t>(p.x) + d;
  }
  radius = static_cast<int32_t>(r);
  if (best != nullptr && best->Neighbours != nullptr) {
    for (TListObject* o : best->Neighbours->GetSortedObjects())
      if (!o->IsHidden()) return o;
  }
  return best;
}

TListObject* TSector::FindByName(const char* text, uint8_t kind, uint8_t owner, TString& rememberedName) {
  if (const char* hash = std::strchr(text, '#'); hash != nullptr && hash[1] != 0) {
    uint64_t number = 0;
    int digits = 0;
    for (const char* c = hash + 1; *c != 0 && digits < 10; ++c) {
      if (*c < '0' || *c > '9') continue;
      number = number * 10 + static_cast<uint64_t>(*c - '0');
      ++digits;
    }
    // Ten digits may pass 32 bits: such a number names no object.
    if (digits > 0 && number <= UINT32_MAX) {
      if (TListObject* o = Find(TObjectKey::Make(kind, owner, 0, static_cast<uint32_t>(number)))) return o;
    }
  }
  const bool ownerBlind = kind == otPlanet || kind == otWormhole || kind == otBattle;
  for (TListObject* o = Head(lsId); o != nullptr; o = o->Next[lsId]) {
    if (o->Object.IdType != kind || (!ownerBlind && o->Object.IdOwner != owner)) continue;
    TString name = o->GetName();
    name.ToUpper();
    if (name.Find(text) < 0) continue;
    const bool exact = name == text;
    if (exact || (!(name == rememberedName) && o->Object.IdName >= FoundIdName)) {
      rememberedName = name;
      FoundIdName = o->Object.IdName;
      return o;
    }
  }
  FoundIdName = 0;
  return nullptr;
}

TListObject* TSector::NextOwn(const TListObject* cursor, uint8_t type) const {
  const uint8_t self = WorldPlayers().SelfNumber();
  for (TListObject* o = cursor != nullptr ? cursor->Next[lsY] : Head(lsY); o != nullptr; o = o->Next[lsY])
    if (o->Object.IdOwner == self && o->Object.IdType == type && !o->IsHidden()) return o;
  return nullptr;
}

TListObject* TSector::PrevOwn(const TListObject* cursor, uint8_t type) const {
  const uint8_t self = WorldPlayers().SelfNumber();
  for (TListObject* o = cursor != nullptr ? cursor->Prev[lsY] : Tail(lsY); o != nullptr; o = o->Prev[lsY])
    if (o->Object.IdOwner == self && o->Object.IdType == type && !o->IsHidden()) return o;
  return nullptr;
}

}  // namespace Game
