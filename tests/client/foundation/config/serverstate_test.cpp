#include "client/foundation/config/serverstate.h"

#include <gtest/gtest.h>

#include "support/freshgame.h"

namespace {

// A game made inside another is the one answered while it lives; the outer
// one comes back after it, and with none left the accessor refuses rather
// than answer a part that is gone.
TEST(ServerStateTest, InstalledPartsNestAndNoneIsAFault) {
  {
    TestSupport::TFreshGame outer;
    EXPECT_EQ(&Game::Server(), &outer.Server);
    {
      TestSupport::TFreshGame inner;
      EXPECT_EQ(&Game::Server(), &inner.Server);
    }
    EXPECT_EQ(&Game::Server(), &outer.Server);
  }
  EXPECT_DEATH(Game::Server(), "");
}

}  // namespace
