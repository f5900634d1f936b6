/*
 * Shared steps of the object message handlers. BeginObjectMessage checks the time and reads the
 * sub-code; a placing message then goes through PlaceOrMoveObject and FinishObjectMessage, a
 * removing one through RemoveByMessage. LastUpdate ties them together, as the stamp left by one
 * message decides whether a later one is accepted.
 */
#include "client/model/world/core/objectmessage.h"

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objects.h"

namespace Game {

bool BeginObjectMessage(TListObject* object, const char* traceName, TByteReader& in, uint8_t& code) {
  Server().MessageTrace += traceName;
  // Equal times pass: with LastUpdate 500, a message at 499 is refused and one at 500 is read.
  if (ModelTime() < object->LastUpdate) return false;
  if (!in.U8(code)) return false;
  switch (code) {
    case scFullInfo:
      Server().MessageTrace += "FullInfo ";
      break;
    case scRefreshSelf:
      Server().MessageTrace += "RefreshSelf ";
      break;
    case scRefreshOther:
      Server().MessageTrace += "RefreshOther ";
      break;
    case scMarkDelete:
    case scLostVisible:
      Server().MessageTrace += "MarkDelete,LostVisible ";
      break;
    default:
      break;
  }
  return true;
}

bool UnknownSubCode() {
  Server().MessageTrace += "end unpack ";
  return false;
}

bool CanPlaceAt(const TPoint& p) {
  return World().ObjectDatabase != nullptr && World().ObjectDatabase->HoldingSector(p.x, p.y) != nullptr;
}

bool PlaceOrMoveObject(TListObject* object, const TPoint& p) {
  if (!CanPlaceAt(p)) return false;
  TSector* target = World().ObjectDatabase->HoldingSector(p.x, p.y);
  if (object->Sector == nullptr) {
    object->Position = p;
    SectorInsertObject(target, object);
    return true;
  }
  if (object->Position == p) return true;
  TSector* current = object->Sector;
  if (current == target) {
    // SectorMoveObject gets the former y separately because Position is already overwritten when
    // it runs.
    const int32_t oldY = object->Position.y;
    object->Position = p;
    SectorMoveObject(current, object, oldY);
  } else {
    // Removal comes before the new position is set, so the old sector still sees the object where
    // it was listed.
    SectorRemoveObject(current, object);
    object->Position = p;
    SectorInsertObject(target, object);
  }
  return true;
}

void RedrawIfVisible(const TPoint& p) {
  if (InRect(World().VisibleRect, p.x, p.y)) Server().UniverseState |= usRedrawMap;
}

void FinishObjectMessage(TListObject* object, bool applyFilter) {
  if (applyFilter) object->ApplyScannerFilter();
  // CachePObj deletes a newly created object whose LastUpdate is still 0, so this stamp is what
  // keeps it.
  object->LastUpdate = ModelTime();
  RedrawIfVisible(object->Position);
}

bool RemoveByMessage(TListObject* object) {
  // Zero marks an object never placed; it is left unstamped so that CachePObj discards it.
  if (object->LastUpdate == 0) return true;
  object->LastUpdate = ModelTime();
  RemoveObjectFromWorld(object);
  // The object is still readable here, since removal moves it to the deleted-object list without
  // freeing it.
  RedrawIfVisible(object->Position);
  return true;
}

}  // namespace Game
