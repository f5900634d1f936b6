// A planet to produce on for the production tests: the own player (number 1)
// with a small race, every catalogue item of a production catalogue owned, a
// planet standing in for the world's (population, minerals, starbase, flags,
// habitability and terraforming answers set by the test), its building, and
// the captured commands and events.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/players/players/playerfixture.h"
#include "client/model/players/production/planetbuilding.h"
#include "client/model/players/production/productionplanet.h"
#include "client/model/players/production/productionqueue.h"
#include "support/commandcapture.h"
#include "support/messages.h"

namespace ModelTest {

// Answers the production code from plain public fields, so a test changes the planet by assigning
// a field and the next call sees it. The setters write those same fields, which lets a test read
// back what the code stored.
class FakePlanet : public Game::TProductionPlanet {
 public:
  explicit FakePlanet(uint32_t id) : Id(id) {}
  uint8_t PlanetFlags() const override { return Flags; }
  void SetPlanetFlags(uint8_t flags) override { Flags = flags; }
  uint32_t PlanetId() const override { return Id; }
  int32_t PlanetX() const override { return X; }
  int32_t PlanetY() const override { return Y; }
  Game::TString PlanetName() const override { return Name.c_str(); }
  // The first word is 0x2 + 0xFF0 + 0x7000 = 0x7FF2 for every fake planet, so two of them differ
  // in key by their Id alone.
  Game::TPlanetKey PlanetKey() const override { return {0x2u | (255u << 4) | (7u << 12), Id}; }
  int32_t Mineral(int i) const override { return Minerals[i]; }
  void SetMineral(int i, int32_t v) override { Minerals[i] = v; }
  int32_t PlanetPopulation() const override { return Population; }
  uint8_t Concentration(int i) const override { return Concentrations[i]; }
  // 255 stands for no starbase and is the starting value; design 0 is a real design and counts as
  // a starbase.
  bool HasStarbase() const override { return StarbaseDesign_ != 255; }
  uint8_t StarbasePlayer() const override { return 1; }
  uint8_t StarbaseDesign() const override { return StarbaseDesign_; }
  Game::TProductionPlanet* MassDriverTarget() const override { return Target; }
  void SetMassDriverTarget(Game::TProductionPlanet* t) override { Target = t; }
  int8_t GetHabitabilityFor(const Game::TPlayer&) const override { return Habitability; }
  int8_t GetTerraformDelta(int e, int8_t m, const Game::TPlayer&) const override {
    // The room is capped from above at m: room 5 asked with 8 gives 5, room 12 gives 8. A negative
    // room passes through unchanged when m is positive.
    return static_cast<int8_t>(std::min<int>(Room[e], m));
  }
  bool TerraformStep(const int8_t amounts[3], int8_t steps, const Game::TPlayer&) override {
    // The step is recorded and reported as done, but Room stays as it was, so a test that needs a
    // changed planet must set Room itself.
    Steps.push_back({amounts[0], amounts[1], amounts[2], steps});
    return true;
  }
  Game::TPlanetBuilding* Building() const override { return Build.get(); }
  Game::TProductionPlanet* FindPlanet(uint32_t idName) const override {
    // Holds what the test registered; an unknown number answers null, and so does this planet's
    // own number unless it was put in the map.
    auto it = Others.find(idName);
    return it == Others.end() ? nullptr : it->second;
  }
  bool IsSelected() const override { return Selected; }

