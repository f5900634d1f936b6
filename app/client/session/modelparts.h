// The parts of the game model that the session creates, saves, loads and feeds
// but that units of their own supply: the players' records and messages, the
// research settings, the ship designs' messages and the mail store. Each such
// unit registers its functions here when it is linked in (the program's start
// calls the registrations); a part left unregistered is absent: its section of
// the local database and of the repair file is empty, and its server message is
// refused as one for a model part that does not exist.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/racerecord.h"

namespace Game {

// A server message handler: reads after the message type byte (and after
// whatever the session consumed) and applies the message whole or not at all.
using TMessageHandler = bool (*)(TByteReader& in);

struct TModelParts {
  // Players: TPlayers is created by the session; these read and write its
  // records (database item 5), its repair part, and make the self player of a
  // new game from the registration record.
  bool (*SavePlayers)(TByteWriter& out) = nullptr;
  bool (*LoadPlayers)(TByteReader& in, uint16_t fileVersion) = nullptr;
  bool (*SavePlayersRepair)(TByteWriter& out) = nullptr;
  bool (*LoadPlayersRepair)(TByteReader& in) = nullptr;
  bool (*AddSelfPlayer)(const RaceRecord& record) = nullptr;
  // The self player's language code ("ENG") and settings byte (bit 0x80: do not
  // send the screen coordinates).
  const char* (*SelfLanguage)() = nullptr;
  uint8_t (*SelfSettings)() = nullptr;

  // Research settings (database item 6): created and deleted with the model.
  void (*CreateResearch)() = nullptr;
  void (*DeleteResearch)() = nullptr;
  bool (*ResearchExists)() = nullptr;
  bool (*SaveResearch)(TByteWriter& out) = nullptr;
  bool (*LoadResearch)(TByteReader& in) = nullptr;
  // The six research levels the costs depend on.
  void (*ResearchLevels)(int16_t levels[6]) = nullptr;
  // The third and fourth period totals kept across a repair.
  void (*GetRepairTotals)(uint32_t& third, uint32_t& fourth) = nullptr;
  void (*SetRepairTotals)(uint32_t third, uint32_t fourth) = nullptr;

  // The mail and event store: created and deleted with the model.
  void (*CreateMail)() = nullptr;
  void (*DeleteMail)() = nullptr;
  bool (*MailExists)() = nullptr;
  bool (*OpenMailFiles)(bool flag) = nullptr;
  void (*RefreshMailTables)() = nullptr;

  // Server messages 6 player, 7 design, 8 research; 9 technology has a default
  // (the self player's technology set).
  TMessageHandler PlayerMessage = nullptr;
  TMessageHandler DesignMessage = nullptr;
  TMessageHandler ResearchMessage = nullptr;
  TMessageHandler TechnologyMessage = nullptr;
};

extern TModelParts ModelParts;

}  // namespace Game
