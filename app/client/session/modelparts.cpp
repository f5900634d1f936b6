#include "client/session/modelparts.h"

#include "client/model/players/players/designmessages.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/research.h"

namespace Game {

namespace {
TModelParts* g_pModelParts = nullptr;
}

TModelParts* ModelParts() { return g_pModelParts; }
void SetModelParts(TModelParts* parts) { g_pModelParts = parts; }

namespace Parts {

bool SavePlayers(TByteWriter& out) {
  if (PlayerState().Players == nullptr) return false;
  PlayerState().Players->Save(out);
  return true;
}
bool LoadPlayers(TByteReader& in, uint16_t fileVersion) {
  return PlayerState().Players != nullptr && PlayerState().Players->Load(in, fileVersion);
}
bool SavePlayersRepair(TByteWriter& out) {
  if (PlayerState().Players == nullptr) return false;
  PlayerState().Players->SaveRepair(out);
  return true;
}
bool LoadPlayersRepair(TByteReader& in, bool apply) {
  return PlayerState().Players != nullptr && PlayerState().Players->LoadRepair(in, apply);
}
bool AddSelfPlayer(const RaceRecord& record) {
  return PlayerState().Players != nullptr && PlayerState().Players->AddSelfPlayer(record);
}
const char* SelfLanguage() { return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->Language : ""; }
uint8_t SelfSettings() { return PlayerState().SelfPlayer != nullptr ? PlayerState().SelfPlayer->UMode : 0; }

void CreateResearch() { new TResearch(); }
void DeleteResearch() { delete PlayerState().Research; }
bool ResearchExists() { return PlayerState().Research != nullptr; }
bool SaveResearch(TByteWriter& out) {
  if (PlayerState().Research == nullptr) return false;
  PlayerState().Research->Save(out);
  return true;
}
bool LoadResearch(TByteReader& in) { return PlayerState().Research != nullptr && PlayerState().Research->Load(in); }
void ResearchLevels(int16_t levels[6]) {
  if (PlayerState().Research != nullptr) PlayerState().Research->GetLevels(levels);
}
void GetRepairTotals(uint32_t& third, uint32_t& fourth) {
  third = PlayerState().Research != nullptr ? PlayerState().Research->LastYearSpending : 0;
  fourth = PlayerState().Research != nullptr ? PlayerState().Research->LastYearResources : 0;
}
void SetRepairTotals(uint32_t third, uint32_t fourth) {
  if (PlayerState().Research == nullptr) return;
  PlayerState().Research->LastYearSpending = third;
  PlayerState().Research->LastYearResources = fourth;
}

bool PlayerMessage(TByteReader& in, const TMessageContext& message) {
  return PlayerState().Players != nullptr && PlayerState().Players->TM(in, message);
}
bool DesignMessage(TByteReader& in) {
  return PlayerState().SelfPlayer != nullptr && UnpackDesigns(PlayerState().SelfPlayer->Designs, in);
}
bool ResearchMessage(TByteReader& in, const TMessageContext& message) {
  return PlayerState().Research != nullptr && PlayerState().Research->TM(in, message);
}
bool TechnologyMessage(TByteReader& in, const TMessageContext& message) {
  return PlayerState().SelfPlayer != nullptr &&
         PlayerState().SelfPlayer->Technologies.UnpackTechnology(*PlayerState().SelfPlayer, in, message);
}

}  // namespace Parts

}  // namespace Game
