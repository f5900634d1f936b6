#include "client/model/players/players/playercommands.h"

#include <cstring>

#include "client/foundation/base/bytes.h"
#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netostream.h"

namespace Game {

namespace {

void QueuePlayerCommand(const TByteWriter& command) {
  TNetOStream stream;
  stream.Write(command.Data(), static_cast<uint32_t>(command.Size()));
  QueueSendBlock(stream);
}

void SendText(uint8_t code, const char* text) {
  TByteWriter command;
  command.U8(ccOwnPlayer).U8(code).Bytes(text, std::strlen(text)).U8(0);
  QueuePlayerCommand(command);
}

}  // namespace

void SendPlayerEmblem(uint8_t emblem) {
  QueuePlayerCommand(TByteWriter().U8(ccOwnPlayer).U8(ccPlayerEmblem).U8(emblem));
}

void SendPlayerRaceName(const char* name) { SendText(ccPlayerRaceName, name); }

void SendPlayerPassword(const char* password) { SendText(ccPlayerPassword, password); }

void SendPlayerMode(uint8_t flags) { QueuePlayerCommand(TByteWriter().U8(ccOwnPlayer).U8(ccPlayerMode).U8(flags)); }

void SendUpdateDataSettings(uint8_t flags, uint8_t periodOldPI, uint16_t periodOutScr) {
  QueuePlayerCommand(TByteWriter().U8(ccOwnPlayer).U8(ccPlayerUpdateData).U8(flags).U8(periodOldPI).U16(periodOutScr));
}

void SendMapRefresh(uint8_t kinds, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  QueuePlayerCommand(
      TByteWriter().U8(ccOwnPlayer).U8(ccMapRefresh).U8(kinds).I32(left).I32(top).I32(right).I32(bottom));
}

}  // namespace Game
