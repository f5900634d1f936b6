/*
 * Takes an object out of the world step by step and parks it in a session-wide list that owns it
 * from then on. RemoveObjectFromWorld first clears the table rows, then the sector, then the
 * selection, focus and lookup cache, creating the list on first need. The objects stay allocated
 * until the list itself is destroyed.
 */
#include "client/model/world/core/deletedobjects.h"

#include <algorithm>

#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"

namespace Game {

TDeletedObjects::TDeletedObjects() { World().DeletedObjects = this; }

TDeletedObjects::~TDeletedObjects() {
  for (TListObject* o : m_Objects) delete o;
  m_Objects.clear();
  // A list built later may have registered itself in the meantime, so only its own registration is
  // cleared.
  if (World().DeletedObjects == this) World().DeletedObjects = nullptr;
}

void TDeletedObjects::Add(TListObject* object) { m_Objects.push_back(object); }

void TDeletedObjects::ReleaseFleets() {
  for (TListObject* o : m_Objects)
    if (o->Object.IdType == otFleet) o->ReleaseWayPoints();
}

bool TDeletedObjects::Holds(const TListObject* object) const {
  return std::find(m_Objects.begin(), m_Objects.end(), object) != m_Objects.end();
}

void RemoveObjectFromWorld(TListObject* object) {
  // The IsRemoved test makes a repeated call harmless: an object entered twice would be deleted
  // twice by the list's destructor.
  if (object == nullptr || object->Object.IdType == otPlanet || object->IsRemoved()) return;
  TWorldHost& host = WorldHost();
  if (object->Object.IdType == otFleet) {
    host.RemoveFleetRows(object);
  } else {
    if (object->Object.IdType == otBattle && host.ShowsLiveBattle(object)) host.ForgetBattleObject();
    host.RemoveOtherRows(object);
  }
  object->LeavingWorld();
  object->Object.Flags |= ofRemoved;
  if (object->Sector != nullptr) SectorRemoveObject(object->Sector, object);
  // The constructor stores the new list in World().DeletedObjects, so the next line finds it
  // there.
  if (World().DeletedObjects == nullptr) new TDeletedObjects();
  World().DeletedObjects->Add(object);
  if (World().PreviousSelectedObject == object) World().PreviousSelectedObject = nullptr;
  if (World().SelectedObject == object) {
    if (object->Object.IdType != otFleet) {
      host.SelectOwnObject(nullptr, false);
    } else {
      object->Object.IdOwner = 0;
      TListObject* next = nullptr;
      if (World().ObjectDatabase != nullptr) {
        next = World().ObjectDatabase->NextOwnObject(object);
        // When no own object follows the removed fleet, the search is repeated from null; if that
        // finds nothing either, null is selected.
        if (next == nullptr) next = World().ObjectDatabase->NextOwnObject(nullptr);
      }
      host.SelectOwnObject(next, false);
    }
    // The host may have kept the removed object as the one selected before.
    if (World().PreviousSelectedObject == object) World().PreviousSelectedObject = nullptr;
  }
  if (World().MapFocus == object) host.FocusMapObject(nullptr, false);
  // CachePObj would otherwise hand the next message with the same key to the removed object.
  if (World().ObjectDatabase != nullptr) World().ObjectDatabase->ForgetCachedObject(object);
}

}  // namespace Game
