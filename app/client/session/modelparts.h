// The parts of the game model the session creates, saves, loads and feeds, as
// one table of functions: the players' records and messages, the research
// settings, the ship designs' and technologies' messages, and the mail store.
// Each entry starts at the model's own function; a test may put another in its
// place and restores the table with ModelParts = TModelParts(). The mail store
// is not part of the model yet: its entries are empty (the store is absent, its
// files are not opened and nothing is refreshed) until it registers them.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/racerecord.h"

namespace Game {

// A server message handler: reads after the message type byte and applies the
// message whole or not at all.
using TMessageHandler = bool (*)(TByteReader& in);

namespace Parts {
bool SavePlayers(TByteWriter& out);
bool LoadPlayers(TByteReader& in, uint16_t fileVersion);
bool SavePlayersRepair(TByteWriter& out);
bool LoadPlayersRepair(TByteReader& in, bool apply);
bool AddSelfPlayer(const RaceRecord& record);
const char* SelfLanguage();
uint8_t SelfSettings();
void CreateResearch();
void DeleteResearch();
bool ResearchExists();
bool SaveResearch(TByteWriter& out);
bool LoadResearch(TByteReader& in);
void ResearchLevels(int16_t levels[6]);
void GetRepairTotals(uint32_t& third, uint32_t& fourth);
void SetRepairTotals(uint32_t third, uint32_t fourth);
bool PlayerMessage(TByteReader& in);
bool DesignMessage(TByteReader& in);
bool ResearchMessage(TByteReader& in);
bool TechnologyMessage(TByteReader& in);
}  // namespace Parts

struct TModelParts {
  // Players (database item 5 and the repair file's item 5); TPlayers itself is
  // created by the session. AddSelfPlayer makes the own player of a new game.
  bool (*SavePlayers)(TByteWriter& out) = Parts::SavePlayers;
  bool (*LoadPlayers)(TByteReader& in, uint16_t fileVersion) = Parts::LoadPlayers;
  bool (*SavePlayersRepair)(TByteWriter& out) = Parts::SavePlayersRepair;
  // Without apply the players' part is read and checked only.
  bool (*LoadPlayersRepair)(TByteReader& in, bool apply) = Parts::LoadPlayersRepair;
  bool (*AddSelfPlayer)(const RaceRecord& record) = Parts::AddSelfPlayer;
  // The own player's language code ("ENG") and its flags (0x80: do not send
  // the visible map region).
  const char* (*SelfLanguage)() = Parts::SelfLanguage;
  uint8_t (*SelfSettings)() = Parts::SelfSettings;

  // Research settings (database item 6), created and deleted with the model.
  void (*CreateResearch)() = Parts::CreateResearch;
  void (*DeleteResearch)() = Parts::DeleteResearch;
  bool (*ResearchExists)() = Parts::ResearchExists;
  bool (*SaveResearch)(TByteWriter& out) = Parts::SaveResearch;
  bool (*LoadResearch)(TByteReader& in) = Parts::LoadResearch;
  void (*ResearchLevels)(int16_t levels[6]) = Parts::ResearchLevels;
  // The third and fourth period totals kept across a repair.
  void (*GetRepairTotals)(uint32_t& third, uint32_t& fourth) = Parts::GetRepairTotals;
  void (*SetRepairTotals)(uint32_t third, uint32_t fourth) = Parts::SetRepairTotals;

  // The mail and event store, created and deleted with the model.
  void (*CreateMail)() = nullptr;
  void (*DeleteMail)() = nullptr;
  bool (*OpenMailFiles)(bool flag) = nullptr;
  void (*RefreshMailTables)() = nullptr;

  // Server messages 6 player, 7 design, 8 research, 9 technology.
  TMessageHandler PlayerMessage = Parts::PlayerMessage;
  TMessageHandler DesignMessage = Parts::DesignMessage;
  TMessageHandler ResearchMessage = Parts::ResearchMessage;
  TMessageHandler TechnologyMessage = Parts::TechnologyMessage;
};

extern TModelParts ModelParts;

}  // namespace Game
