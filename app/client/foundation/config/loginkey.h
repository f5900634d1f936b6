// The fixed 9-byte table that takes part in the login's key exchange. Client and
// server must use the same table; the start-up settings may replace the built-in
// one (Public/LoginKeyTable, 18 hexadecimal digits) for a server that uses
// another. The network client reads it under ClientLock.
#pragma once
#include <cstdint>

#include "client/foundation/base/programstate.h"

namespace Game {

extern const uint8_t kDefaultLoginKeyTable[9];

// Sets the program's LoginKeyTable from 18 hexadecimal digits; false (the table unchanged)
// for anything else. Null restores the built-in table.
bool SetLoginKeyTable(const char* hexDigits);

}  // namespace Game
