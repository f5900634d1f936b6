/*
 * Passes the session's calls on to the players model, the own player and the research record,
 * which it finds through the pointers of the TPlayersState handed in. A null pointer is an
 * ordinary case: saves, loads and messages then answer false and leave the reader or writer
 * untouched, and getters give an empty text or zero. Nothing is kept here between calls, so the
 * same functions serve any players' state.
 */
#include "client/session/modelparts.h"

#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/research.h"
#include "client/model/players/tech/playersstate.h"

namespace Game {

namespace Parts {

// False means that nothing was added to the writer; once the model exists the save counts as done,
// since Save reports no result.
bool SavePlayers(TPlayersState& players, TByteWriter& out) {
  if (players.Players == nullptr) return false;
  players.Players->Save(out);
  return true;
}
bool LoadPlayers(TPlayersState& players, TByteReader& in, uint16_t fileVersion) {
  return players.Players != nullptr && players.Players->Load(in, fileVersion);
}
bool SavePlayersRepair(TPlayersState& players, TByteWriter& out) {
  if (players.Players == nullptr) return false;
  players.Players->SaveRepair(out);
  return true;
}
bool LoadPlayersRepair(TPlayersState& players, TByteReader& in, bool apply) {
  return players.Players != nullptr && players.Players->LoadRepair(in, apply);
}
bool AddSelfPlayer(TPlayersState& players, const RaceRecord& record) {
  return players.Players != nullptr && players.Players->AddSelfPlayer(record);
}
bool PlayersExist(TPlayersState& players) { return players.Players != nullptr; }
bool SelfPlayerExists(TPlayersState& players) { return players.SelfPlayer != nullptr; }
const char* SelfLanguage(TPlayersState& players) {
  return players.SelfPlayer != nullptr ? players.SelfPlayer->Language : "";
}
uint8_t SelfSettings(TPlayersState& players) { return players.SelfPlayer != nullptr ? players.SelfPlayer->UMode : 0; }

// The argument is not used and the new pointer is not kept here; the other research entries find
// the record through players.Research.
void CreateResearch(TPlayersState&) { new TResearch(); }
void DeleteResearch(TPlayersState& players) { delete players.Research; }
bool ResearchExists(TPlayersState& players) { return players.Research != nullptr; }
bool SaveResearch(TPlayersState& players, TByteWriter& out) {
  if (players.Research == nullptr) return false;
  players.Research->Save(out);
  return true;
}
bool LoadResearch(TPlayersState& players, TByteReader& in) {
  return players.Research != nullptr && players.Research->Load(in);
}
// Without a research record the array stays as the caller filled it, so it has to be initialised
// before the call; OnEndRepair passes six zeros.
void ResearchLevels(TPlayersState& players, int16_t levels[6]) {
  if (players.Research != nullptr) players.Research->GetLevels(levels);
}
// Both are set even without a record, so WriteRepairFile always has two defined values to write.
void GetRepairTotals(TPlayersState& players, uint32_t& third, uint32_t& fourth) {
  third = players.Research != nullptr ? players.Research->LastYearSpending : 0;
  fourth = players.Research != nullptr ? players.Research->LastYearResources : 0;
}
// Takes the values in the order GetRepairTotals gives them; the two must stay matched, or a repair
// would swap spending and resources.
void SetRepairTotals(TPlayersState& players, uint32_t third, uint32_t fourth) {
  if (players.Research == nullptr) return;
  players.Research->LastYearSpending = third;
  players.Research->LastYearResources = fourth;
}

bool PlayerMessage(TPlayersState& players, TByteReader& in, const TMessageContext& message) {
  return players.Players != nullptr && players.Players->TM(in, message);
}
bool DesignMessage(TPlayersState& players, TByteReader& in) {
  return players.SelfPlayer != nullptr && UnpackDesigns(players.SelfPlayer->Designs, in);
}
bool ResearchMessage(TPlayersState& players, TByteReader& in, const TMessageContext& message) {
  return players.Research != nullptr && players.Research->TM(in, message);
}
bool TechnologyMessage(TPlayersState& players, TByteReader& in, const TMessageContext& message) {
  return players.SelfPlayer != nullptr &&
         players.SelfPlayer->Technologies.UnpackTechnology(*players.SelfPlayer, in, message);
}

}  // namespace Parts

}  // namespace Game