  uint32_t Id;
  std::string Name = "Terra";
  int32_t X = 1500, Y = 2500;
  uint8_t Flags = 0;
  int32_t Minerals[3] = {};
  int32_t Population = 0;
  uint8_t Concentrations[3] = {100, 100, 100};
  uint8_t StarbaseDesign_ = 255;
  Game::TProductionPlanet* Target = nullptr;
  int8_t Habitability = 100;
  int8_t Room[3] = {};
  std::vector<std::array<int, 4>> Steps;
  // Owned here, so the plain pointer that Building() hands out is good only while the planet
  // lives.
  std::unique_ptr<Game::TPlanetBuilding> Build = std::make_unique<Game::TPlanetBuilding>();
  std::map<uint32_t, Game::TProductionPlanet*> Others;
  bool Selected = false;
};

// Category-18 entries of the production catalogue, by index.
enum : uint8_t {
  // The values double as catalogue indexes, 0 to 14 without a gap, and must keep the order of the
  // category 18 rows in ProductionCatalogue. Tests also step through them by adding to qMines.
  qMines = 0,
  qFactories,
  qMinesOff,
  qFactoriesOff,
  qDefencesOff,
  qScannerOff,
  qStarbaseOff,
  qPercent,
  qRemainderOn,
  qRemainderOff,
  qAlias,
  qUnits,
  qDefences,
  qRoute,
  qMassDriver,
};

// Starts from the plain technology of that category and index, then overwrites flags, mass and
// costs. The costs are three minerals followed by resources, the same order as an item's invested
// amounts.
inline TestSupport::TechItem Entry(uint8_t category, uint8_t index, uint16_t flags, uint16_t mass,
                                   std::array<int16_t, 4> cost) {
  TestSupport::TechItem item = Tech(category, index);
  item.flags = flags;
  item.mass = mass;
  for (int i = 0; i < 4; ++i) item.cost[i] = cost[i];
  return item;
}

inline std::vector<TestSupport::TechItem> ProductionCatalogue() {
  auto terraform = Entry(17, 0, 0x0020, 0, {0, 0, 0, 50});
  terraform.own = Own([](auto& w) { w.I8(8).I8(0).I8(7); });
  // Tests take their expected figures from these costs, so a changed cost shifts estimates,
  // credits and percentages. The two remainder entries share their flags and costs and differ only
  // in mass, 1 against 0.
  return {
      Tech(0, 0),
      Tech(12, 0, HullRecord(12, {})),
      Tech(12, 1, HullRecord(12, {})),
      Entry(15, 0, 0, 0, {100, 0, 0, 400}),
      Entry(15, 1, 0, 0, {0, 0, 0, 1000}),
      Entry(16, 0, 0, 0, {10, 20, 0, 30}),
      Entry(16, 1, 0, 0, {5, 5, 5, 5}),
      terraform,
      Entry(18, qMines, 0x00A0, 0, {0, 0, 0, 5}),
      Entry(18, qFactories, 0x00C0, 0, {0, 0, 0, 10}),
      Entry(18, qMinesOff, 0x0020, 666, {}),
      Entry(18, qFactoriesOff, 0x0040, 666, {}),
      Entry(18, qDefencesOff, 0x0100, 666, {}),
      Entry(18, qScannerOff, 0x0200, 666, {}),
      Entry(18, qStarbaseOff, 0x0400, 666, {}),
      Entry(18, qPercent, 0x0800, 0, {0, 0, 0, 100}),
      Entry(18, qRemainderOn, 0x4000, 1, {}),
      Entry(18, qRemainderOff, 0x4000, 0, {}),
      Entry(18, qAlias, 0x1000, 0, {0, 0, 0, 30}),
      Entry(18, qUnits, 0x0080, 0, {0, 0, 0, 100}),
      Entry(18, qDefences, 0x0100, 0, {}),
      Entry(18, qRoute, 0x2000, 0, {0, 0, 0, 30}),
      Entry(18, qMassDriver, 0x2000, 1, {}),
  };
}

// Pickers answering as the test says, and remembering what they were asked.
class TestPickers : public Game::TProductionPickers {
 public:
  // Registers itself for as long as it lives. The destructor sets the pickers back to null, not to
  // an earlier object, so keep one at a time.
  TestPickers() { Game::SetProductionPickers(this); }
  ~TestPickers() override { Game::SetProductionPickers(nullptr); }
  bool PickTargetPlanet(const char* caption, uint32_t& id) override {
    asked = caption;
    // The number offered by the caller is saved before it is overwritten. The answer is written
    // even when confirm is false, so the caller has to go by the return value.
    started = id;
    id = planet;
    return confirm;
  }
  bool PickAliasLetter(const char* caption, uint8_t& value) override {
    asked = caption;
    value = letter;
    return confirm;
  }
  Game::TProductionQueueItem* InsertAfterNow(Game::TProductionQueueItem* before) override {
    // Without a selection the place the caller passed in is kept.
    return selection ? selection : before;
  }
  bool confirm = true;
  uint32_t planet = 0;
  uint8_t letter = 255;
  uint32_t started = 0;
  std::string asked;
  Game::TProductionQueueItem* selection = nullptr;
};

class Production : public ::testing::Test {
 protected:
  Production() : game(ProductionCatalogue()), planet(77) {}
  void SetUp() override {
    ASSERT_TRUE(game.loaded);
    // These rates give the round figures the tests use: 100 000 colonists / 100 = 1000 resources,
    // ten factories make 100 resources, and 250 000 colonists can work 250 mines or 250 factories,
    // 10 for each 10 000.
    Game::TSelfPlayer& self = game.Self();
    self.NColonistYTo1Resource = 100;
    self.NResourceYFrom10Factory = 100;
    self.NResourceBuildFactory = 10;
    self.NFactoryWork10000 = 10;
    self.NMineralYFrom10Mine = 10;
    self.NResourceBuildMine = 5;
    self.NMineWork10000 = 10;
    // Categories 0 to 18 are walked in full, so that Own() finds whatever the catalogue holds.
    for (uint8_t c = 0; c < 19; ++c)
      for (uint8_t i = 0; i < game.catalogue.Count(c); ++i) self.Technologies.AddItem(self, c, i);
    game.Server.ServerParams.UnitsPerYear = 100;
    game.Server.MessageTrace = "";
  }

  Game::TPlanetBuilding& building() { return *planet.Build; }
  // Inside the fixture this hides the free helper of the same name used by the catalogue. The
  // result of the lookup is dereferenced unchecked, so ask only for entries the catalogue has.
  const Game::TBaseTechnology& Own(uint8_t category, uint8_t index) {
    return *game.Self().Technologies.Item(category, index);
  }
  // A new item of the editor: client bit, Id 255, the count asked for.
  static Game::TProductionQueueItem* NewItem(uint16_t code, int16_t count, uint8_t id = Game::NewItemId) {
    // The caller owns the item until a queue links it; an item that was refused has to be freed by
    // the test.
    auto* item = new Game::TProductionQueueItem();
    item->Id = id;
    item->Code = code;
    // Equal counts mean that nothing of the order is built yet; a test of a partly built item
    // changes one of them afterwards.
    item->Remaining = item->Total = count;
    return item;
  }
  static uint16_t TechCode(uint8_t category, uint8_t index, bool autoBuild = false) {
    return Game::MakeItemCode(false, category, index, autoBuild);
  }
  // Appends an item the server knows.
  Game::TProductionQueueItem* Queued(Game::TProductionQueue& queue, uint8_t id, uint16_t code, int16_t count) {
    Game::TProductionQueueItem* item = NewItem(code, count, id);
    queue.Append(item);
    return item;
  }
  bool Deliver(uint8_t subKind, const TestSupport::Message& body) {
    // The reader only looks at the body's bytes, which therefore must outlive the call.
    Game::TByteReader in(body.View());
    return building().TM(planet, subKind, in, {});
  }

  SmallGame game;  // first: the test's game, which the planet and the queues work in
  FakePlanet planet;
  TestSupport::CommandCapture commands;
};

}  // namespace ModelTest
