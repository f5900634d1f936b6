#include "client/model/players/designs/playerparts.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/model/players/players/players.h"

using namespace Game;

namespace {

// The parts entered for the player, checked against its own members.
void ExpectPartsOf(const TPlayer& player, const void* address) {
  const TPlayerParts* parts = PlayerParts(address);
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->Race, static_cast<const TRaceDefinition*>(&player));
  EXPECT_EQ(parts->Number, &player.Number);
  EXPECT_EQ(parts->Technologies, &player.Technologies);
  EXPECT_EQ(parts->Designs, &player.Designs);
}

}  // namespace

TEST(PlayerParts, EveryLivePlayerIsFoundByItsAddressAndNoneAfterItsEnd) {
  EXPECT_EQ(PlayerParts(nullptr), nullptr);
  const void* gone = nullptr;
  {
    RaceRecord race;
    race.RaceInfo = 0x21;
    TPlayer plain;
    TPlayer numbered(3);
    TPlayer fromRace(race);
    auto self = std::make_unique<TSelfPlayer>(2, race);
    ExpectPartsOf(plain, &plain);
    ExpectPartsOf(numbered, &numbered);
    ExpectPartsOf(fromRace, &fromRace);
    // The own player is found both as a player and as the own player.
    ExpectPartsOf(*self, static_cast<const TPlayer*>(self.get()));
    ExpectPartsOf(*self, self.get());
    ASSERT_EQ(PlayerState().SelfPlayer, self.get());
    EXPECT_EQ(*PlayerParts(PlayerState().SelfPlayer)->Number, 2);
    EXPECT_EQ(PlayerParts(PlayerState().SelfPlayer)->Race->RaceType(), 1);
    // The number is read through the parts when asked, not copied on entry.
    numbered.Number = 7;
    EXPECT_EQ(*PlayerParts(&numbered)->Number, 7);
    gone = &numbered;
    self.reset();
    EXPECT_EQ(PlayerState().SelfPlayer, nullptr);
  }
  EXPECT_EQ(PlayerParts(gone), nullptr);
}
