// The rules every object message handler follows: the trace, the refusal of a
// message older than the object, the sub-code, placing or moving the object in
// its sector, the filter, time stamp and redraw after a placing message, and the
// removal for sub-codes 4 (destroyed) and 5 (out of sight).
//
// Common sub-codes: 1 "FullInfo ", 2 "RefreshSelf ", 3 "RefreshOther ",
// 4 and 5 "MarkDelete,LostVisible ".
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/model/world/base/worldmap.h"

namespace Game {

class TListObject;

enum : uint8_t {
  scFullInfo = 1,
  scRefreshSelf = 2,
  scRefreshOther = 3,
  scMarkDelete = 4,
  scLostVisible = 5,
};

// Appends the class's trace name, refuses a message older than the object
// (false, nothing more read), reads the sub-code and appends its trace name
// for the common codes.
bool BeginObjectMessage(TListObject* object, const char* traceName, TByteReader& in, uint8_t& code);
// Appends "end unpack " and answers false: a sub-code the class does not know.
bool UnknownSubCode();

// True when an object can stand at p: on the map, with a database to hold it.
bool CanPlaceAt(const TPoint& p);
// Places a never-placed object at p or moves a placed one; false (and nothing
// changes) when p has no sector.
bool PlaceOrMoveObject(TListObject* object, const TPoint& p);
// After a message that placed or refreshed the object: the scanner filter
// (unless told otherwise), LastUpdate and the redraw bit.
void FinishObjectMessage(TListObject* object, bool applyFilter = true);
// Sets the redraw bit when the point lies in the visible rectangle.
void RedrawIfVisible(const TPoint& p);
// Sub-codes 4 and 5: takes a placed object out of the world; always true.
bool RemoveByMessage(TListObject* object);

}  // namespace Game
