/*
 * Sends an own planet the records of things that happen to it, such as packets, bombardment,
 * scrapped fleets, earthquakes and abandonment, and checks the stocks, the installations and the
 * event text that follow. Each test starts from a planet filled by a full record, with a packet
 * and a fleet at the same place so that their keys can be resolved. Steps within a test add up on
 * that planet, so expected figures often depend on the messages before them. Several cases use
 * figures at the limits of their types, where sums must saturate instead of wrapping.
 */
#include <cmath>
#include <limits>

#include "client/foundation/config/serverstate.h"
#include "planetfixture.h"

namespace PlanetTest {
namespace {

class Incidents : public Planets {
 protected:
  void SetUp() override {
    Planets::SetUp();
    // Catalogue names of the planetary entries in the losses texts.
    planet = NewPlanet(2);
    // The full record creates the building that the next lines write to, so it has to succeed
    // first. Without a starbase and with scanner 0, the planet starts with 12 mines, 7 factories
    // and 250000 colonists.
    ASSERT_TRUE(Deliver(planet, FullInfo(255, 0)));
    planet->Building()->DefenceIndex = 0;
    planet->Building()->DefenceCount = 4;
    packet = Put(otMineralPacket, 3, 31, 1500, 2500);
    fleet = Put(otFleet, 1, 88, 1500, 2500);
    fleet->Label = "Fleet";
    // Events and texts of the setup are dropped so that a test sees its own. The message trace is
    // not, which is why it still begins with FullInfo below.
    game->events.clear();
    game->texts.clear();
  }
  // As the losses use it, index 0 names the mines, 1 the factories, 6 the scanner and 7 the
  // defences.
  std::string Q(uint8_t index) const { return game->catalogue.Item(18, index)->GetName(); }
  TPlanet* planet = nullptr;
  WorldTest::TThing* packet = nullptr;
  WorldTest::TThing* fleet = nullptr;
};

TEST_F(Incidents, MineralPacketsArriveAndAttack) {
  planet->Planet.Minerals[0] = planet->Planet.Minerals[1] = planet->Planet.Minerals[2] = 10;
  // The fraction is cut from the new stock, not from the amount: 10 + 1.9 gives 11 and 10 - 0.5
  // gives 9. The text still quotes the exact amounts.
  ASSERT_TRUE(Deliver(
      planet, Message().U8(14).Key(otMineralPacket, 3, 0, 31).F32(1.9f).F32(0).F32(-0.5f).I32(0).U8(0).I16(0).I16(0)));
  EXPECT_EQ(planet->Planet.Minerals[0], 11);
  EXPECT_EQ(planet->Planet.Minerals[1], 10);
  EXPECT_EQ(planet->Planet.Minerals[2], 9);
  EXPECT_EQ(game->events.back().Template, 51);
  EXPECT_EQ(LastEvent(), "T51|31|Two|M0: 1.9kT\nM2: -0.5kT\n||{PM5}");

  // Code 13 has the same body as 14. Of the two 16-bit losses the factories come first, so 7 - 2
  // leaves 5 and the mines stop at 0. Losing 9 of 4 defences leaves none and also clears their
  // type.
  ASSERT_TRUE(Deliver(
      planet, Message().U8(13).Key(otMineralPacket, 3, 0, 31).F32(0).F32(0).F32(0).I32(1000).U8(9).I16(2).I16(20)));
  EXPECT_EQ(game->events.back().Template, 56);
  EXPECT_EQ(LastEvent(),
            "T56|31|Neutral ()|Two|--\n|Colonists: 1000\n" + Q(7) + ": 9\n" + Q(0) + ": 20\n" + Q(1) + ": 2\n");
  EXPECT_EQ(planet->Planet.Population, 249000);
  EXPECT_EQ(planet->Building()->Mines, 0);  // 12 - 20 stops at 0
  EXPECT_EQ(planet->Building()->Factories, 5);
  EXPECT_EQ(planet->Building()->DefenceCount, 0);
  EXPECT_EQ(planet->Building()->DefenceIndex, NoInstallation);
  EXPECT_EQ(std::string(Server().MessageTrace.c_str()),
            "TPlanet::TM FullInfo TPlanet::TM MPArrived TPlanet::TM MPAttack ");

  // A short record changes nothing.
  const int32_t before = planet->Planet.Minerals[0];
  // The record ends after the colonists, although its mineral amounts could already be read. The
  // stock must stay untouched until the whole body has been read.
  EXPECT_FALSE(Deliver(planet, Message().U8(14).Key(otMineralPacket, 3, 0, 31).F32(5).F32(0).F32(0).I32(0)));
  EXPECT_EQ(planet->Planet.Minerals[0], before);
}

// An amount from the wire may be any float: the stock stays a number of
// kilotons, never wrapped, never below 0 from a stock that was not, and a
// NaN amount changes nothing.
TEST_F(Incidents, MineralPacketAmountsPastTheStocksRangeSaturate) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float amount;
    int32_t before, after;
  } cases[] = {
      {1e20f, 10, 2147483647},        {-1e20f, 10, 0}, {inf, 10, 2147483647}, {-inf, 10, 0}, {std::nanf(""), 10, 10},
      {1.5f, 2147483646, 2147483647}, {-20.5f, 10, 0}, {-0.5f, -7, -7},
  };
  // Arrival and attack must obey the same limits. Cutting toward zero turns -7.5 into -7, and a
  // stock already below 0 is not raised to 0. The sum 2147483646 + 1.5 lies past the range and
  // stops at the limit.
  for (uint8_t code : {scMPArrived, scMPAttack})
    for (const Case& c : cases) {
      planet->Planet.Minerals[1] = c.before;
      ASSERT_TRUE(Deliver(
          planet,
          Message().U8(code).Key(otMineralPacket, 3, 0, 31).F32(0).F32(c.amount).F32(0).I32(0).U8(0).I16(0).I16(0)));
      EXPECT_EQ(planet->Planet.Minerals[1], c.after) << c.amount << " on " << c.before;
    }
}

