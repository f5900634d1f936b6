// The game session's send side as the model sees it. A command sender builds
// its command (class byte, key or index, code, arguments) and hands it to
// QueueCommand; the game session installs itself as the sink when it opens
// and removes itself when it closes. Without a sink no command may be sent
// and nothing is queued.
#pragma once
#include <cstdint>
#include <vector>

namespace Game {

class TByteWriter;
class TNetOStream;

// The class byte that opens every client command; the codes of each class
// are named beside their senders (the own player's in playercommands.h, the
// research's in research.h, the designs' in playerdesigns.h, an object's in
// the header of its class).
enum : uint8_t {
  ccOwnPlayer = 1,  // the own player's settings, mail, map requests, templates, markers
  ccResearch = 2,   // the research budget and fields
  ccDesigns = 3,    // the own designs
  ccObject = 4,     // an object's order: its 8-byte key follows
};

class TCommandSink {
 public:
  virtual ~TCommandSink() = default;
  // True when client commands may be issued now.
  virtual bool CanSendCommands() = 0;
  // Takes the stream's bytes (an empty stream queues nothing); they are moved
  // on to the send queue, not copied.
  virtual void QueueSendBlock(TNetOStream& stream) = 0;
};

// The sink in force (null when no game session is open).
void SetCommandSink(TCommandSink* sink);
TCommandSink* CommandSink();

// Through the sink in force; false and nothing queued without one.
bool CanSendCommands();
void QueueSendBlock(TNetOStream& stream);

// Queues a built command as one send block, through the sink in force or the
// one given; an empty command queues nothing. The command's bytes are moved
// on as they were built, never copied: a writer is left empty.
void QueueCommand(std::vector<uint8_t>&& command);
void QueueCommand(std::vector<uint8_t>&& command, TCommandSink& sink);
void QueueCommand(TByteWriter& command);
void QueueCommand(TByteWriter& command, TCommandSink& sink);

}  // namespace Game
