/*
 * Holds the players in a table indexed by player number, and publishes the table and the own
 * player through the globals Players and SelfPlayer.
 */
#include "client/model/players/players.h"

#include "client/foundation/config/serverparams.h"

namespace Game {

TSelfPlayer::TSelfPlayer(uint8_t number, const RaceRecord& race) : TPlayer(number, 0) {
  static_cast<TRaceDefinition&>(*this) = race;
  SelfPlayer = this;
}

TSelfPlayer::~TSelfPlayer() {
  // A replacement is constructed before the old own player goes, so SelfPlayer may already point
  // at the newer one.
  if (SelfPlayer == this) SelfPlayer = nullptr;
}

// Place 0 stays empty: MaxPlayers 16 makes 17 places.
TPlayers::TPlayers() : m_Players(ServerParams.MaxPlayers ? ServerParams.MaxPlayers + 1u : 0u) { Players = this; }

TPlayers::~TPlayers() {
  m_Players.clear();
  if (Players == this) Players = nullptr;
}

bool TPlayers::SetPlayer(std::unique_ptr<TPlayer> player) {
  if (!player || player->Number == 0 || player->Number >= m_Players.size()) return false;
  m_Players[player->Number] = std::move(player);
  return true;
}

uint8_t TPlayers::Count() const {
  uint8_t count = 0;
  for (const auto& player : m_Players) count += player != nullptr;
  return count;
}

}  // namespace Game
