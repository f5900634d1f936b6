#include "client/foundation/net/commandsink.h"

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

}  // namespace Game
