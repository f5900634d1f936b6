#include "client/model/players/designs/playerparts.h"

#include <unordered_map>

namespace Game {

namespace {

// Never destroyed: a player may outlive the end of the program's statics.
std::unordered_map<const void*, TPlayerParts>& Live() {
  static auto* live = new std::unordered_map<const void*, TPlayerParts>;
  return *live;
}

}  // namespace

const TPlayerParts* PlayerParts(const void* player) {
  if (player == nullptr) return nullptr;
  const auto found = Live().find(player);
  return found != Live().end() ? &found->second : nullptr;
}

void EnterPlayerParts(const void* player, const TPlayerParts& parts) { Live()[player] = parts; }

void LeavePlayerParts(const void* player) { Live().erase(player); }

}  // namespace Game
