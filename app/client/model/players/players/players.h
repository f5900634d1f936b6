// The players model: one record per player of the game, indexed by player
// number 1 .. MaxPlayers, one of them the own player. Each carries its race
// definition, the own player's declared relation towards it, its colour, a
// history of its score reports, flags, and the designs and technologies the
// client knows of it. The server fills it with the player messages
// (playermessages.cpp); the local database keeps it between runs; REPAIR.DAT
// carries what only the client knows across a repair.
//
// Score-history entry, 49 bytes: u32 model time (0 empty), 11 x f32 score
// values, u8 rank (0 none).
//
// Player record (TPlayer::Save), by offset:
//   0 RaceInfo u8, 1 race name char[31], 32 language char[4], 36 emblem u8,
//   37 environment minima i8[3], 40 maxima i8[3], 43 MaxGrowthYRate i8,
//   44 economy 7 x i16, 58 Advantage u16, 60 Disadvantage u16, 62 research
//   traits i8[6], 68 number u8, 69 relation i8, 70 history index u8,
//   71 colour u32, 75 score history 100 x 49 bytes, 4975 flags u8,
//   4976 diplomacy flags u8, 4977 time u32; 4981 the technologies' stored
//   form, then the designs' stored form.
// The own player's record continues: 0 budget i16, 2 rank total i16, 4 u8
//   unused (0), 5 SMode u8, 6 UMode flags u8, 7 PeriodOldPI u8, 8 PeriodOutScr
//   u16, 10 highest marker id u32, 14 last marker id u32, 18 eight
//   production-queue template slots (u8 present, then the template's record),
//   then eight task-template slots (u8 present, then 66 raw bytes).
//
// Players part of the local database: u8 count, u8 own number, then per
// present player in ascending number u8 number and its record.
//
// Players part of REPAIR.DAT: u8 count; per present player in ascending
// number u8 number, u32 colour, u32 time, u8 history index, the 4900 bytes of
// score history, u8 flag bit 0, u8 flag bit 3; u8 the own player's flag bit 4;
// the own player's template slots and task-template slots as in its record.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/foundation/base/tstring.h"
#include "client/foundation/config/racerecord.h"
#include "client/model/players/designs/playerdesigns.h"
#include "client/model/players/designs/playerparts.h"
#include "client/model/players/designs/playertechnology.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/players/relations.h"
#include "client/model/players/tech/racedefinition.h"

namespace Game {

class TModelUpcalls;

// The number of the temporary player of a design preview.
constexpr uint8_t PreviewPlayerNumber = 255;

constexpr uint32_t ScoreValueCount = 11;
constexpr uint32_t ScoreHistoryLength = 100;
constexpr uint32_t ScoreEntrySize = 49;
constexpr uint32_t PlayerRecordSize = 4981;
constexpr uint32_t TemplateSlotCount = TemplateSlots;
constexpr uint32_t TaskTemplateSize = 66;

// Player flag bits.
enum : uint8_t {
  plShowScore = 0x01,       // shown in the score chart
  plOnline = 0x02,          // online (known only while allied)
  plRaceFilter = 0x08,      // another player selected in the star map's race filter
  plSelfRaceFilter = 0x10,  // the own player's selection there
};

struct TScoreEntry {
  uint32_t Time = 0;
  float Values[ScoreValueCount] = {};
  uint8_t Rank = 0;

  void Write(TByteWriter& out) const;
  bool Read(TByteReader& in);
};

struct bPlayer {
  uint8_t Number = 0;
  int8_t Relation = prNone;
  uint8_t HistoryIndex = 0;
  uint32_t Colour = 255;
  TScoreEntry History[ScoreHistoryLength];
  uint8_t Flags = plShowScore;
  uint8_t DiplomacyFlags = 0;
  uint32_t Time = 0;
};

class TPlayer : public TRaceDefinition, public bPlayer {
 public:
  // Another player, all zero; time the current model time.
  TPlayer();
  // The same with the number; borrowed 0 gives a set that owns its items.
  explicit TPlayer(uint8_t number, uint8_t borrowed = 1);
  // From a race record: flags 17 (in the score chart, selected as the own player).
  explicit TPlayer(const RaceRecord& race, uint8_t borrowed = 1);
  // The temporary player of a design preview: number 255, flags 0, and
  // exactly the technologies the design uses.
  explicit TPlayer(const TDesignItem& design);
  virtual ~TPlayer();
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // The record above.
  virtual void Save(TByteWriter& out) const;
  // fileVersion: the version word of the file being read. Clears the online
  // flag. False at the first failed read.
  virtual bool Load(TByteReader& in, uint16_t fileVersion);

  // Adds a score report: the same game year replaces the latest entry,
  // another closes that year and takes the next place.
  void AddScoreHistory(const TScoreEntry& entry);
  const TScoreEntry& Latest() const { return History[HistoryIndex < ScoreHistoryLength ? HistoryIndex : 0]; }

  TPlayerDesigns Designs;
  TPlayerTechnology Technologies;

