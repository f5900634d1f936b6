/*
 * Keeps production items in a singly linked list that owns them, with m_Count tracking its length.
 * Append, Insert and DeleteItem adjust the count, whereas Unlink leaves it alone so that the move
 * operations can take an item out and link it again. Lookups walk from the head and compare ids or
 * pointers; the counting methods at the end supply the totals that the planet limits are checked
 * against. The dialogs used while adding items are reached through one shared pointer.
 */
#include "client/model/players/production/productionqueue.h"

#include "client/model/players/production/productionqueueitem.h"
#include "client/model/players/tech/basetechnology.h"

namespace Game {

namespace {
// Not owned: whoever installs the pickers must keep them alive or set null again.
TProductionPickers* g_pPickers = nullptr;
}  // namespace

void SetProductionPickers(TProductionPickers* pickers) { g_pPickers = pickers; }
TProductionPickers* ProductionPickers() { return g_pPickers; }

TProductionQueue::TProductionQueue(const TProductionQueue& other) {
  // Append resets Next on each copy, so the new list never links into the other one.
  for (const TProductionQueueItem* p = other.m_pHead; p != nullptr; p = p->Next) Append(new TProductionQueueItem(*p));
  m_Count = other.m_Count;
}

TProductionQueue::~TProductionQueue() { Clear(); }

void TProductionQueue::Save(TByteWriter& out) const {
  out.U8(m_Count);
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next) p->Save(out);
}

bool TProductionQueue::Load(TByteReader& in) {
  uint8_t n = 0;
  if (!in.U8(n)) return false;
  for (uint8_t i = 0; i < n; ++i) {
    auto* item = new TProductionQueueItem();
    if (!item->Load(in)) {
      // An item that failed to load is not linked yet, so it has to be freed here.
      delete item;
      return false;
    }
    Append(item);
  }
  return true;
}

TProductionQueueItem* TProductionQueue::Item(uint32_t position) const {
  TProductionQueueItem* p = m_pHead;
  // A position past the end yields null.
  for (; p != nullptr && position > 0; --position) p = p->Next;
  return p;
}

bool TProductionQueue::Contains(const TProductionQueueItem* item) const {
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next)
    if (p == item) return true;
  return false;
}

TProductionQueueItem* TProductionQueue::FindItem(uint8_t id) const {
  for (TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next)
    if (p->Id == id) return p;
  return nullptr;
}

int TProductionQueue::IndexOf(uint8_t id) const {
  int n = 0;
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next, ++n)
    if (p->Id == id) return n;
  // An unknown id yields the number of items, one past the last index, so 0 on an empty queue.
  return n;
}

void TProductionQueue::Clear() {
  while (m_pHead != nullptr) {
    // Next must be read before the item is freed.
    TProductionQueueItem* next = m_pHead->Next;
    delete m_pHead;
    m_pHead = next;
  }
  m_Count = 0;
}

void TProductionQueue::RemoveAutoBuild() {
  // Walking the address of the link rather than the item lets the head be removed like any other.
  // After a removal the link stays put, since it already leads to the next item.
  TProductionQueueItem** link = &m_pHead;
  while (*link != nullptr) {
    TProductionQueueItem* p = *link;
    if (p->IsAutoBuild()) {
      *link = p->Next;
      delete p;
      --m_Count;
    } else {
      link = &p->Next;
    }
  }
}

void TProductionQueue::Append(TProductionQueueItem* item) {
  item->Next = nullptr;
  TProductionQueueItem** link = &m_pHead;
  while (*link != nullptr) link = &(*link)->Next;
  *link = item;
  ++m_Count;
}

// A null result is ambiguous, as the head has no predecessor either; found tells the two cases
// apart.
TProductionQueueItem* TProductionQueue::Predecessor(const TProductionQueueItem* item, bool& found) const {
  TProductionQueueItem* before = nullptr;
  for (TProductionQueueItem* p = m_pHead; p != nullptr; before = p, p = p->Next) {
    if (p == item) {
      found = true;
      return before;
    }
  }
  found = false;
  return nullptr;
}

// Neither frees the item nor changes m_Count; the caller does one or the other, or links the item
// again.
void TProductionQueue::Unlink(TProductionQueueItem* item) {
  bool found = false;
  TProductionQueueItem* before = Predecessor(item, found);
  if (!found) return;
  (before ? before->Next : m_pHead) = item->Next;
  item->Next = nullptr;
}

// The item must not be in a queue already, because its Next is overwritten.
void TProductionQueue::Insert(TProductionQueueItem* item, TProductionQueueItem* after) {
  if (after != nullptr && Contains(after)) {
    item->Next = after->Next;
    after->Next = item;
  } else {
    item->Next = m_pHead;
    m_pHead = item;
  }
  ++m_Count;
}

