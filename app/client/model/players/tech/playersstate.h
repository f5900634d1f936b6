// The players' part of the game state: the players model, the own player and
// its number. The game object owns one and installs it while it lives; the
// players' code reaches it through PlayerState().
#pragma once
#include <cstdint>
#include <functional>

#include "client/foundation/base/installedpart.h"
#include "client/foundation/base/tstring.h"

namespace Game {

class TPlayers;
class TResearch;
class TSelfPlayer;
class TTechnology;

// The shortest advertisement refresh period, in seconds.
constexpr uint32_t AdvertMinRefresh = 60;

struct TPlayersState {
  // The players model; set by its constructor, cleared by its destructor.
  TPlayers* Players = nullptr;
  // The own player; set by the own player's constructors, cleared by its destructor.
  TSelfPlayer* SelfPlayer = nullptr;
  // The own player's number (1 .. MaxPlayers; 0 is never a player).
  uint8_t SelfNumber = 0;
  // The game model's research record; set by its constructor, cleared by its
  // destructor (null without a game).
  TResearch* Research = nullptr;
  // The technology catalogue in force; set by its constructor, cleared by its
  // destructor (null while there is none).
  TTechnology* Technology = nullptr;
  // The budget the server sent last (login reply, score refresh, database).
  int16_t LastBudget = 0;
  // What the server's "$ADV$" mail set: an image source and a link that are
  // only stored with the local database (nothing here fetches or opens them),
  // and a refresh period in seconds, never below AdvertMinRefresh.
  TString AdvertImage;
  TString AdvertLink;
  uint32_t AdvertRefresh = AdvertMinRefresh;
  // The star map's closing sequence: 0 idle; the server's "$CLP$" mail sets 1.
  int32_t StarMapClosing = 0;
  // Recomputes every planet's terraforming potential after a terraforming
  // item was added to the own player's set; the world model sets it (empty:
  // nothing to recompute).
  std::function<void()> UpdateTerraformPotential;

  // Where it is installed (TSlot::TInstall) and found (PlayerState()).
  using TSlot = TPartSlot<TPlayersState>;
};

// The installed players state; there must be one (the program installs its
// game first thing, a test its fresh game).
TPlayersState& PlayerState();

}  // namespace Game
