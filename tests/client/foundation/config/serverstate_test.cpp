#include "client/foundation/config/serverstate.h"

#include <gtest/gtest.h>

#include "support/freshgame.h"

namespace {

// A game made inside another is the one answered while it lives, and the
// outer one comes back after it, untouched by what the inner one was given.
TEST(ServerStateTest, InstalledPartsNest) {
  Game::TServerState* const before = &Game::Server();
  {
    TestSupport::TFreshGame outer;
    outer.Server.SectorSize = 5;
    EXPECT_EQ(&Game::Server(), &outer.Server);
    {
      TestSupport::TFreshGame inner;
      EXPECT_EQ(&Game::Server(), &inner.Server);
      EXPECT_EQ(Game::Server().SectorSize, 0);
      inner.Server.SectorSize = 9;
    }
    EXPECT_EQ(&Game::Server(), &outer.Server);
    EXPECT_EQ(Game::Server().SectorSize, 5);
  }
  EXPECT_EQ(&Game::Server(), before);
}

}  // namespace
