// The parts of the game model the session creates, saves, loads and feeds, as
// one interface: the players' records and messages, the research settings, the
// ship designs' and technologies' messages, and the mail store. The session
// seams (orvane/sessionseams.h) install the standard parts, the game context
// its parts with the mail store (TMailStoreParts); a test may install parts
// of its own that override one entry.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/foundation/config/racerecord.h"

namespace Game {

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
bool PlayerMessage(TByteReader& in, const TMessageContext& message);
bool DesignMessage(TByteReader& in);
bool ResearchMessage(TByteReader& in, const TMessageContext& message);
bool TechnologyMessage(TByteReader& in, const TMessageContext& message);
}  // namespace Parts

class TModelParts {
 public:
  virtual ~TModelParts() = default;

  // Players (database item 5 and the repair file's item 5); TPlayers itself is
  // created by the session. AddSelfPlayer makes the own player of a new game.
  virtual bool SavePlayers(TByteWriter& out) = 0;
  virtual bool LoadPlayers(TByteReader& in, uint16_t fileVersion) = 0;
  virtual bool SavePlayersRepair(TByteWriter& out) = 0;
  // Without apply the players' part is read and checked only.
  virtual bool LoadPlayersRepair(TByteReader& in, bool apply) = 0;
  virtual bool AddSelfPlayer(const RaceRecord& record) = 0;
  // The own player's language code ("ENG") and its flags (0x80: do not send
  // the visible map region).
  virtual const char* SelfLanguage() = 0;
  virtual uint8_t SelfSettings() = 0;

  // Research settings (database item 6), created and deleted with the model.
  virtual void CreateResearch() = 0;
  virtual void DeleteResearch() = 0;
  virtual bool ResearchExists() = 0;
  virtual bool SaveResearch(TByteWriter& out) = 0;
  virtual bool LoadResearch(TByteReader& in) = 0;
  virtual void ResearchLevels(int16_t levels[6]) = 0;
  // The third and fourth period totals kept across a repair.
  virtual void GetRepairTotals(uint32_t& third, uint32_t& fourth) = 0;
  virtual void SetRepairTotals(uint32_t third, uint32_t fourth) = 0;

  // The mail and event store, created and deleted with the model; false from
  // OpenMailFiles when its files cannot be opened.
  virtual void CreateMail() = 0;
  virtual void DeleteMail() = 0;
  virtual bool OpenMailFiles(bool flag) = 0;
  virtual void RefreshMailTables() = 0;

  // Server messages 6 player, 7 design, 8 research, 9 technology; what they
  // file in the event and mail store comes with `message` (designs file none).
  virtual bool PlayerMessage(TByteReader& in, const TMessageContext& message) = 0;
  virtual bool DesignMessage(TByteReader& in) = 0;
  virtual bool ResearchMessage(TByteReader& in, const TMessageContext& message) = 0;
  virtual bool TechnologyMessage(TByteReader& in, const TMessageContext& message) = 0;
};

// The model's own parts, each a call of the Parts:: function of its name; the
// mail store's entries do nothing (a session without a store).
class TStandardModelParts : public TModelParts {
 public:
  bool SavePlayers(TByteWriter& out) override { return Parts::SavePlayers(out); }
  bool LoadPlayers(TByteReader& in, uint16_t fileVersion) override { return Parts::LoadPlayers(in, fileVersion); }
  bool SavePlayersRepair(TByteWriter& out) override { return Parts::SavePlayersRepair(out); }
  bool LoadPlayersRepair(TByteReader& in, bool apply) override { return Parts::LoadPlayersRepair(in, apply); }
  bool AddSelfPlayer(const RaceRecord& record) override { return Parts::AddSelfPlayer(record); }
  const char* SelfLanguage() override { return Parts::SelfLanguage(); }
  uint8_t SelfSettings() override { return Parts::SelfSettings(); }
  void CreateResearch() override { Parts::CreateResearch(); }
  void DeleteResearch() override { Parts::DeleteResearch(); }
  bool ResearchExists() override { return Parts::ResearchExists(); }
  bool SaveResearch(TByteWriter& out) override { return Parts::SaveResearch(out); }
  bool LoadResearch(TByteReader& in) override { return Parts::LoadResearch(in); }
  void ResearchLevels(int16_t levels[6]) override { Parts::ResearchLevels(levels); }
  void GetRepairTotals(uint32_t& third, uint32_t& fourth) override { Parts::GetRepairTotals(third, fourth); }
  void SetRepairTotals(uint32_t third, uint32_t fourth) override { Parts::SetRepairTotals(third, fourth); }
  void CreateMail() override {}
  void DeleteMail() override {}
  bool OpenMailFiles(bool) override { return true; }
  void RefreshMailTables() override {}
  bool PlayerMessage(TByteReader& in, const TMessageContext& message) override {
    return Parts::PlayerMessage(in, message);
  }
  bool DesignMessage(TByteReader& in) override { return Parts::DesignMessage(in); }
  bool ResearchMessage(TByteReader& in, const TMessageContext& message) override {
    return Parts::ResearchMessage(in, message);
  }
  bool TechnologyMessage(TByteReader& in, const TMessageContext& message) override {
    return Parts::TechnologyMessage(in, message);
  }
};

// The parts in force: the game context's while the program runs; null while
// none is installed (then no part is saved, loaded nor fed).
TModelParts* ModelParts();
void SetModelParts(TModelParts* parts);

}  // namespace Game
