/*
 * Keeps the lists of objects that share a map point. JoinNeighbours and LeaveNeighbours create and
 * dissolve lists, while Add and Remove change the members, the who-is-here flags and the at-planet
 * mark of fleets. Remove never deletes the list but tells its caller to. Objects are stored newest
 * first and sorted afresh whenever neighbour order is wanted. The main window is told when the
 * selected or focused object's list changes, except when an object is being destroyed.
 */
#include "client/model/world/base/neighbours.h"

#include <algorithm>

#include "client/foundation/base/notify.h"
#include "client/model/players/players/relations.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"

namespace Game {

namespace {

// The first key of neighbour order. Types not listed share rank 100 and come after the others.
int TypeRank(uint8_t type) {
  switch (type) {
    case otPlanet:
      return 0;
    case otFleet:
      return 1;
    case otBattle:
      return 2;
    case otMineralPacket:
      return 3;
    case otMineField:
      return 4;
    case otDebris:
      return 5;
    case otWormhole:
      return 6;
    case otMarker:
      return 7;
    default:
      return 100;
  }
}

// The type is tested before the cast, since a deep-space object has no Neighbours to read.
bool InList(const TObject* object, const TNeighbours* list) {
  if (object == nullptr || object->Type() == otDeepSpace) return false;
  return static_cast<const TListObject*>(object)->Neighbours == list;
}

}  // namespace

uint8_t WhoIsHere(const TListObject* object) {
  if (object->IsHidden()) return 0;
  const uint8_t owner = object->Object.IdOwner;
  if (owner == WorldPlayers().SelfNumber()) return whSelf;
  const int8_t relation = WorldPlayers().Relation(owner);
  if (relation == prHostile) return whHostile;
  if (relation == prAllied) return whAllied;
  return whOther;
}

// Orders by type, then owner with the self player first, then rank, then name number. With self
// player 3, owners 1, 3 and 5 come as 3, 1, 5.
bool CompareNeighbourObjects(const TListObject* a, const TListObject* b) {
  if (a->Type() != b->Type()) return TypeRank(a->Type()) < TypeRank(b->Type());
  const uint8_t self = WorldPlayers().SelfNumber();
  if (a->Object.IdOwner != b->Object.IdOwner) {
    if (a->Object.IdOwner == self) return true;
    if (b->Object.IdOwner == self) return false;
    return a->Object.IdOwner < b->Object.IdOwner;
  }
  if (a->NeighbourRank() != b->NeighbourRank()) return a->NeighbourRank() < b->NeighbourRank();
  return a->Object.IdName < b->Object.IdName;
}

bool TNeighbours::HoldsPlanet() const {
  return std::any_of(m_Objects.begin(), m_Objects.end(), [](const TListObject* o) { return o->Type() == otPlanet; });
}

TListObject* TNeighbours::FirstPlanet() const {
  for (TListObject* o : GetSortedObjects())
    if (o->Type() == otPlanet) return o;
  return nullptr;
}

// The object points to this list before the selection is tested, so adding the selected object
// itself also sends the notice. The notice goes last, when members and flags are already up to
// date.
void TNeighbours::Add(TListObject* object) {
  if (object->Type() == otFleet && HoldsPlanet()) object->Object.Flags |= ofAtPlanet;
  object->Neighbours = this;
  m_Objects.insert(m_Objects.begin(), object);
  if (object->Type() == otFleet) Flags |= WhoIsHere(object);
  else if (object->Type() == otBattle) Flags |= whBattle;
  if (World().SelectedObject != nullptr && World().SelectedObject->Neighbours == this)
    NotifyMainForm(nkMain, mnNeighbours, 0);
  else if (World().MapFocus != nullptr && InList(World().MapFocus, this)) NotifyMainForm(nkMain, mnNeighbours, 0);
}

// Leaves the object's own Neighbours pointer set; the caller clears it.
bool TNeighbours::Remove(TListObject* object, bool reset) {
  object->Object.Flags &= static_cast<uint8_t>(~ofAtPlanet);
  auto it = std::find(m_Objects.begin(), m_Objects.end(), object);
  if (it != m_Objects.end()) m_Objects.erase(it);
  if (m_Objects.size() >= 2) {
    if (reset) {
      Flags = 0;
    } else if (object->Type() == otBattle) {
      Flags &= static_cast<uint8_t>(~whBattle);
    } else if (object->Type() == otFleet) {
      // The object is already out of m_Objects, so the scan sees only the others. Of two self
      // fleets, one leaving keeps whSelf and the second clears it. A hidden fleet has bit 0, which
      // clears nothing.
      const uint8_t bit = WhoIsHere(object);
      const bool kept = std::any_of(m_Objects.begin(), m_Objects.end(), [bit](const TListObject* o) {
        return o->Type() == otFleet && WhoIsHere(o) == bit;
      });
      if (!kept) Flags &= static_cast<uint8_t>(~bit);
    }
    return false;
  }
  // The last member is released here, because the caller is about to delete the list it points to.
  if (m_Objects.size() == 1) m_Objects.front()->Neighbours = nullptr;
  Flags = 0;
  return true;
}

// Working only for the front object lets a caller go through all objects and still rebuild each
// list once.
void TNeighbours::RefreshFlags(const TListObject* object) {
  if (m_Objects.empty() || m_Objects.front() != object) return;
  Flags = 0;
  for (const TListObject* o : m_Objects) {
    if (o->IsHidden()) continue;
    if (o->Type() == otFleet) Flags |= WhoIsHere(o);
    else if (o->Type() == otBattle) Flags |= whBattle;
  }
}

std::vector<TListObject*> TNeighbours::GetSortedObjects() const {
  // Sorts a copy, so the newest-first order that RefreshFlags relies on stays.
  std::vector<TListObject*> sorted = m_Objects;
  std::sort(sorted.begin(), sorted.end(), CompareNeighbourObjects);
  return sorted;
}

TListObject* TNeighbours::NextObject(const TListObject* object, uint8_t owner) const {
  const std::vector<TListObject*> sorted = GetSortedObjects();
  const auto it = std::find(sorted.begin(), sorted.end(), object);
  if (it == sorted.end()) return nullptr;
  const size_t at = static_cast<size_t>(it - sorted.begin());
  // In a list of three, the object at 2 is followed by (2 + 1) % 3 = 0, the first.
  if (owner == 0) return sorted[(at + 1) % sorted.size()];
  for (size_t i = at + 1; i < sorted.size(); ++i)
    if (sorted[i]->Object.IdOwner == owner) return sorted[i];
  // The second pass ends at the object itself, so a sole object of that owner is its own
  // successor.
  for (size_t i = 0; i <= at; ++i)
    if (sorted[i]->Object.IdOwner == owner) return sorted[i];
  return nullptr;
}

int32_t TNeighbours::CountShips() const {
  int32_t ships = 0;
  for (const TListObject* o : m_Objects)
    if (o->Type() == otFleet) ships += o->VisibleShips();
  return ships;
}

void JoinNeighbours(TListObject* atPoint, TListObject* newcomer) {
  if (atPoint->Neighbours != nullptr && atPoint->Neighbours == newcomer->Neighbours) return;
  if (atPoint->Neighbours == nullptr) {
    // The new list briefly holds one object; adding the newcomer below brings it to two.
    auto* list = new TNeighbours();
    list->Add(atPoint);
  }
  // The newcomer must leave its old list first, since Add overwrites its Neighbours pointer and
  // the old list would still hold it.
  if (newcomer->Neighbours != nullptr) LeaveNeighbours(newcomer);
  atPoint->Neighbours->Add(newcomer);
}

void LeaveNeighbours(TListObject* object) {
  TNeighbours* list = object->Neighbours;
  if (list == nullptr) return;
  // After the delete, the pointer serves only for the comparisons below and must not be followed.
  if (list->Remove(object, false)) delete list;
  // The leaving object still points to the list here, so it counts as a member.
  if (World().SelectedObject != nullptr && World().SelectedObject->Neighbours == list) {
    // Cleared before the notice, so whoever handles it finds the object already out of the list.
    object->Neighbours = nullptr;
    NotifyMainForm(nkMain, mnNeighbours, 0);
  } else if (World().MapFocus != nullptr && InList(World().MapFocus, list)) {
    object->Neighbours = nullptr;
    NotifyMainForm(nkMain, mnNeighbours, 0);
  } else {
    object->Neighbours = nullptr;
  }
}

void DestroyNeighbourLink(TListObject* object) {
  TNeighbours* list = object->Neighbours;
  if (list == nullptr) return;
  // With reset, Remove touches only the flags of the dying object and asks neither its type nor
  // its owner.
  if (list->Remove(object, true)) delete list;
  object->Neighbours = nullptr;
}

}  // namespace Game
