// A world with planets for the planet tests: the core tests' small map, the
// players model (the own player 1, players 2 to 4) on a catalogue with orbital
// hulls, a stargate, two mass drivers, a scanner, a defence, a terraformer and
// the planetary entries, planet names, and event templates that show their
// arguments ("T<n>|{PM1}|{PM2}|...").
#pragma once
#include <fstream>
#include <memory>

#include "client/foundation/base/report.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/designs/designitem.h"
#include "client/model/players/players/playerfixture.h"
#include "client/model/world/core/worldfixture.h"
#include "client/model/world/planets/planet.h"
#include "client/model/world/planets/planetnames.h"
#include "support/capturedreports.h"

namespace PlanetTest {

using namespace Game;
using TestSupport::Message;

// Builds on ModelTest::Tech and then overwrites the flags and all four cost entries. When the cost
// argument is left out its array is zero-filled, so such an item costs nothing, whatever Tech had
// set.
inline TestSupport::TechItem Item(uint8_t category, uint8_t index, uint16_t flags, std::vector<uint8_t> own,
                                  std::array<int16_t, 4> cost = {}) {
  TestSupport::TechItem item = ModelTest::Tech(category, index, std::move(own));
  item.flags = flags;
  for (int i = 0; i < 4; ++i) item.cost[i] = cost[i];
  return item;
}

// Tests name entries by category and index, for example (15, 0) for the scanner, so inserting or
// renumbering an entry changes what they build and read.
inline std::vector<TestSupport::TechItem> PlanetCatalogue() {
  auto bytes = [](auto write) { return ModelTest::Own(write); };
  std::vector<TestSupport::TechItem> items = {
      ModelTest::Tech(0, 0),
      Item(12, 0, 0, ModelTest::HullRecord(12, {{1, 0xFFFF}, {1, 0xFFFF}})),
      Item(12, 1, 0, ModelTest::HullRecord(12, {{1, 0xFFFF}})),
      Item(13, 0, 0, bytes([](auto& w) { w.I16(200).I32(300); })),
      Item(13, 1, 0, bytes([](auto& w) { w.I16(500).I32(-1); })),
      Item(14, 0, 0, bytes([](auto& w) { w.U8(7); })),
      Item(14, 1, 0, bytes([](auto& w) { w.U8(9); })),
      Item(15, 0, 0, bytes([](auto& w) { w.I32(150).I32(80); }), {10, 0, 0, 20}),
      Item(16, 0, 0, bytes([](auto& w) {
             // Twenty signed bytes: 10, 20 and so on up to 100, then ten zeros.
             for (int i = 1; i <= 10; ++i) w.I8(static_cast<int8_t>(10 * i));
             for (int i = 1; i <= 10; ++i) w.I8(0);
           })),
      Item(17, 0, 0x0020, bytes([](auto& w) { w.I8(8).I8(0).I8(0); })),
  };
  for (uint8_t i = 0; i < 8; ++i) items.push_back(Item(18, i, 0, {}));
  return items;
}

// Planet state is reached through two views of one object: game owns the small game and players is
// a plain pointer into it, usable only between SetUp and TearDown.
class Planets : public WorldTest::World {
 protected:
  void SetUp() override {
    World::SetUp();
    game = std::make_unique<ModelTest::SmallGameIn>(m_Game, PlanetCatalogue());
    ASSERT_TRUE(game->loaded);
    players = game->players.get();
    players->SetPlayer(std::make_unique<TPlayer>(3));
    players->SetPlayer(std::make_unique<TPlayer>(4));
    InstallPlanetClass();
    TSelfPlayer& self = game->Self();
    for (int e = 0; e < 3; ++e) {
      self.EnvMin[e] = 20;
      self.EnvMax[e] = 60;
    }
    // Worked on the 250000 colonists of FullInfo: 250000 / 100 gives 2500 resources, its 7
    // factories at 10 per ten add 7, and 250000 x 10 / 10000 allows 250 mines and 250 factories to
    // work.
    self.NColonistYTo1Resource = 100;
    self.NResourceYFrom10Factory = 10;
    self.NFactoryWork10000 = 10;
    self.NMineralYFrom10Mine = 10;
    self.NMineWork10000 = 10;
    // The own player gets every entry of categories 12 to 18. The bound comes from the catalogue,
    // so an entry added there is granted without a change here.
    for (uint8_t c = 12; c < 19; ++c)
      for (uint8_t i = 0; i < game->catalogue.Count(c); ++i) self.Technologies.AddItem(self, c, i);
    m_Game.PlayerState.SelfNumber = 1;
    m_Game.World.PlanetNames = {"Zero", "One", "Two", "Three", "Four", "Five"};
    for (int i = 0; i < 3; ++i) lblMineralF[i] = (std::string("M") + char('0' + i)).c_str();
    lblMovingMineralF[3] = "Colonists";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test can ask for an event text.
    std::ofstream(game->folder.File("TEXT/ENG/RMAIL.TXT")) << RmailText();
  }
  void TearDown() override {
    // The game was built on m_Game, so it goes first, in the reverse order of SetUp.
    game.reset();
    World::TearDown();
  }
  static std::string RmailText() {
    std::string text = "[MSG]\n";
    // Yields M000 to M120. The longest line, for 120, takes 40 characters and a NUL, well inside
    // the buffer; more placeholders need that sum done again.
    for (int n = 0; n < 121; ++n) {
      char line[64];
      std::snprintf(line, sizeof line, "M%03d=T%d|{PM1}|{PM2}|{PM3}|{PM4}|{PM5}\n", n, n);
      text += line;
    }
    return text;
  }

