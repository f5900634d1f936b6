// A small world for the core tests: a map of 10 x 10 sectors of 1000 map units
// (100 light years of 100 units), a players table, a fresh object database and
// deleted-object list, and a generic sector object whose message handler
// follows the common rules (sub-code 1 and 3: position; 2: nothing; 4, 5: removal).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/foundation/config/eventsink.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/text/labels.h"
#include "client/model/world/base/neighbours.h"
#include "client/model/world/base/object.h"
#include "client/model/world/base/worldevents.h"
#include "client/model/world/base/worldhost.h"
#include "client/model/world/base/worldplayers.h"
#include "client/model/world/core/deletedobjects.h"
#include "client/model/world/core/objectmessage.h"
#include "client/model/world/core/objects.h"
#include "support/freshgame.h"
#include "support/messages.h"
#include "support/worldsetup.h"

namespace WorldTest {

using namespace Game;

// A sector object of any type code, with a reference to another object that
// it stores as a key (as packets and wormholes do).
class TThing : public TListObject {
 public:
  explicit TThing(uint8_t type = otDebris) { Object.IdType = type; }
  TString GetName() const override {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s #%u", Label.c_str(), Object.IdName);
    return TString(buffer);
  }
  void Draw(Platform::TMapCanvas&) override {}
  bool Save(TByteWriter& out) const override {
    TListObject::Save(out);
    WriteTargetKey(out, Target);
    return true;
  }
  bool Load(TByteReader& in) override {
    TObjectKey key;
    if (!TListObject::Load(in) || !key.Read(in)) return false;
    if (!key.IsNone() && Game::World().ObjectDatabase != nullptr)
      Game::World().ObjectDatabase->AddCRelation(key, [this](TListObject* o) { Target = o; });
    return true;
  }
  bool TM(TByteReader& in, const TMessageContext&) override {
    uint8_t code = 0;
    if (!BeginObjectMessage(this, "TThing::TM ", in, code)) return false;
    if (code == scFullInfo || code == scRefreshOther) {
      TPoint p;
      in.I32(p.x);
      in.I32(p.y);
      if (!in.Ok() || !CanPlaceAt(p)) return false;
      PlaceOrMoveObject(this, p);
      FinishObjectMessage(this);
      return true;
    }
    if (code == scRefreshSelf) {
      if (LastUpdate == 0) return false;
      FinishObjectMessage(this, false);
      return true;
    }
    if (code == scMarkDelete || code == scLostVisible) return RemoveByMessage(this);
    return UnknownSubCode();
  }
  int32_t VisibleShips() const override { return Ships; }
  int32_t NeighbourRank() const override { return Rank; }
  bool KeptInRepair() const override { return Repair; }

  TString Label = "THING";
  TListObject* Target = nullptr;
  int32_t Ships = 0;
  int32_t Rank = 0;
  bool Repair = false;
};

inline void InstallThings() {
  for (uint8_t type = otPlanet; type <= otMarker; ++type) {
    switch (type) {
#define THING(n)                                                     \
  case n:                                                            \
    SetObjectCreator(n, []() -> TObject* { return new TThing(n); }); \
    break;
      THING(2) THING(3) THING(4) THING(5) THING(6) THING(7) THING(8) THING(9)
#undef THING
    }
  }
}

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestSupport::SetTestGalaxy(Game::Server(), 100, 100, SectorsWanted()));
    InstallThings();
    DefaultWorldPlayers().Clear();
    DefaultWorldPlayers().Self = 1;
    DefaultWorldPlayers().Set(1, "Self", 4);
    DefaultWorldPlayers().Set(2, "Ally", 4);
    DefaultWorldPlayers().Set(3, "Neutral", 2);
    DefaultWorldPlayers().Set(4, "Enemy", 0);
    SetWorldPlayers(nullptr);
    SetWorldHost(nullptr);
    ResetWorldView();
    deleted = std::make_unique<TDeletedObjects>();
    db = std::make_unique<TObjects>();
  }
  void TearDown() override {
    ResetWorldView();
    db.reset();
    deleted.reset();
    for (uint8_t type = otPlanet; type <= otMarker; ++type) SetObjectCreator(type, nullptr);
  }
  virtual uint32_t SectorsWanted() const { return 100; }

  // An object placed at a point through the sector insertion.
  TThing* Put(uint8_t type, uint8_t owner, uint32_t idName, int32_t x, int32_t y, uint32_t lastUpdate = 500) {
    auto* t = new TThing(type);
    t->Object.IdOwner = owner;
    t->Object.IdName = idName;
    t->LastUpdate = lastUpdate;
    EXPECT_TRUE(PlaceOrMoveObject(t, {x, y}));
    return t;
  }
  bool Send(const std::vector<uint8_t>& bytes) {
    TByteReader in(bytes.data(), bytes.size());
    return db->CachePObj(in, {});
  }
  uint32_t ObjectsInWorld() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < db->SectorTotal(); ++i) n += db->Sector(i).ObjectCount;
    return n;
  }

  // First: the objects live in it and read it while they go.
  TestSupport::TFreshGame m_Game;
  std::unique_ptr<TDeletedObjects> deleted;
  std::unique_ptr<TObjects> db;
};

}  // namespace WorldTest
