// Watches the commands of the running client on their way out: installed over
// the command sink in force (the game session's, in the running program), it
// hands each command's bytes to a callback and passes the command on
// unchanged. Removing it puts the sink it found back.
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netostream.h"

namespace TestSupport {

class CommandRecorder : public Game::TCommandSink {
 public:
  using Seen = std::function<void(const std::vector<uint8_t>&)>;
  explicit CommandRecorder(Seen seen) : m_Inner(Game::CommandSink()), m_Seen(std::move(seen)) {
    Game::SetCommandSink(this);
  }
  ~CommandRecorder() override {
    if (Game::CommandSink() == this) Game::SetCommandSink(m_Inner);
  }
  CommandRecorder(const CommandRecorder&) = delete;
  CommandRecorder& operator=(const CommandRecorder&) = delete;

  bool CanSendCommands() override { return m_Inner != nullptr && m_Inner->CanSendCommands(); }
  void QueueSendBlock(Game::TNetOStream& stream) override {
    if (m_Inner == nullptr) return;
    std::vector<uint8_t> bytes = stream.GetData();
    if (bytes.empty()) return;
    const std::vector<uint8_t> seen = bytes;
    Game::TNetOStream passed(std::move(bytes));
    m_Inner->QueueSendBlock(passed);
    if (m_Seen) m_Seen(seen);
  }

 private:
  Game::TCommandSink* m_Inner;
  Seen m_Seen;
};

}  // namespace TestSupport