  // A planet placed on the map, unowned and never seen.
  TPlanet* NewPlanet(uint32_t id, int32_t x = 1500, int32_t y = 2500) {
    auto* planet = new TPlanet();
    planet->Object.IdName = id;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function returning void; a
    // failed placement is reported and the planet is still returned.
    EXPECT_TRUE(PlaceOrMoveObject(planet, {x, y}));
    return planet;
  }
  bool Deliver(TPlanet* planet, const Message& m) {
    TByteReader in(m.View());
    const bool ok = planet->TM(in, {});
    // Recorded on failure too, so a test can check how far the reader got.
    consumed = in.Position();
    return ok;
  }
  // A starbase design of the player in slot n on orbital hull `hull`.
  TDesignItem& Starbase(TPlayer& player, uint8_t n, uint8_t hull, int32_t dock,
                        std::vector<TDesignSlot> slotList = {}) {
    auto design = std::make_unique<TDesignItem>();
    // The hull sits above bit 0, which stays clear here: hull 1 gives a Kind of 2.
    design->Kind = static_cast<uint8_t>(hull << 1);
    design->Cargo = dock;
    design->Slots = std::move(slotList);
    design->SlotCount = static_cast<uint8_t>(design->Slots.size());
    design->Name = "Base";
    // Taken before the pointer is moved away; the design itself stays at its address.
    TDesignItem& ref = *design;
    player.Designs.SetDesign(n, std::move(design));
    return ref;
  }
  std::string LastEvent() const { return game->texts.empty() ? "" : game->texts.back(); }

  std::unique_ptr<ModelTest::SmallGameIn> game;
  TPlayers* players = nullptr;
  size_t consumed = 0;
};

// Own-planet blocks of FullInfo and RefreshBuilding.
inline Message& BuildingBlock(Message& m, uint8_t serverFlags, uint16_t mines, uint16_t factories, uint8_t defences,
                              uint8_t scanner, uint8_t defenceType, uint8_t starbase) {
  // The starbase byte decides the length: 255 ends the block there, while another value is
  // followed by four more fields.
  m.U8(serverFlags).I8(5).I16(100).U16(mines).U16(factories).U8(defences).U8(scanner).U8(defenceType).NoKey();
  m.U8(starbase);
  if (starbase != 255) m.U32(0xDEADBEEF).U8(4).U16(300).NoKey();
  return m;
}

// By default there is no starbase and no scanner, 255 standing for absent in both.
inline Message FullInfo(uint8_t starbase = 255, uint8_t scanner = 255) {
  Message m;
  m.U8(1).U8(40).U8(40).U8(40).U8(40).U8(40).U8(40).U8(50).U8(60).U8(70).I32(100).I32(200).I32(300).I32(250000);
  return BuildingBlock(m, 3, 12, 7, 0, scanner, 255, starbase);
}

}  // namespace PlanetTest
