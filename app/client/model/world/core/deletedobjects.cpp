#include "client/model/world/core/deletedobjects.h"

#include <algorithm>

#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/objects.h"

namespace Game {

TDeletedObjects* DeletedObjects = nullptr;

TDeletedObjects::TDeletedObjects() { DeletedObjects = this; }

TDeletedObjects::~TDeletedObjects() {
  for (TListObject* o : m_Objects) delete o;
  m_Objects.clear();
  if (DeletedObjects == this) DeletedObjects = nullptr;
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
  if (DeletedObjects == nullptr) new TDeletedObjects();
  DeletedObjects->Add(object);
  if (PreviousSelectedObject == object) PreviousSelectedObject = nullptr;
  if (SelectedObject == object) {
    if (object->Object.IdType != otFleet) {
      host.SelectOwnObject(nullptr, false);
    } else {
      object->Object.IdOwner = 0;
      TListObject* next = nullptr;
      if (ObjectDatabase != nullptr) {
        next = ObjectDatabase->NextOwnObject(object);
        if (next == nullptr) next = ObjectDatabase->NextOwnObject(nullptr);
      }
      host.SelectOwnObject(next, false);
    }
    // The host may have kept the removed object as the one selected before.
    if (PreviousSelectedObject == object) PreviousSelectedObject = nullptr;
  }
  if (MapFocus == object) host.FocusMapObject(nullptr, false);
  if (ObjectDatabase != nullptr) ObjectDatabase->ForgetCachedObject(object);
}

}  // namespace Game
