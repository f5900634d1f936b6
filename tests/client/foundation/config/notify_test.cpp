#include "client/foundation/base/notify.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/foundation/base/programstate.h"
#include "client/foundation/config/modelupcalls.h"
#include "support/freshgame.h"
#include "support/quietupcalls.h"

namespace Game {
namespace {

struct TDelivered {
  TNotice notice;
  TNotifyValue value;
  bool posted;
};

// The up-calls of a test: only the notices are taken, by a main window while
// `window` is set.
class TNoticeTaker : public TestSupport::QuietUpcalls {
 public:
  TNoticeTaker() { SetModelUpcalls(this); }
  ~TNoticeTaker() override { SetModelUpcalls(nullptr); }
  bool SendNotice(TNotice notice, TNotifyValue value) override {
    if (!window) return false;
    delivered.push_back({notice, value, false});
    return true;
  }
  void PostNotice(TNotice notice, TNotifyValue value) override {
    if (window) delivered.push_back({notice, value, true});
  }
  bool window = true;
  std::vector<TDelivered> delivered;
};

// The notifications that carry a player or planet carry its address whole, also
// where an address needs more than 32 bits.
TEST(Notify, ValueCarriesAPointerWhole) {
  static_assert(sizeof(TNotifyValue) >= sizeof(void*));
  TNoticeTaker taker;
  int player = 0;
  const TNotifyValue high = static_cast<TNotifyValue>(INTPTR_MAX - 7);  // an address above 4 GB
  NotifyMainForm(6, 3, NotifyValue(&player));
  PostNotifyMainForm(0, 7, high);
  ASSERT_EQ(taker.delivered.size(), 2u);
  EXPECT_EQ(taker.delivered[0].notice, (TNotice{6, 3}));
  EXPECT_EQ(reinterpret_cast<int*>(taker.delivered[0].value), &player);
  EXPECT_FALSE(taker.delivered[0].posted);
  EXPECT_EQ(taker.delivered[1].notice, (TNotice{0, 7}));
  EXPECT_EQ(taker.delivered[1].value, high);
  EXPECT_TRUE(taker.delivered[1].posted);
}

// A sent notice ends the session's drain pass only when a main window took
// it; a posted one never does, and without up-calls nothing happens.
TEST(Notify, SendEndsTheDrainPassOnlyWhenAWindowTookIt) {
  TestSupport::TFreshGame game;
  game.Program.DrainCounter = 5;
  NotifyMainForm(6, 3, 0);
  EXPECT_EQ(Program().DrainCounter, 5);
  {
    TNoticeTaker taker;
    taker.window = false;
    NotifyMainForm(6, 3, 0);
    EXPECT_EQ(Program().DrainCounter, 5);
    taker.window = true;
    PostNotifyMainForm(6, 3, 0);
    EXPECT_EQ(Program().DrainCounter, 5);
    NotifyMainForm(6, 3, 0);
    EXPECT_EQ(Program().DrainCounter, 100);
    EXPECT_EQ(taker.delivered.size(), 2u);
  }
}

}  // namespace
}  // namespace Game
