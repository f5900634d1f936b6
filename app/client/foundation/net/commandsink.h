// The game session's send side as the model sees it. A command sender builds
// its command in a TNetOStream and hands it to QueueSendBlock; the game session
// installs itself as the sink when it opens and removes itself when it closes.
// Without a sink no command may be sent and nothing is queued.
#pragma once

namespace Game {

class TNetOStream;

class TCommandSink {
 public:
  virtual ~TCommandSink() = default;
  // True when client commands may be issued now.
  virtual bool CanSendCommands() = 0;
  // Takes the stream's bytes (an empty stream queues nothing).
  virtual void QueueSendBlock(TNetOStream& stream) = 0;
};

// The sink in force (null when no game session is open).
void SetCommandSink(TCommandSink* sink);
TCommandSink* CommandSink();

// Through the sink in force; false and nothing queued without one.
bool CanSendCommands();
void QueueSendBlock(TNetOStream& stream);

}  // namespace Game
