// The model's up-calls recorded as lists, in force while the recorder lives
// (the one in force before comes back after it): what the model made of a
// message, seen from above it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "client/foundation/config/modelupcalls.h"
#include "client/model/players/players/playerseams.h"

namespace TestSupport {

class UpcallsRecorder : public Game::TModelUpcalls {
 public:
  UpcallsRecorder() : m_pPrevious(Game::ModelUpcalls()) { Game::SetModelUpcalls(this); }
  ~UpcallsRecorder() override { Game::SetModelUpcalls(m_pPrevious); }
  UpcallsRecorder(const UpcallsRecorder&) = delete;
  UpcallsRecorder& operator=(const UpcallsRecorder&) = delete;

  bool EventArrived(const Game::bEMsg& event) override {
    events.push_back(event);
    texts.emplace_back(event.Text != nullptr ? event.Text : "");
    return true;
  }
  void EventsCommitted() override { ++commits; }
  void UserMailArrived(const Game::bUserMail& mail) override { mails.push_back(mail); }
  void MailFromPlayerDeleted(uint8_t player) override { mailDeletedFrom.push_back(player); }
  void RequestMainClose() override { ++mainCloses; }
  void MapRefreshDone() override { ++mapRefreshes; }
  void ShowRaceRecord(const Game::RaceRecord& race) override { racesShown.push_back(race); }
  void RefreshObjectTables() override { ++tableRefreshes; }

  std::vector<Game::bEMsg> events;
  std::vector<std::string> texts;
  int commits = 0;
  std::vector<Game::bUserMail> mails;
  std::vector<uint8_t> mailDeletedFrom;
  int mainCloses = 0;
  int mapRefreshes = 0;
  std::vector<Game::RaceRecord> racesShown;
  int tableRefreshes = 0;

 private:
  Game::TModelUpcalls* m_pPrevious;
};

}  // namespace TestSupport
