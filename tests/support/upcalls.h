// The model's up-calls recorded as lists, in force while the recorder lives
// (the one in force before comes back after it): what the model made of a
// message, seen from above it. Beside them, stand-ins for what the players
// model asks of the world and the game session, in force the same way.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/modelupcalls.h"
#include "client/model/players/players/playerseams.h"
#include "support/quietupcalls.h"

namespace TestSupport {

// A model notice as the main window takes it.
struct RecordedNotice {
  uint8_t kind, subKind;
  Game::TNotifyValue value;
  bool posted;
  bool operator==(const RecordedNotice&) const = default;
};

// Takes the model's notices as a main window would and records them; events
// and mail go nowhere, as while no up-calls are installed. In force while it
// lives (the up-calls in force before come back after it).
class NoticeRecorder : public QuietUpcalls {
 public:
  NoticeRecorder() : m_pPrevious(Game::ModelUpcalls()) { Game::SetModelUpcalls(this); }
  ~NoticeRecorder() override { Game::SetModelUpcalls(m_pPrevious); }
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;

  bool SendNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    notices.push_back({notice.Kind, notice.SubKind, value, false});
    return true;
  }
  void PostNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    notices.push_back({notice.Kind, notice.SubKind, value, true});
  }

  std::vector<RecordedNotice> notices;

 private:
  Game::TModelUpcalls* m_pPrevious;
};

class UpcallsRecorder : public Game::TModelUpcalls {
 public:
  UpcallsRecorder() : m_pPrevious(Game::ModelUpcalls()) { Game::SetModelUpcalls(this); }
  ~UpcallsRecorder() override { Game::SetModelUpcalls(m_pPrevious); }
  UpcallsRecorder(const UpcallsRecorder&) = delete;
  UpcallsRecorder& operator=(const UpcallsRecorder&) = delete;

  bool EventArrived(const Game::bEMsg& event, const Game::TMessageContext&) override {
    events.push_back(event);
    texts.emplace_back(event.Text != nullptr ? event.Text : "");
    return true;
  }
  void EventsCommitted() override { ++commits; }
  void UserMailArrived(const Game::bUserMail& mail, const Game::TMessageContext&) override { mails.push_back(mail); }
  void MailFromPlayerDeleted(uint8_t player) override { mailDeletedFrom.push_back(player); }
  void RequestMainClose() override { ++mainCloses; }
  void MapRefreshDone() override { ++mapRefreshes; }
  void ShowRaceRecord(const Game::RaceRecord& race) override { racesShown.push_back(race); }
  void RefreshObjectTables() override { ++tableRefreshes; }
  // The notices are taken as a main window takes them.
  bool SendNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    notices.push_back({notice.Kind, notice.SubKind, value, false});
    return true;
  }
  void PostNotice(Game::TNotice notice, Game::TNotifyValue value) override {
    notices.push_back({notice.Kind, notice.SubKind, value, true});
  }

  std::vector<Game::bEMsg> events;
  std::vector<std::string> texts;
  int commits = 0;
  std::vector<Game::bUserMail> mails;
  std::vector<uint8_t> mailDeletedFrom;
  int mainCloses = 0;
  int mapRefreshes = 0;
  std::vector<Game::RaceRecord> racesShown;
  int tableRefreshes = 0;
  std::vector<RecordedNotice> notices;

 private:
  Game::TModelUpcalls* m_pPrevious;
};

// The players model's world recorded as lists: what the players model asked of
// the object database. ReplaceDesign answers replaceAnswer; ObjectName asks
// objectName when set, else answers false (no object).
class WorldRecorder : public Game::TPlayersWorld {
 public:
  WorldRecorder() : m_pPrevious(Game::PlayersWorld()) { Game::SetPlayersWorld(this); }
  ~WorldRecorder() override { Game::SetPlayersWorld(m_pPrevious); }
  WorldRecorder(const WorldRecorder&) = delete;
  WorldRecorder& operator=(const WorldRecorder&) = delete;

  void DropPlayerObjects(uint8_t player) override { droppedPlayers.push_back(player); }
  void DropDesign(uint8_t design, uint8_t player) override { droppedDesigns.emplace_back(design, player); }
  bool ReplaceDesign(uint8_t oldDesign, uint8_t newDesign, uint8_t player, uint8_t type) override {
    replaced.emplace_back(oldDesign, newDesign, player, type);
    return replaceAnswer;
  }
  void RefreshNeighbourFlags() override { ++neighbourRefreshes; }
  bool ObjectName(const uint8_t key[8], Game::TString& name) override {
    return objectName ? objectName(key, name) : false;
  }

  std::vector<uint8_t> droppedPlayers;
  std::vector<std::pair<int, int>> droppedDesigns;       // design, player
  std::vector<std::tuple<int, int, int, int>> replaced;  // old, new, player, type
  bool replaceAnswer = false;
  int neighbourRefreshes = 0;
  std::function<bool(const uint8_t key[8], Game::TString& name)> objectName;

 private:
  Game::TPlayersWorld* m_pPrevious;
};

// The players model's session standing in for the game session: its race
// record is the one set here (null: no game is open).
class SessionRace : public Game::TPlayersSession {
 public:
  explicit SessionRace(Game::RaceRecord* record = nullptr) : race(record), m_pPrevious(Game::PlayersSession()) {
    Game::SetPlayersSession(this);
  }
  ~SessionRace() override { Game::SetPlayersSession(m_pPrevious); }
  SessionRace(const SessionRace&) = delete;
  SessionRace& operator=(const SessionRace&) = delete;

  Game::RaceRecord* GameRace() override { return race; }

  Game::RaceRecord* race;

 private:
  Game::TPlayersSession* m_pPrevious;
};

}  // namespace TestSupport
