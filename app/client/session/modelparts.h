// The parts of the game model the session creates, saves, loads and feeds, as
// one table of functions: the players' records and messages, the research
// settings, the ship designs' and technologies' messages, and the mail store.
// The table starts empty (a part that is absent is neither saved, loaded nor
// fed); the program start installs StandardModelParts() with the mail store's
// entries beside them. A test may put another function in an entry's place.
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
  bool (*SavePlayers)(TByteWriter& out) = nullptr;
  bool (*LoadPlayers)(TByteReader& in, uint16_t fileVersion) = nullptr;
  bool (*SavePlayersRepair)(TByteWriter& out) = nullptr;
  // Without apply the players' part is read and checked only.
  bool (*LoadPlayersRepair)(TByteReader& in, bool apply) = nullptr;
  bool (*AddSelfPlayer)(const RaceRecord& record) = nullptr;
  // The own player's language code ("ENG") and its flags (0x80: do not send
  // the visible map region).
  const char* (*SelfLanguage)() = nullptr;
  uint8_t (*SelfSettings)() = nullptr;

  // Research settings (database item 6), created and deleted with the model.
  void (*CreateResearch)() = nullptr;
  void (*DeleteResearch)() = nullptr;
  bool (*ResearchExists)() = nullptr;
  bool (*SaveResearch)(TByteWriter& out) = nullptr;
  bool (*LoadResearch)(TByteReader& in) = nullptr;
  void (*ResearchLevels)(int16_t levels[6]) = nullptr;
  // The third and fourth period totals kept across a repair.
  void (*GetRepairTotals)(uint32_t& third, uint32_t& fourth) = nullptr;
  void (*SetRepairTotals)(uint32_t third, uint32_t fourth) = nullptr;

  // The mail and event store, created and deleted with the model.
  void (*CreateMail)() = nullptr;
  void (*DeleteMail)() = nullptr;
  bool (*OpenMailFiles)(bool flag) = nullptr;
  void (*RefreshMailTables)() = nullptr;

  // Server messages 6 player, 7 design, 8 research, 9 technology.
  TMessageHandler PlayerMessage = nullptr;
  TMessageHandler DesignMessage = nullptr;
  TMessageHandler ResearchMessage = nullptr;
  TMessageHandler TechnologyMessage = nullptr;
};

extern TModelParts ModelParts;

// The table of the model's own functions (the mail store's entries empty).
TModelParts StandardModelParts();

}  // namespace Game