 protected:
  void SaveRecord(TByteWriter& out) const;
  bool LoadRecord(TByteReader& in, uint16_t fileVersion);
  // The parts the technology-set and design code reads (playerparts.h).
  TPlayerParts Parts();
};

// Bits of the own player's SMode and UMode flags the model reads.
enum : uint8_t { umNoViewRequests = 0x80 };

class TSelfPlayer : public TPlayer {
 public:
  // The own player as the database loader makes it: all own settings zero.
  TSelfPlayer();
  // The own player from the login record at the number: the last known budget,
  // UMode flags 60, PeriodOldPI 10, PeriodOutScr 30. Sets up the research
  // record when there is one.
  TSelfPlayer(uint8_t number, const RaceRecord& race);
  ~TSelfPlayer() override;

  void Save(TByteWriter& out) const override;
  bool Load(TByteReader& in, uint16_t fileVersion) override;

  // The template and task-template slots as the repair file holds them.
  void SaveSlots(TByteWriter& out) const;
  // Reads them into locals; applied only when every slot read.
  // Without apply the slots are read and checked only.
  bool LoadSlots(TByteReader& in, bool apply = true);

  int16_t Budget = 0;
  int16_t RankTotal = 0;
  uint8_t SMode = 0;
  uint8_t UMode = 0;
  uint8_t PeriodOldPI = 0;
  uint16_t PeriodOutScr = 0;
  uint32_t MaxMarkerId = 0;
  uint32_t LastMarkerId = 0;
  TPQTemplatePtr Templates[TemplateSlotCount];
  std::optional<std::array<uint8_t, TaskTemplateSize>> TaskTemplates[TemplateSlotCount];
};

// One line of FillNameList.
struct TPlayerName {
  TString Text;
  uint8_t Number = 0;
};

class TPlayers {
 public:
  // Room for ServerParams.MaxPlayers players; publishes itself in Players.
  // The up-calls are what it tells the client above the model (a player's
  // mail, a dropped own player, a finished map refresh, ...); null makes none.
  // Whoever hands them over keeps them alive while the players model lives.
  explicit TPlayers(TModelUpcalls* upcalls);
  ~TPlayers();
  TPlayers(const TPlayers&) = delete;
  TPlayers& operator=(const TPlayers&) = delete;

  // Player n, or null for an absent player or a number out of range.
  TPlayer* Player(uint32_t n) const { return n < m_Players.size() ? m_Players[n].get() : nullptr; }
  // Puts the player at its number (1 .. MaxPlayers), replacing one there;
  // false, dropping it, otherwise.
  bool SetPlayer(std::unique_ptr<TPlayer> player);
  uint8_t Count() const;
  uint8_t MaxNumber() const { return m_Players.empty() ? 0 : static_cast<uint8_t>(m_Players.size() - 1); }

  void Save(TByteWriter& out) const;
  // False, with the model unchanged, on a failed read, a player number out of
  // 1 .. MaxPlayers, a number twice, or no own player.
  bool Load(TByteReader& in, uint16_t fileVersion);
  void SaveRepair(TByteWriter& out) const;
  // Without apply the part is read and checked only: a repair file is merged
  // only when every part of it reads.
  bool LoadRepair(TByteReader& in, bool apply = true);

  // The own player from the login record at SelfNumber.
  bool AddSelfPlayer(const RaceRecord& race);
  void DropPlayer(uint8_t number);
  void ClearOnlineStatus();
  bool AllRacesShown() const;
  // One line per present player in ascending number (display name without
  // number); true when some player is allied.
  bool FillNameList(std::vector<TPlayerName>& list) const;
  TString PlayerDisplayName(uint32_t number, bool withNumber) const;

  // One player message (type 6), after the type byte: playermessages.cpp.
  bool TM(TByteReader& in, const TMessageContext& message);

 private:
  // The sub-kinds of TM.
  bool New(TByteReader& in, const TMessageContext& message);
  bool Drop(TByteReader& in, const TMessageContext& message);
  bool ChangeRaceName(TByteReader& in, const TMessageContext& message);
  bool ChangeEmblem(TByteReader& in, const TMessageContext& message);
  bool ChangeLanguage(TByteReader& in, const TMessageContext& message);
  bool ChangeDiplomacy(TByteReader& in, const TMessageContext& message);
  bool ChangePassword(TByteReader& in);
  bool ChangeOMode(TByteReader& in);
  bool TextMail(TByteReader& in, const TMessageContext& message);
  bool RefreshScore(TByteReader& in);
  bool FullInfo(TByteReader& in);
  bool SetPQTemplate(TByteReader& in);
  bool PlayerScore(TByteReader& in, bool notify);
  bool OnlineStatus(TByteReader& in);
  bool SendMapRegion(TByteReader& in, const TMessageContext& message);
  bool ChangeSMode(TByteReader& in);
  bool ChangeUMode(TByteReader& in);
  bool DebdSupport(TByteReader& in, const TMessageContext& message);
  // Makes a player from a received entry and puts it at the number.
  void PutReceived(uint8_t number, uint8_t raceType, uint8_t emblem, const TString& name, const TString& language,
                   int8_t relation, uint8_t diplomacy, std::optional<uint32_t> time);

  std::vector<std::unique_ptr<TPlayer>> m_Players;
  TModelUpcalls* m_pUpcalls = nullptr;
};

}  // namespace Game
