// The world for the space-object tests: a 10 x 10 sector map of 10000 units
// (100 units per light year), the installed world classes, players 1 (self),
// 2 (relation 4), 3 (relation 2) and 4 (relation 0), a capture of commands and
// events, event templates from a language folder of the test's own, and a host
// whose login state the test sets.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/modelupcalls.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "client/model/world/core/objecttable.h"
#include "client/model/world/worldclasses.h"
#include "support/commandcapture.h"
#include "support/freshgame.h"
#include "support/messages.h"
#include "support/quietupcalls.h"
#include "support/tempdir.h"
#include "support/worldsetup.h"

namespace SpaceTest {

using namespace Game;
using TestSupport::Message;

struct CapturedEvent {
  bEMsg head;
  std::string text;
};

// The events the model makes; its other up-calls are not looked at here.
class EventCapture : public TestSupport::QuietUpcalls {
 public:
  EventCapture() { SetModelUpcalls(this); }
  ~EventCapture() override { SetModelUpcalls(nullptr); }
  EventCapture(const EventCapture&) = delete;
  EventCapture& operator=(const EventCapture&) = delete;
  bool EventArrived(const bEMsg& event, const TMessageContext&) override {
    events.push_back({event, event.Text != nullptr ? event.Text : ""});
    return true;
  }
  std::vector<CapturedEvent> events;
};

class TestHost : public TWorldHost {
 public:
  bool IsLoggedIn() override { return loggedIn; }
  void MarkerEditCancelled() override { ++cancelled; }
  bool loggedIn = false;
  int cancelled = 0;
};

class Space : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestSupport::SetTestGalaxy(Game::Server(), 100, 100, 100));
    InstallWorldClasses();
    DefaultWorldPlayers().Clear();
    DefaultWorldPlayers().Self = 1;
    DefaultWorldPlayers().Set(1, "Self", 4, 0, "Humans");
    DefaultWorldPlayers().Set(2, "Ally", 4, 0, "Elves");
    DefaultWorldPlayers().Set(3, "Neutral", 2, 0, "Dwarves");
    DefaultWorldPlayers().Set(4, "Enemy", 0, 0, "Orcs");
    SetWorldPlayers(nullptr);
    SetWorldHost(&host);
    ResetWorldView();
    savedLangPath = LangPath;
    LangPath = folder.Path().c_str();
    TestSupport::WriteFileBytes(folder.File("RMAIL.TXT"),
                                "[MSG]\nM002=Wormhole {PM1} found\nM057=Packet {PM1} scattered\n"
                                "M058=Packet {PM1} taken by {PM2}\nM059=Minefield {PM1} gone\n"
                                "M060=Minefield {PM1} shrank by {PM2}%\nM102=Fleet {PM1} of {PM2} to transfer\n"
                                "M103=Fleet {PM1} of {PM2} transferred\nM111=Marker of {PM1} #{PM2}\n"
                                "M118=Debris found\n");
    lblObjectTypeF[otMarker] = "Marker";
    lblObjectTypeF[otDebris] = "Debris";
    lblObjectTypeF[otMineralPacket] = "Packet";
    lblObjectTypeF[otWormhole] = "Wormhole";
    lblObjectTypeF[otDeepSpace] = "Space";
    lblTypeMineBlowF[0] = "Standard";
    lblTypeMineBlowF[1] = "Heavy";
    lblTypeWormholeF[1] = "Stable";
    lblWayPointWarpF[18] = "Still";
    lblMineralS[0] = "Ir";
    lblMineralS[1] = "Bo";
    lblMineralS[2] = "Ge";
    deleted = std::make_unique<TDeletedObjects>();
    db = std::make_unique<TObjects>();
  }
  void TearDown() override {
    ResetWorldView();
    db.reset();
    deleted.reset();
    SetWorldHost(nullptr);
    LangPath = savedLangPath;
    for (uint8_t type = otPlanet; type <= otMarker; ++type) SetObjectCreator(type, nullptr);
    for (TString* label :
         {&lblObjectTypeF[otMarker], &lblObjectTypeF[otDebris], &lblObjectTypeF[otMineralPacket],
          &lblObjectTypeF[otWormhole], &lblObjectTypeF[otDeepSpace], &lblTypeMineBlowF[0], &lblTypeMineBlowF[1],
          &lblTypeWormholeF[1], &lblWayPointWarpF[18], &lblMineralS[0], &lblMineralS[1], &lblMineralS[2]})
      *label = "";
  }

  bool Send(const std::vector<uint8_t>& bytes) {
    TByteReader in(bytes.data(), bytes.size());
    return db->CachePObj(in, {});
  }
  template <typename T>
  T* Find(uint8_t type, uint8_t owner, uint32_t idName) {
    return static_cast<T*>(db->FindObject(TObjectKey::Make(type, owner, 0, idName)));
  }
  // The database saved and loaded into a fresh one twice: the same size each
  // time, and byte for byte once a load has put equal keys in their stored order.
  void ExpectSurvivesSaveAndLoad() {
    std::vector<uint8_t> saves[3];
    for (int round = 0; round < 3; ++round) {
      TByteWriter out;
      ASSERT_TRUE(db->Save(out));
      saves[round] = out.Take();
      if (round == 2) break;
      ResetWorldView();
      db.reset();
      db = std::make_unique<TObjects>();
      TByteReader in(saves[round].data(), saves[round].size());
      ASSERT_TRUE(db->Load(in));
      EXPECT_TRUE(in.AtEnd());
    }
    EXPECT_EQ(saves[1].size(), saves[0].size());
    EXPECT_EQ(saves[2], saves[1]);
  }

  // First: the objects live in it and read it while they go.
  TestSupport::TFreshGame m_Game;
  TestSupport::TempDir folder;
  TString savedLangPath;
  TestHost host;
  TestSupport::CommandCapture commands;
  EventCapture events;
  std::unique_ptr<TDeletedObjects> deleted;
  std::unique_ptr<TObjects> db;
};

struct Table : TObjectTable {
  uint8_t View() const override { return 0; }
  void AddRow(TTableRow&& row) override { rows.push_back(std::move(row)); }
  std::vector<TTableRow> rows;
};

}  // namespace SpaceTest
