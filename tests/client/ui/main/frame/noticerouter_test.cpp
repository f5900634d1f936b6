// The notice router: a notice reaches the handlers of its kind and sub-kind
// only, in the order they subscribed; an unsubscribed handler hears no more;
// a handler that subscribes or unsubscribes while a notice is routed changes
// only the routing of the next one.
#include "client/ui/main/frame/noticerouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/foundation/base/notifykinds.h"

namespace {

using namespace Game;

TEST(NoticeRouter, RoutesByKindAndSubKindInSubscriptionOrder) {
  TNoticeRouter router;
  std::vector<std::string> heard;
  auto note = [&heard](const char* who) {
    return [&heard, who](intptr_t value) { heard.push_back(std::string(who) + ":" + std::to_string(value)); };
  };
  router.Subscribe(nkMain, mnMailChanged, note("mail"));
  router.Subscribe(nkPlayers, pnRaceName, note("race1"));
  const int second = router.Subscribe(nkPlayers, pnRaceName, note("race2"));
  // The same sub-kind number of another kind is another notice.
  router.Subscribe(nkDesigns, pnRaceName, note("designs"));

  struct TCase {
    uint8_t kind, subKind;
    intptr_t value;
    std::vector<std::string> heard;
  };
  const TCase cases[] = {
      {nkPlayers, pnRaceName, 3, {"race1:3", "race2:3"}},
      {nkMain, mnMailChanged, 0, {"mail:0"}},
      {nkDesigns, pnRaceName, 7, {"designs:7"}},
      {nkMain, pnRaceName, 1, {}},
      {nkPlayers, pnEmblem, 1, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.subKind));
    heard.clear();
    router.Route(c.kind, c.subKind, c.value);
    EXPECT_EQ(heard, c.heard);
  }

  router.Unsubscribe(second);
  heard.clear();
  router.Route(nkPlayers, pnRaceName, 4);
  EXPECT_EQ(heard, std::vector<std::string>{"race1:4"});
}

TEST(NoticeRouter, AHandlerChangingTheSubscriptionsChangesOnlyTheNextRouting) {
  TNoticeRouter router;
  std::vector<std::string> heard;
  int late = 0;
  int first = 0;
  first = router.Subscribe(nkMain, mnFocus, [&](intptr_t) {
    heard.push_back("first");
    router.Unsubscribe(first);
    late = router.Subscribe(nkMain, mnFocus, [&](intptr_t) { heard.push_back("late"); });
  });
  router.Subscribe(nkMain, mnFocus, [&](intptr_t) { heard.push_back("second"); });
  router.Route(nkMain, mnFocus, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  heard.clear();
  router.Route(nkMain, mnFocus, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "late"}));
  EXPECT_NE(late, 0);
}

}  // namespace
