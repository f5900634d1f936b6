// The parts of the game model the session creates, saves, loads and feeds, as
// one interface: the players' records and messages, the research settings, the
// ship designs' and technologies' messages, and the mail store. The game
// session is handed its parts when it is made (TModelLinks): the session
// seams' (orvane/sessionseams.h) standard parts, or the game context's with
// the mail store (TMailStoreParts); a test may hand parts of its own that
// override one entry.
#pragma once
#include <cstdint>

#include "client/foundation/base/bytes.h"
#include "client/foundation/base/messagecontext.h"
#include "client/foundation/config/racerecord.h"

namespace Game {

class TModelUpcalls;
struct TPlayersState;

// Each works on the players' state it is given: its players model, own
// player and research record (null ones are skipped, as the entries of
// TModelParts say).
namespace Parts {
bool SavePlayers(TPlayersState& players, TByteWriter& out);
bool LoadPlayers(TPlayersState& players, TByteReader& in, uint16_t fileVersion);
bool SavePlayersRepair(TPlayersState& players, TByteWriter& out);
bool LoadPlayersRepair(TPlayersState& players, TByteReader& in, bool apply);
bool AddSelfPlayer(TPlayersState& players, const RaceRecord& record);
bool PlayersExist(TPlayersState& players);
bool SelfPlayerExists(TPlayersState& players);
const char* SelfLanguage(TPlayersState& players);
uint8_t SelfSettings(TPlayersState& players);
void CreateResearch(TPlayersState& players);
void DeleteResearch(TPlayersState& players);
bool ResearchExists(TPlayersState& players);
bool SaveResearch(TPlayersState& players, TByteWriter& out);
bool LoadResearch(TPlayersState& players, TByteReader& in);
void ResearchLevels(TPlayersState& players, int16_t levels[6]);
void GetRepairTotals(TPlayersState& players, uint32_t& third, uint32_t& fourth);
void SetRepairTotals(TPlayersState& players, uint32_t third, uint32_t fourth);
bool PlayerMessage(TPlayersState& players, TByteReader& in, const TMessageContext& message);
bool DesignMessage(TPlayersState& players, TByteReader& in);
bool ResearchMessage(TPlayersState& players, TByteReader& in, const TMessageContext& message);
bool TechnologyMessage(TPlayersState& players, TByteReader& in, const TMessageContext& message);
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
  // Whether the players model, and the own player, are there: the session
  // hands a player message on only to the first, a design or technology
  // message only to the second.
  virtual bool PlayersExist() = 0;
  virtual bool SelfPlayerExists() = 0;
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

// The model's own parts, each a call of the Parts:: function of its name on
// the players' state it was made with (which must outlive it); the mail
// store's entries do nothing (a session without a store).
class TStandardModelParts : public TModelParts {
 public:
  explicit TStandardModelParts(TPlayersState& players) : m_Players(players) {}

  bool SavePlayers(TByteWriter& out) override { return Parts::SavePlayers(m_Players, out); }
  bool LoadPlayers(TByteReader& in, uint16_t fileVersion) override {
    return Parts::LoadPlayers(m_Players, in, fileVersion);
  }
  bool SavePlayersRepair(TByteWriter& out) override { return Parts::SavePlayersRepair(m_Players, out); }
  bool LoadPlayersRepair(TByteReader& in, bool apply) override {
    return Parts::LoadPlayersRepair(m_Players, in, apply);
  }
  bool AddSelfPlayer(const RaceRecord& record) override { return Parts::AddSelfPlayer(m_Players, record); }
  bool PlayersExist() override { return Parts::PlayersExist(m_Players); }
  bool SelfPlayerExists() override { return Parts::SelfPlayerExists(m_Players); }
  const char* SelfLanguage() override { return Parts::SelfLanguage(m_Players); }
  uint8_t SelfSettings() override { return Parts::SelfSettings(m_Players); }
  void CreateResearch() override { Parts::CreateResearch(m_Players); }
  void DeleteResearch() override { Parts::DeleteResearch(m_Players); }
  bool ResearchExists() override { return Parts::ResearchExists(m_Players); }
  bool SaveResearch(TByteWriter& out) override { return Parts::SaveResearch(m_Players, out); }
  bool LoadResearch(TByteReader& in) override { return Parts::LoadResearch(m_Players, in); }
  void ResearchLevels(int16_t levels[6]) override { Parts::ResearchLevels(m_Players, levels); }
  void GetRepairTotals(uint32_t& third, uint32_t& fourth) override { Parts::GetRepairTotals(m_Players, third, fourth); }
  void SetRepairTotals(uint32_t third, uint32_t fourth) override { Parts::SetRepairTotals(m_Players, third, fourth); }
  void CreateMail() override {}
  void DeleteMail() override {}
  bool OpenMailFiles(bool) override { return true; }
  void RefreshMailTables() override {}
  bool PlayerMessage(TByteReader& in, const TMessageContext& message) override {
    return Parts::PlayerMessage(m_Players, in, message);
  }
  bool DesignMessage(TByteReader& in) override { return Parts::DesignMessage(m_Players, in); }
  bool ResearchMessage(TByteReader& in, const TMessageContext& message) override {
    return Parts::ResearchMessage(m_Players, in, message);
  }
  bool TechnologyMessage(TByteReader& in, const TMessageContext& message) override {
    return Parts::TechnologyMessage(m_Players, in, message);
  }

 private:
  TPlayersState& m_Players;
};

// What the game session is handed when it is made, for the model it makes and
// feeds: the parts it creates, saves, loads and feeds (null: none is), and the
// up-calls the players model it makes is given (null: none are made). Whoever
// hands them keeps them alive while the session lives.
struct TModelLinks {
  TModelParts* Parts = nullptr;
  TModelUpcalls* Upcalls = nullptr;
};

}  // namespace Game
