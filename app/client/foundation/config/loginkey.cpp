/*
 * Decodes a hexadecimal text, or takes the built-in table for null, and installs the result as the
 * program's login key table under ClientLock.
 */
#include "client/foundation/config/loginkey.h"

#include <cstring>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/thread.h"

namespace Game {

const uint8_t kDefaultLoginKeyTable[9] = {0x5A, 0xC3, 0x17, 0x8E, 0x64, 0xB9, 0x2D, 0xF0, 0x41};

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool SetLoginKeyTable(const char* hexDigits) {
  // Decoding goes into a local copy, so a bad digit halfway leaves the program's table untouched.
  uint8_t table[9];
  if (hexDigits == nullptr) {
    std::memcpy(table, kDefaultLoginKeyTable, sizeof table);
  } else {
    if (std::strlen(hexDigits) != 2 * sizeof table) return false;
    for (size_t i = 0; i < sizeof table; ++i) {
      const int high = HexDigit(hexDigits[2 * i]);
      const int low = HexDigit(hexDigits[2 * i + 1]);
      if (high < 0 || low < 0) return false;
      // The first digit of a pair is the high half: "3f" gives 3 * 16 + 15 = 63.
      table[i] = static_cast<uint8_t>(high << 4 | low);
    }
  }
  TCriticalSection::TLock lock(Program().ClientLock);
  std::memcpy(Program().LoginKeyTable, table, sizeof table);
  return true;
}

}  // namespace Game
