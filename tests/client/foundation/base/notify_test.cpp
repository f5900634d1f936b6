#include "client/foundation/base/notify.h"

#include <gtest/gtest.h>

#include <vector>

namespace Game {
namespace {

struct TDelivered {
  uint32_t param;
  TNotifyValue value;
  bool posted;
};
std::vector<TDelivered> g_Delivered;

void Sent(uint32_t param, TNotifyValue value) { g_Delivered.push_back({param, value, false}); }
void Posted(uint32_t param, TNotifyValue value) { g_Delivered.push_back({param, value, true}); }

// The notifications that carry a player or planet carry its address whole, also
// where an address needs more than 32 bits.
TEST(Notify, ValueCarriesAPointerWhole) {
  static_assert(sizeof(TNotifyValue) >= sizeof(void*));
  g_Delivered.clear();
  SetNotifyDelivery(Sent, Posted);
  int player = 0;
  const TNotifyValue high = static_cast<TNotifyValue>(INTPTR_MAX - 7);  // an address above 4 GB
  NotifyMainForm(6, 3, NotifyValue(&player));
  PostNotifyMainForm(0, 7, high);
  SetNotifyDelivery(nullptr, nullptr);
  ASSERT_EQ(g_Delivered.size(), 2u);
  EXPECT_EQ(g_Delivered[0].param, NotifyParam(6, 3));
  EXPECT_EQ(reinterpret_cast<int*>(g_Delivered[0].value), &player);
  EXPECT_FALSE(g_Delivered[0].posted);
  EXPECT_EQ(g_Delivered[1].param, NotifyParam(0, 7));
  EXPECT_EQ(g_Delivered[1].value, high);
  EXPECT_TRUE(g_Delivered[1].posted);
}

}  // namespace
}  // namespace Game
