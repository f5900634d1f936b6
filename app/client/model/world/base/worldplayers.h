// What the world model asks of the players: who the self player is, the names,
// relations and flags of the others, the self player's marker counters, keep
// time and race numbers. The players model installs its own answer with
// SetWorldPlayers; until then (and in model tests) the default table below
// answers, and callers may fill it directly.
#pragma once
#include <cstdint>

#include "client/foundation/base/tstring.h"

namespace Game {

// The self player's race numbers the score figures use.
struct TRaceNumbers {
  int16_t NColonistYTo1Resource = 0;
  int16_t NResourceYFrom10Factory = 0;
  int16_t NFactoryWork10000 = 0;
};

// Player flag bits the world reads.
enum : uint8_t {
  pfOnline = 0x02,
  pfShownInRaceFilter = 0x08,      // another player ticked in the scanner's race list
  pfSelfShownInRaceFilter = 0x10,  // the same for the self player
};

class TWorldPlayers {
 public:
  virtual ~TWorldPlayers() = default;
  virtual uint8_t SelfNumber() const = 0;
  // A number 1 .. the player count with a player.
  virtual bool Exists(uint8_t player) const = 0;
  virtual TString Name(uint8_t player) const = 0;
  // 0 hostile .. 4 allied, towards the self player.
  virtual int8_t Relation(uint8_t player) const = 0;
  virtual uint8_t Flags(uint8_t player) const = 0;
  // "%s #%d (%s)" / "*%s #%d (%s)" with the number, "%s (%s)" / "*%s (%s)"
  // without; "??? #%d" for a number without a player.
  virtual TString DisplayName(uint8_t player, bool withNumber) const = 0;
  // The self player's marker counters (0 without a self player).
  virtual uint32_t LastMarkerId() const = 0;
  virtual void SetLastMarkerId(uint32_t id) = 0;
  virtual uint32_t MaxMarkerId() const = 0;
  virtual void SetMaxMarkerId(uint32_t id) = 0;
  // Days a foreign object out of sight is kept.
  virtual int16_t PeriodOutScr() const = 0;
  virtual TRaceNumbers SelfRace() const = 0;
};

// A plain table of up to 255 players: the default answer.
class TWorldPlayerTable : public TWorldPlayers {
 public:
  struct TEntry {
    bool Exists = false;
    TString Name;
    TString Info;  // the text after the name in the player record
    int8_t Relation = 2;
    uint8_t Flags = 0;
  };

  uint8_t SelfNumber() const override { return Self; }
  bool Exists(uint8_t player) const override { return player != 0 && Players[player].Exists; }
  TString Name(uint8_t player) const override { return Exists(player) ? Players[player].Name : TString(); }
  int8_t Relation(uint8_t player) const override { return Exists(player) ? Players[player].Relation : 0; }
  uint8_t Flags(uint8_t player) const override { return Exists(player) ? Players[player].Flags : 0; }
  TString DisplayName(uint8_t player, bool withNumber) const override;
  uint32_t LastMarkerId() const override { return LastMarker; }
  void SetLastMarkerId(uint32_t id) override { LastMarker = id; }
  uint32_t MaxMarkerId() const override { return MaxMarker; }
  void SetMaxMarkerId(uint32_t id) override { MaxMarker = id; }
  int16_t PeriodOutScr() const override { return KeepDays; }
  TRaceNumbers SelfRace() const override { return Race; }

  // Adds or replaces a player.
  void Set(uint8_t player, const char* name, int8_t relation = 2, uint8_t flags = 0, const char* info = "");
  // Empties the table and the self player's fields.
  void Clear();

  uint8_t Self = 0;
  TEntry Players[256];
  uint32_t LastMarker = 0;
  uint32_t MaxMarker = 0;
  int16_t KeepDays = 0;
  TRaceNumbers Race;
};

// The answer in force: the installed one, else the default table.
TWorldPlayers& WorldPlayers();
// The default table (filled by tests; unused once the players model is installed).
TWorldPlayerTable& DefaultWorldPlayers();
// Null puts the default table back.
void SetWorldPlayers(TWorldPlayers* players);

}  // namespace Game