// The losses are summed where no figure of the record can make them wrap:
// colonists near the limit and a few defences lost are losses.
TEST_F(Incidents, LossesNearTheLimitsAreLosses) {
  ASSERT_TRUE(Deliver(planet, Message()
                                  .U8(scMPArrived)
                                  .Key(otMineralPacket, 3, 0, 31)
                                  .F32(0)
                                  .F32(0)
                                  .F32(0)
                                  .I32(2147483647)
                                  .U8(3)
                                  .I16(32767)
                                  .I16(32767)));
  // Adding 2147483647 and 3 in 32 bits would turn negative and look like no losses, giving
  // template 51 instead of 52.
  EXPECT_EQ(game->events.back().Template, 52);
  // The colonists stop at 1, not at 0; a loss through this record does not empty the planet.
  EXPECT_EQ(planet->Planet.Population, 1);
  EXPECT_EQ(planet->Building()->DefenceCount, 1);
}

// A fleet scrapped at an own planet adds unsigned amounts: the stock and the
// population end at the limit rather than wrapping below zero.
TEST_F(Incidents, ScrappedFleetAmountsSaturate) {
  planet->Planet.Minerals[0] = 5;
  planet->Planet.Minerals[2] = 2147483000;
  planet->Planet.Population = 250000;
  // In 32 bits 5 + 0xFFFFFFFF would wrap to 4, and the other two sums would turn negative.
  ASSERT_TRUE(
      Deliver(planet, Message().U8(20).Key(otFleet, 1, 0, 88).U32(0xFFFFFFFFu).U32(0).U32(1000).U32(0x80000000u)));
  EXPECT_EQ(planet->Planet.Minerals[0], 2147483647);
  EXPECT_EQ(planet->Planet.Minerals[2], 2147483647);
  EXPECT_EQ(planet->Planet.Population, 2147483647);
}

