// What the map objects of open space (markers, packets, wormholes, minefields,
// debris) share: their owned display names, the race filter of the scanner,
// the common columns of their other-objects table rows, and the bounded text
// reader of their server messages.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/tstring.h"

namespace Game {

class TListObject;
struct TTableRow;

// The longest text a message may carry, its NUL included.
constexpr size_t kWireTextLimit = 512;

// "%s #%d" for an object of the self player, "%s - %s #%d" with the owner's
// name first for any other owner ("???" for a number without a player).
TString OwnedName(const TListObject* object, const char* label);
// The race filter hides objects of this (other) owner.
bool RaceFilterHides(uint8_t owner);
// Columns 0 (number), 1 (name), 2 (location), 3 (owner) and 5 (memo).
void FillCommonColumns(TListObject* object, TTableRow& row);
// A NUL-terminated text of a message: false (nothing read) when no NUL comes
// within 512 bytes or before the end.
bool ReadWireText(TByteReader& in, TString& out);

}  // namespace Game
