#include "client/foundation/base/installedpart.h"

#include <gtest/gtest.h>

namespace {

// Parts of the tests' own, so that their slots start empty whatever game the
// test runs in.
struct TWindowPart {
  int Value = 0;
  using TSlot = Game::TPartSlot<TWindowPart>;
};

struct TSharedPart {
  int Value = 0;
  using TSlot = Game::TPartSlot<TSharedPart, Game::TSlotReaders::AnyThread>;
};

template <class Part>
class PartSlotTest : public ::testing::Test {};

using SlotKinds = ::testing::Types<TWindowPart, TSharedPart>;
TYPED_TEST_SUITE(PartSlotTest, SlotKinds);

// An installation answers while it lives; one made inside it answers instead
// and, gone, gives the outer one back (not an empty slot, nor itself); the
// last gone leaves the slot empty.
TYPED_TEST(PartSlotTest, InstallationsNestAndGiveBackTheOuterPart) {
  using TSlot = typename TypeParam::TSlot;
  ASSERT_EQ(TSlot::Installed(), nullptr);
  {
    Game::TInstalled<TypeParam> outer;
    outer.Value = 1;
    EXPECT_EQ(&TSlot::Current(), &outer);
    {
      Game::TInstalled<TypeParam> inner;
      EXPECT_EQ(&TSlot::Current(), &inner);
      EXPECT_EQ(TSlot::Current().Value, 0);
    }
    EXPECT_EQ(&TSlot::Current(), &outer);
    EXPECT_EQ(TSlot::Current().Value, 1);
  }
  EXPECT_EQ(TSlot::Installed(), nullptr);
}

// Asking for a part when none is installed ends the program rather than
// handing out a null part.
TYPED_TEST(PartSlotTest, AskingWithoutAnInstalledPartEndsTheProgram) {
#ifdef NDEBUG
  const char* const message = "";
#else
  const char* const message = "no game installed";
#endif
  EXPECT_DEATH(TypeParam::TSlot::Current(), message);
}

}  // namespace
