// The model's up-calls of a test that looks at only some of them: every
// up-call is taken and dropped, events answer that no event file is open, as
// while no up-calls are installed. A test's own up-calls derive from it and
// override what they look at.
#pragma once
#include <cstdint>

#include "client/foundation/config/modelupcalls.h"

namespace TestSupport {

class QuietUpcalls : public Game::TModelUpcalls {
 public:
  bool EventArrived(const Game::bEMsg&, const Game::TMessageContext&) override { return false; }
  void EventsCommitted() override {}
  void UserMailArrived(const Game::bUserMail&, const Game::TMessageContext&) override {}
  void MailFromPlayerDeleted(uint8_t) override {}
  void RequestMainClose() override {}
  void MapRefreshDone() override {}
  void ShowRaceRecord(const Game::RaceRecord&) override {}
  void RefreshObjectTables() override {}
};

}  // namespace TestSupport
