// Stands in for the game session's send side in model tests: installs itself as
// the command sink for its lifetime and keeps every queued command's bytes.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "client/foundation/net/commandsink.h"
#include "client/foundation/net/netostream.h"

namespace TestSupport {

class CommandCapture : public Game::TCommandSink {
 public:
  explicit CommandCapture(bool allowed = true) : m_Allowed(allowed) { Game::SetCommandSink(this); }
  ~CommandCapture() override { Game::SetCommandSink(nullptr); }

  bool CanSendCommands() override { return m_Allowed; }
  void QueueSendBlock(Game::TNetOStream& stream) override {
    std::vector<uint8_t> bytes = stream.GetData();
    if (!bytes.empty()) blocks.push_back(std::move(bytes));
  }

  void Allow(bool allowed) { m_Allowed = allowed; }

  std::vector<std::vector<uint8_t>> blocks;

 private:
  bool m_Allowed;
};

}  // namespace TestSupport
