// The players model as far as the technology and design code needs it: each
// player carries its race definition, its design list and its technologies;
// the own player owns race-adjusted copies of its technologies. The players'
// own records, their score history, the model's storage and the player
// messages grow on these classes.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/config/racerecord.h"
#include "client/model/players/playerdesigns.h"
#include "client/model/players/playertechnology.h"
#include "client/model/players/racedefinition.h"

namespace Game {

// The number of the temporary player of a design preview.
constexpr uint8_t PreviewPlayerNumber = 255;

class TPlayer : public TRaceDefinition {
 public:
  // Another player: its technology set points at the catalogue's items.
  explicit TPlayer(uint8_t number, uint8_t borrowed = 1) : Number(number), Technologies(borrowed) {}
  virtual ~TPlayer() = default;
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  uint8_t Number;
  TPlayerDesigns Designs;
  TPlayerTechnology Technologies;
};

class TSelfPlayer : public TPlayer {
 public:
  // The own player from its race record; publishes itself in SelfPlayer.
  TSelfPlayer(uint8_t number, const RaceRecord& race);
  ~TSelfPlayer() override;
};

class TPlayers {
 public:
  // Room for ServerParams.MaxPlayers players; publishes itself in Players.
  TPlayers();
  ~TPlayers();
  TPlayers(const TPlayers&) = delete;
  TPlayers& operator=(const TPlayers&) = delete;

  // Player n, or null for an absent player or a number out of range.
  TPlayer* Player(uint32_t n) const { return n < m_Players.size() ? m_Players[n].get() : nullptr; }
  // Puts the player at its number (1 .. MaxPlayers); false, dropping it, otherwise.
  bool SetPlayer(std::unique_ptr<TPlayer> player);
  uint8_t Count() const;

 private:
  std::vector<std::unique_ptr<TPlayer>> m_Players;
};

}  // namespace Game
