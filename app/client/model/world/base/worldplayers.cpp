/*
 * Holds the default player table and chooses between it and an installed source at each call, so a
 * replacement takes effect at once. The installed pointer is not owned.
 */
#include "client/model/world/base/worldplayers.h"

#include <cstdio>

namespace Game {

namespace {
TWorldPlayerTable g_DefaultPlayers;
TWorldPlayers* g_pInstalled = nullptr;
}  // namespace

TString TWorldPlayerTable::DisplayName(uint8_t player, bool withNumber) const {
  // snprintf cuts a longer result to 159 characters and the NUL.
  char buffer[160];
  if (!Exists(player)) {
    std::snprintf(buffer, sizeof buffer, "??? #%d", player);
    return TString(buffer);
  }
  const TEntry& e = Players[player];
  const char* star = player == Self ? "*" : "";
  if (withNumber) std::snprintf(buffer, sizeof buffer, "%s%s #%d (%s)", star, e.Name.c_str(), player, e.Info.c_str());
  else std::snprintf(buffer, sizeof buffer, "%s%s (%s)", star, e.Name.c_str(), e.Info.c_str());
  return TString(buffer);
}

void TWorldPlayerTable::Set(uint8_t player, const char* name, int8_t relation, uint8_t flags, const char* info) {
  // Number 0 stands for no player, and Exists denies it too; any other uint8_t fits the 256
  // entries.
  if (player == 0) return;
  TEntry& e = Players[player];
  e.Exists = true;
  e.Name = name;
  e.Info = info;
  e.Relation = relation;
  e.Flags = flags;
}

// Resets entries in place, so the table keeps its address and an installed source stays installed.
void TWorldPlayerTable::Clear() {
  for (TEntry& e : Players) e = TEntry();
  Self = 0;
  LastMarker = MaxMarker = 0;
  KeepDays = 0;
  Race = TRaceNumbers();
}

TWorldPlayers& WorldPlayers() { return g_pInstalled != nullptr ? *g_pInstalled : g_DefaultPlayers; }
TWorldPlayerTable& DefaultWorldPlayers() { return g_DefaultPlayers; }
void SetWorldPlayers(TWorldPlayers* players) { g_pInstalled = players; }

}  // namespace Game
