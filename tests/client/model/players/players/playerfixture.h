// A small game for the player technology and design tests: a catalogue of
// chosen items, the players model with the own player (number 1) and one
// other player (number 2), the model time, and the notifications and events
// the code under test sends; in a fresh game of its own or in the test's.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/model/players/players/players.h"
#include "client/model/players/players/playerseams.h"
#include "client/model/players/production/pqtemplate.h"
#include "client/model/players/tech/techfixture.h"
#include "client/model/players/tech/technology.h"
#include "support/freshgame.h"
#include "support/technology.h"
#include "support/upcalls.h"

namespace ModelTest {

// The own record of an item from field writes, e.g. Own([](auto& w) { w.I16(5); }).
template <typename F>
std::vector<uint8_t> Own(F write) {
  Game::TByteWriter w;
  write(w);
  return w.Take();
}

inline TestSupport::TechItem Tech(uint8_t category, uint8_t index, std::vector<uint8_t> own = {}) {
  TestSupport::TechItem item;
  item.category = category;
  item.index = index;
  item.number = static_cast<uint8_t>(index + 1);
  item.own = own.empty() ? TestSupport::PatternRecord(category, 0) : std::move(own);
  return item;
}

// A ship hull record with slot entries {position, capacity, group mask}.
inline std::vector<uint8_t> HullRecord(uint8_t category, std::vector<std::pair<uint8_t, uint16_t>> slotList) {
  Game::TByteWriter w;
  if (category == 0) w.I16(100).I16(50).I16(20).I8(3);  // fuel, cargo, armour, hull value
  else w.I16(100).I16(50).I8(3);                        // dock, armour, value
  w.U8(1).U8(static_cast<uint8_t>(slotList.size()));
  uint8_t position = 0;
  for (const auto& [capacity, group] : slotList) w.U8(position++).U8(capacity).U16(group);
  return w.Take();
}

struct Notification {
  uint8_t kind, subKind;
  int32_t value;
  bool operator==(const Notification&) const = default;
};

// The players of a small game, set up in a game the caller holds and keeps
// for longer (a fixture's own, or the SmallGame below).
class SmallGameIn : public TestSupport::UpcallsRecorder {
 public:
  // texts: the "TECHNLGY.TXT" the catalogue reads its names from.
  explicit SmallGameIn(TestSupport::TFreshGame& game, const std::vector<TestSupport::TechItem>& items,
                       const std::string& texts = "[ShipHull]\nID01=Scout\n")
      : folder(texts), m_State(game.PlayerState) {
    // The own player keeps its production templates as the running program does.
    m_pOldTemplates = ::Game::ProductionTemplates();
    ::Game::SetProductionTemplates(&m_Templates);
    const std::vector<uint8_t> section = TestSupport::TechSection(items);
    ::Game::TByteReader in(section);
    loaded = catalogue.Load(in);
    game.Server.ServerParams.MaxPlayers = 4;
    game.Server.ServerParams.ModelTime = 1000;
    players = std::make_unique<::Game::TPlayers>(this);
    ::Game::RaceRecord race;
    race.RaceInfo = 0x30;
    players->SetPlayer(std::make_unique<::Game::TSelfPlayer>(1, race));
    players->SetPlayer(std::make_unique<::Game::TPlayer>(2));
    game.PlayerState.SelfNumber = 1;
    Sent().clear();
  }
  ~SmallGameIn() override {
    players.reset();
    ::Game::SetProductionTemplates(m_pOldTemplates);
  }

  ::Game::TSelfPlayer& Self() { return *m_State.SelfPlayer; }
  ::Game::TPlayer& Other() { return *players->Player(2); }

  // The notices the model sent or posted, as the main window takes them.
  bool SendNotice(::Game::TNotice notice, ::Game::TNotifyValue value) override {
    Record(notice, value);
    return true;
  }
  void PostNotice(::Game::TNotice notice, ::Game::TNotifyValue value) override { Record(notice, value); }

  static std::vector<Notification>& Sent() {
    static std::vector<Notification> sent;
    return sent;
  }

  TechFolder folder;  // first: the catalogue reads its texts from it
  ::Game::TTechnology catalogue;
  bool loaded = false;
  std::unique_ptr<::Game::TPlayers> players;

 private:
  static void Record(::Game::TNotice notice, ::Game::TNotifyValue value) {
    Sent().push_back({notice.Kind, notice.SubKind, static_cast<int32_t>(value)});
  }
  ::Game::TPlayersState& m_State;
  ::Game::TPQTemplates m_Templates;
  ::Game::TProductionTemplates* m_pOldTemplates = nullptr;
};

// A small game with a fresh game of its own, for a test that holds no other:
// the game is the first base, made before the players settle into it and gone
// after them. The test sets state through it
// (`game.Server.ServerParams.ModelTime = 5`).
class SmallGame : public TestSupport::TFreshGame, public SmallGameIn {
 public:
  explicit SmallGame(const std::vector<TestSupport::TechItem>& items,
                     const std::string& texts = "[ShipHull]\nID01=Scout\n")
      : SmallGameIn(*this, items, texts) {}
};

}  // namespace ModelTest