// The percent is the server's: what is left of its lowest value is told as
// it is, not as an overflow.
TEST_F(Incidents, BombardmentOfAnyPercent) {
  // The text tells 100 minus the percent, which needs 64 bits at the lowest value: 100 +
  // 2147483648 = 2147483748.
  for (int32_t percent : {-2147483647 - 1, 2147483647}) {
    ASSERT_TRUE(Deliver(planet, Message().U8(32).Key(otFleet, 4, 0, 7).I32(percent).I32(0).I16(0).I16(0).U8(0)));
    EXPECT_EQ(LastEvent(), "T66|Two|Enemy ()|--\n|" + std::to_string(100 - int64_t{percent}) + "|{PM5}");
  }
}

TEST_F(Incidents, BombardmentAndEarthquake) {
  planet->Planet.Population = 500;
  // Here the mines come before the factories, the reverse of the packet records, so the 1 is taken
  // from the 12 mines. A loss of 900 from 500 colonists again leaves 1.
  ASSERT_TRUE(Deliver(planet, Message().U8(32).Key(otFleet, 4, 0, 7).I32(30).I32(900).I16(1).I16(0).U8(0)));
  EXPECT_EQ(planet->Planet.Population, 1);
  EXPECT_EQ(planet->Building()->Mines, 11);
  EXPECT_EQ(LastEvent(), "T66|Two|Enemy ()|Colonists: 900\n" + Q(0) + ": 1\n|70|{PM5}");
  ASSERT_TRUE(Deliver(planet, Message().U8(32).Key(otFleet, 1, 0, 88).I32(100).I32(0).I16(0).I16(0).U8(0)));
  EXPECT_EQ(LastEvent(), "T65|Two|*Self ()|--\n|0|Fleet #88");

  // The last byte names the lost scanner, and 255 means that none was lost. The next message names
  // scanner 0, the one the planet has, and removes it.
  ASSERT_TRUE(Deliver(planet, Message().U8(53).I32(0).I16(0).I16(0).U8(0).U8(255)));
  EXPECT_EQ(planet->Building()->ScannerIndex, 0);
  EXPECT_EQ(LastEvent(), "T17|Two||{PM3}|{PM4}|{PM5}");
  ASSERT_TRUE(Deliver(planet, Message().U8(53).I32(0).I16(2).I16(0).U8(0).U8(0)));
  EXPECT_EQ(planet->Building()->ScannerIndex, NoInstallation);
  EXPECT_EQ(planet->Building()->Mines, 9);
  const std::string scanner = game->catalogue.Item(15, 0)->GetName();
  EXPECT_EQ(LastEvent(), "T17|Two|" + Q(0) + ": 2\n" + Q(6) + ": " + scanner + "\n|{PM3}|{PM4}|{PM5}");
  // A scanner the catalogue does not have fails the whole record.
  EXPECT_FALSE(Deliver(planet, Message().U8(53).I32(0).I16(2).I16(0).U8(0).U8(5)));
  EXPECT_EQ(planet->Building()->Mines, 9);
}

