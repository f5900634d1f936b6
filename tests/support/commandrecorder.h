// Watches the commands of the running client on their way out: installed over
// the command sink in force (the game session's, in the running program), it
// hands each command's bytes to a callback and passes the command on
// unchanged. Removing it puts the sink it found back.
#pragma once
#include <cstdint>
#include <functional>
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
    uint8_t* data = nullptr;
    uint32_t length = 0;
    stream.GetData(data, length);
    if (data == nullptr) return;
    const std::vector<uint8_t> bytes(data, data + length);
    delete[] data;
    Game::TNetOStream copy;
    copy.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    m_Inner->QueueSendBlock(copy);
    if (m_Seen) m_Seen(bytes);
  }

 private:
  Game::TCommandSink* m_Inner;
  Seen m_Seen;
};

}  // namespace TestSupport