void TProductionQueue::DeleteItem(TProductionQueueItem* item) {
  if (item == nullptr || !Contains(item)) return;
  Unlink(item);
  delete item;
  --m_Count;
}

void TProductionQueue::MoveUp(TProductionQueueItem* item) {
  bool found = false;
  TProductionQueueItem* before = Predecessor(item, found);
  if (!found || before == nullptr) return;
  bool ignored = false;
  TProductionQueueItem* beforeBefore = Predecessor(before, ignored);
  // Moving C up in A, B, C: B takes over C's successor, C points to B, and A, or the head if there
  // is no A, points to C.
  before->Next = item->Next;
  item->Next = before;
  (beforeBefore ? beforeBefore->Next : m_pHead) = item;
}

void TProductionQueue::MoveDown(TProductionQueueItem* item) {
  if (item == nullptr || !Contains(item) || item->Next == nullptr) return;
  // Moving an item down is the same swap as moving its successor up.
  MoveUp(item->Next);
}

void TProductionQueue::MoveToTop(TProductionQueueItem* item) {
  if (item == nullptr || item == m_pHead || !Contains(item)) return;
  Unlink(item);
  item->Next = m_pHead;
  m_pHead = item;
}

void TProductionQueue::MoveToBottom(TProductionQueueItem* item) {
  // The last item has no Next and is already in place. Unlink clears Next on the others, so the
  // item ends the list once it is linked.
  if (item == nullptr || item->Next == nullptr || !Contains(item)) return;
  Unlink(item);
  TProductionQueueItem** link = &m_pHead;
  while (*link != nullptr) link = &(*link)->Next;
  *link = item;
}

// The template must be another queue, since items are appended here while it is walked. At 248
// remaining items only its first two entries still fit.
void TProductionQueue::ApplyTemplate(const TProductionQueue& tmpl) {
  RemoveAutoBuild();
  for (const TProductionQueueItem* p = tmpl.m_pHead; p != nullptr && m_Count < MaxQueueItems; p = p->Next) {
    auto* copy = new TProductionQueueItem(*p);
    copy->Id = NewItemId;
    // The copy starts as a fresh order: an entry with 3 of 5 remaining becomes 3 of 3.
    copy->Total = copy->Remaining;
    Append(copy);
  }
}

void TProductionQueue::FillList(const TProductionPlanet& planet, std::vector<TProductionQueueItem*>& lines,
                                bool onlyRemainder) {
  // Comes first so that the listed items carry current times. The list borrows the items, so its
  // pointers go stale when the queue deletes them.
  Estimate(planet, onlyRemainder, false);
  lines.clear();
  for (TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next) lines.push_back(p);
}

bool TProductionQueue::Equals(const TProductionQueue& other) const {
  if (m_Count != other.m_Count) return false;
  const TProductionQueueItem* a = m_pHead;
  const TProductionQueueItem* b = other.m_pHead;
  for (; a != nullptr && b != nullptr; a = a->Next, b = b->Next)
    if (a->Id != b->Id || a->Remaining != b->Remaining || a->Total != b->Total) return false;
  return a == nullptr && b == nullptr;
}

bool TProductionQueue::IsHeadPercentItem() const {
  if (m_pHead == nullptr || m_pHead->IsDesign()) return false;
  if (m_pHead->Category() == 17) return true;
  if (m_pHead->Category() != 18) return false;
  const TBaseTechnology* item = m_pHead->Technology();
  return item != nullptr && (item->Flags & 0x0800) != 0;
}

int TProductionQueue::CountSameKind(const TProductionQueueItem* item) const {
  constexpr uint16_t kindBits = 0xFFFB;  // everything but the client bit 2
  int n = 0;
  // Sums what remains rather than the totals. The item is skipped by pointer, so one not yet
  // linked gets the full sum of its kind.
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next)
    if (p != item && (p->Code & kindBits) == (item->Code & kindBits)) n += p->Remaining;
  return n;
}

int TProductionQueue::MaxTerraformCount(const TProductionQueueItem* item, uint16_t mask) const {
  int best = 0;
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next) {
    // Designs are ruled out before the category is read.
    if (p == item || p->IsDesign() || p->Category() != 17) continue;
    const TBaseTechnology* t = p->Technology();
    if (t != nullptr && (t->Flags & 0x00E0) == mask && p->Remaining > best) best = p->Remaining;
  }
  return best;
}

// An entry with the same index also answers false, not just a higher one; an empty queue answers
// true.
bool TProductionQueue::NoBetterScanner(uint8_t index) const {
  for (const TProductionQueueItem* p = m_pHead; p != nullptr; p = p->Next)
    if (!p->IsDesign() && p->Category() == 15 && p->Index() >= index) return false;
  return true;
}

}  // namespace Game
