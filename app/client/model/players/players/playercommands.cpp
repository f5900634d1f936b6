/*
 * Builds each command as a block of bytes, class byte first and code byte second, and hands it to
 * QueueCommand. The two text commands share SendText; the others write their fixed fields in one
 * chain.
 */
#include "client/model/players/players/playercommands.h"

#include <cstring>

#include "client/foundation/base/bytes.h"

namespace Game {

namespace {

void SendText(uint8_t code, const char* text) {
  TByteWriter command;
  // strlen leaves out the NUL, so the closing 0 that ends the text is written separately.
  command.U8(ccOwnPlayer).U8(code).Bytes(text, std::strlen(text)).U8(0);
  QueueCommand(command);
}

}  // namespace

void SendPlayerEmblem(uint8_t emblem) { QueueCommand(TByteWriter().U8(ccOwnPlayer).U8(ccPlayerEmblem).U8(emblem)); }

void SendPlayerRaceName(const char* name) { SendText(ccPlayerRaceName, name); }

void SendPlayerPassword(const char* password) { SendText(ccPlayerPassword, password); }

void SendPlayerMode(uint8_t flags) { QueueCommand(TByteWriter().U8(ccOwnPlayer).U8(ccPlayerMode).U8(flags)); }

void SendUpdateDataSettings(uint8_t flags, uint8_t periodOldPI, uint16_t periodOutScr) {
  QueueCommand(TByteWriter().U8(ccOwnPlayer).U8(ccPlayerUpdateData).U8(flags).U8(periodOldPI).U16(periodOutScr));
}

void SendMapRefresh(uint8_t kinds, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  QueueCommand(TByteWriter().U8(ccOwnPlayer).U8(ccMapRefresh).U8(kinds).I32(left).I32(top).I32(right).I32(bottom));
}

}  // namespace Game
