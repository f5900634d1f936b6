/*
 * Sends fleet event records to fleet 12 and checks what the game records for them. SetUp writes
 * templates that echo their own number and placeholders, so one expected string proves both which
 * template was chosen and which arguments filled it. Event puts the fleet's key before each record
 * and sends it; the tests then read game->texts and game->events, or the fleet itself. The label
 * tables are shared state, set in SetUp and reset in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/foundation/text/labels.h"
#include "client/model/world/fleets/fleetfixture.h"

namespace FleetTest {
namespace {

class FleetEvents : public FleetWorld {
 protected:
  void SetUp() override {
    FleetWorld::SetUp();
    // Each template shows its number and its arguments.
    std::string lines;
    // Keys have three digits, hence the added zero below 100: 67 becomes M067 and 100 becomes
    // M100. A placeholder that gets no argument stays in the text as written, as in
    // "69:Alpha|{PM2}|{PM3}".
    for (int t : {67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78,  79,  80,  81, 82,
                  83, 84, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 119, 120})
      lines += (t < 100 ? "M0" : "M") + std::to_string(t) + "=" + std::to_string(t) + ":{PM1}|{PM2}|{PM3}\n";
    Templates(lines);
    AddDesign(1, 0, {.name = "Scout"});
    fleet = PutFleet(1, 12, 1000, 1000, {{0, 1}});
    fleet->FleetName = "Alpha";
    planet = Put(otPlanet, 0, 7, 3000, 3000);
    planet->Label = "Terra";
    lblMovingMineralF[0] = "Iron";
    lblActionInfoF[1] = "Unloaded";
    lblWayPointTaskF[3] = "Mining";
    lblReasonAbortTaskF[2] = "No fuel";
    lblWayPointWarpF[9] = "Warp 10";
  }
  void TearDown() override {
    // The label tables outlive the fixture, so the entries written in SetUp must be reset or they
    // would reach later tests.
    lblMovingMineralF[0] = "";
    lblActionInfoF[1] = "";
    lblWayPointTaskF[3] = "";
    lblReasonAbortTaskF[2] = "";
    lblWayPointWarpF[9] = "";
    FleetWorld::TearDown();
  }
  bool Event(const Message& body) {
    Message m = Message().Key(otFleet, 1, 0, 12);
    return Send(m.Bytes(body.View()).Take());
  }
  // Still returns the previous text when a message records nothing, so such cases must compare
  // events.size() instead.
  std::string LastText() const { return game->texts.empty() ? "" : game->texts.back(); }
  TFleet* fleet = nullptr;
  WorldTest::TThing* planet = nullptr;
};

TEST_F(FleetEvents, TemplatesAndArguments) {
  struct Case {
    std::vector<uint8_t> record;
    std::string text;
  };
  // Argument order need not follow the record: code 55 with player 2, amount 9 and a last byte
  // gives "Ally ()" and then 9. In codes 42 and 51 the last byte picks the template, and with 1
  // the first argument is the fleet's number 12 instead of its name.
  const Case cases[] = {
      {Message().U8(30).Take(), "69:Alpha|{PM2}|{PM3}"},
      {Message().U8(31).U8(3).U8(2).Take(), "70:Alpha|Mining|No fuel"},
      {Message().U8(36).U32(4).U8(1).Take(), "79:Alpha|4|{PM3}"},
      {Message().U8(37).U8(4).U32(2).U8(0).Take(), "80:Alpha|Enemy ()|2"},
      {Message().U8(39).U8(0).Take(), "83:Alpha|{PM2}|{PM3}"},
      {Message().U8(43).Key(otFleet, 4, 0, 88).U8(1).Take(), "97:Alpha|88|Enemy ()"},
      {Message().U8(44).Take(), "71:Alpha|{PM2}|{PM3}"},
      {Message().U8(45).Take(), "72:Alpha|{PM2}|{PM3}"},
      {Message().U8(49).Key(otPlanet, 0, 33, 7).Take(), "74:Alpha|Terra #7|{PM3}"},
      {Message().U8(49).Key(otFleet, 4, 0, 66).Take(), "74:Alpha|66|{PM3}"},
      {Message().U8(50).U8(1).Take(), "99:Alpha|{PM2}|{PM3}"},
      {Message().U8(51).Key(otFleet, 2, 0, 3).U8(0).Take(), "100:Alpha|Ally ()|{PM3}"},
      {Message().U8(51).Key(otFleet, 2, 0, 3).U8(1).Take(), "101:12|Ally ()|{PM3}"},
      {Message().U8(55).U8(2).U32(9).U8(1).Take(), "120:Alpha|Ally ()|9"},
      {Message().U8(34).U8(9).Take(), "76:Alpha|Warp 10|{PM3}"},
      {Message().U8(42).Key(otFleet, 4, 0, 88).Position(50, 60).U8(0).Take(), "94:Alpha|88|Enemy ()"},
      {Message().U8(42).Key(otPlanet, 1, 0, 7).Position(50, 60).U8(1).Take(), "93:12|Terra #7|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(Event(Message().Bytes(c.record)));
    EXPECT_EQ(LastText(), c.text);
  }
  // The merge event lies at the record's position; the scrap event under its own key.
  ASSERT_TRUE(Event(Message().U8(42).Key(otFleet, 4, 0, 88).Position(50, 60).U8(0)));
  EXPECT_EQ(game->events.back().X, 50);
  EXPECT_EQ(game->events.back().Y, 60);
  ASSERT_TRUE(Event(Message().U8(21).Key(otFleet, 1, 5, 77).Position(70, 80)));
  EXPECT_EQ(LastText(), "91:Alpha|77|{PM3}");
  // The id sits at byte 4 of the key; 77 proves that the event carries the scrap's key, not fleet
  // 12's.
  EXPECT_EQ(GetLE32(game->events.back().Key + 4), 77u);
  EXPECT_EQ(game->events.back().X, 70);
  EXPECT_EQ(game->events.back().Template, 91);
  // A short record records nothing.
  const size_t before = game->events.size();
  // The record ends inside the 32-bit amount that code 37 reads after the player.
  EXPECT_FALSE(Event(Message().U8(37).U8(4).U16(2)));
  EXPECT_EQ(game->events.size(), before);
}

TEST_F(FleetEvents, TransportLines) {
  // Builds a code 48 record from five action and amount pairs; the first pair is the one shown as
  // Iron.
  auto transport = [](const std::vector<std::pair<uint8_t, int32_t>>& orders) {
    Message m = Message().U8(48).Key(otPlanet, 0, 33, 7);
    for (const auto& [action, amount] : orders) m.U8(action).I32(amount);
    return m;
  };
  const size_t before = game->events.size();
  // Action 0 moves nothing, so its amount of 5 is ignored: the record is accepted without an
  // event.
  ASSERT_TRUE(Event(transport({{0, 5}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})));
  EXPECT_EQ(game->events.size(), before);
  ASSERT_TRUE(Event(transport({{1, 150}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})));
  EXPECT_EQ(LastText(), "73:Alpha|Unloaded \"Terra #7\" Iron: 150kT\n|{PM3}");
  ASSERT_TRUE(Event(transport({{3, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}})));
  EXPECT_EQ(LastText(), "73:Alpha|Iron  \"Terra #7\"\n|{PM3}");
  ASSERT_TRUE(Event(transport({{7, 0}, {10, 0}, {0, 0}, {0, 0}, {0, 0}})));
  EXPECT_EQ(LastText(), "73:Alpha|\"Terra #7\"  Iron\n|{PM3}");
}

TEST_F(FleetEvents, ASwitchedOffTemplateStillChangesTheFleet) {
  // Switches are indexed by template number, and code 35 uses template 77. Only the event is held
  // back; the warp still goes from 5 to 18.
  m_Game.Server.EventSwitches[77] = 0;
  fleet->Warp = 5;
  const size_t before = game->events.size();
  ASSERT_TRUE(Event(Message().U8(35)));
  EXPECT_EQ(fleet->Warp, 18);
  EXPECT_EQ(game->events.size(), before);
}

TEST_F(FleetEvents, LostTargetOnlyWithANextWayPoint) {
  const size_t before = game->events.size();
  ASSERT_TRUE(Event(Message().U8(29).U8(1).Key(otPlanet, 0, 33, 7).Position(3000, 3000)));
  EXPECT_EQ(game->events.size(), before);
  // Index 1 is the next waypoint, so two entries are the fewest that let the message set a target
  // and record its event.
  fleet->WayPoints.resize(2);
  ASSERT_TRUE(Event(Message().U8(29).U8(0).Key(otPlanet, 0, 33, 7).Position(3000, 3000)));
  EXPECT_EQ(LastText(), "68:Alpha|{PM2}|{PM3}");
  EXPECT_EQ(fleet->WayPoints[1].Target, planet);
}

}  // namespace
}  // namespace FleetTest