TEST_F(Incidents, AbandonTemplates) {
  // The template depends on the reason and, for reasons 3 and 4, on who acted and who owned the
  // planet. Reason 3 spreads over 23 to 25 and reason 4 over 26 and 27, so from reason 5 on the
  // template is the reason plus 23.
  struct Case {
    uint8_t reason, player, owner;
    std::string text;
  } cases[] = {
      {0, 0, 1, "T20|Two|{PM2}"},    {3, 1, 1, "T23|Two|{PM2}"},      {3, 1, 2, "T24|Two|Ally ()"},
      {3, 4, 1, "T25|Two|Enemy ()"}, {4, 1, 3, "T26|Two|Neutral ()"}, {4, 2, 1, "T27|Two|Ally ()"},
      {5, 4, 1, "T28|Two|Enemy ()"}, {11, 0, 1, "T34|Two|{PM2}"},
  };
  for (const Case& c : cases) {
    // Abandoning strips the planet, so each case has to give it an owner, a building and colonists
    // again.
    planet->Object.IdOwner = c.owner;
    planet->m_pBuilding = std::make_unique<TPlanetBuilding>();
    planet->Planet.Population = 100;
    ASSERT_TRUE(Deliver(planet, Message().U8(12).U8(c.reason).U8(c.player)));
    EXPECT_EQ(LastEvent().substr(0, c.text.size()), c.text) << int(c.reason);
    EXPECT_EQ(planet->Object.IdOwner, 0);
    EXPECT_EQ(planet->Building(), nullptr);
    EXPECT_EQ(planet->Planet.Population, 0);
  }
  const size_t events = game->events.size();
  // Reason 12 is still a valid record; it just produces no event.
  ASSERT_TRUE(Deliver(planet, Message().U8(12).U8(12).U8(0)));
  EXPECT_EQ(game->events.size(), events);  // no template past reason 11
}

TEST_F(Incidents, OtherIncidents) {
  struct Case {
    Message message;
    std::string text;
  } cases[] = {
      {Message().U8(6), "T16|Two|{PM2}"},
      {Message().U8(9), "T62|Two|*Self ()"},
      {Message().U8(10).U8(4).I32(50), "T64|Two|Enemy ()|50"},
      {Message().U8(11), "T63|Two|*Self ()"},
      {Message().U8(15).Key(otMineralPacket, 3, 0, 31), "T54|31|Two|*Self ()"},
      {Message().U8(41).Key(otFleet, 1, 0, 88).I32(12).U8(1), "T86|Two|Fleet #88|12"},
      {Message().U8(41).Key(otFleet, 1, 0, 99).I32(12).U8(0), "T85|Two|???|12"},
      {Message().U8(52).Key(otFleet, 2, 0, 99).U8(0), "T102|99|Ally ()"},
      {Message().U8(54).U8(1).U8(3).U32(7), "T116|Two|Neutral ()|7"},
      {Message().U8(54).U8(2).U8(1).U32(7), "T117|Two|Ally ()|7"},
      {Message().U8(20).Key(otFleet, 1, 0, 88).U32(5).U32(0).U32(0).U32(40),
       "T89|Fleet #88|Two|" + std::string(lblMovingMineralF[0].c_str()) + ": 5kT\nColonists: 40\n"},
      {Message().U8(20).Key(otFleet, 4, 0, 8).U32(5).U32(0).U32(6).U32(0), "T90|Enemy ()|Two|M0: 5kT\nM2: 6kT\n"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Deliver(planet, c.message)) << c.text;
    EXPECT_EQ(LastEvent().substr(0, c.text.size()), c.text);
    // Each record must be read to its last byte, since bytes left over would be taken for the
    // start of the next message.
    EXPECT_EQ(consumed, c.message.Size()) << c.text;
  }
  EXPECT_EQ(planet->Planet.Population, 250000 - 50 + 40);
  EXPECT_EQ(planet->Planet.Minerals[2], 306);

  // Scrapping at a planet of someone else carries no amounts.
  planet->Object.IdOwner = 2;
  // The same code 20 has a shorter body here, just the key, so the planet's owner decides how much
  // is read.
  ASSERT_TRUE(Deliver(planet, Message().U8(20).Key(otFleet, 1, 0, 88)));
  EXPECT_EQ(LastEvent().substr(0, 22), "T88|Fleet #88|Two|Ally");
  planet->Object.IdOwner = 0;
  // Code 6 gave template 16 while the planet was owned and gives 14 now that it is not.
  ASSERT_TRUE(Deliver(planet, Message().U8(6)));
  EXPECT_EQ(LastEvent().substr(0, 10), "T14|Two|{P");
}

}  // namespace
}  // namespace PlanetTest
