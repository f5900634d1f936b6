/*
 * Hands built commands to one process-wide sink. The QueueCommand overloads all lead to the one
 * taking a vector and a sink, which wraps the bytes in a stream; those without a sink argument use
 * g_pSink and queue nothing when it is null.
 */
#include "client/foundation/net/commandsink.h"

#include <utility>

#include "client/foundation/base/bytes.h"
#include "client/foundation/net/netostream.h"

namespace Game {

namespace {
// Not owned: nothing here deletes it, so a sink must be taken out with SetCommandSink(nullptr)
// before it is destroyed.
TCommandSink* g_pSink = nullptr;
}

void SetCommandSink(TCommandSink* sink) { g_pSink = sink; }
TCommandSink* CommandSink() { return g_pSink; }

bool CanSendCommands() { return g_pSink != nullptr && g_pSink->CanSendCommands(); }

void QueueSendBlock(TNetOStream& stream) {
  if (g_pSink != nullptr) g_pSink->QueueSendBlock(stream);
}

void QueueCommand(std::vector<uint8_t>&& command) {
  if (g_pSink != nullptr) QueueCommand(std::move(command), *g_pSink);
}

void QueueCommand(std::vector<uint8_t>&& command, TCommandSink& sink) {
  if (command.empty()) return;
  TNetOStream stream(std::move(command));
  sink.QueueSendBlock(stream);
}

// Take runs before the sink is looked up, so the writer is emptied even when there is no sink.
void QueueCommand(TByteWriter& command) { QueueCommand(command.Take()); }

void QueueCommand(TByteWriter& command, TCommandSink& sink) { QueueCommand(command.Take(), sink); }

}  // namespace Game
