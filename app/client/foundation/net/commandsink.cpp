#include "client/foundation/net/commandsink.h"

#include "client/foundation/base/bytes.h"
#include "client/foundation/net/netostream.h"

namespace Game {

namespace {
TCommandSink* g_pSink = nullptr;
}

void SetCommandSink(TCommandSink* sink) { g_pSink = sink; }
TCommandSink* CommandSink() { return g_pSink; }

bool CanSendCommands() { return g_pSink != nullptr && g_pSink->CanSendCommands(); }

void QueueSendBlock(TNetOStream& stream) {
  if (g_pSink != nullptr) g_pSink->QueueSendBlock(stream);
}

void QueueCommand(std::span<const uint8_t> command) {
  if (g_pSink != nullptr) QueueCommand(command, *g_pSink);
}

void QueueCommand(std::span<const uint8_t> command, TCommandSink& sink) {
  if (command.empty()) return;
  TNetOStream stream;
  stream.Write(command.data(), static_cast<uint32_t>(command.size()));
  sink.QueueSendBlock(stream);
}

void QueueCommand(const TByteWriter& command) { QueueCommand(command.Span()); }

}  // namespace Game
