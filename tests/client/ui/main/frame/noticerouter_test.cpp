// The notice router: a notice reaches the handlers of its kind and sub-kind
// only, in the order they subscribed; an unsubscribed handler hears no more,
// not even the notice being routed; one that subscribes while a notice is
// routed hears from the next one on. A window's subscriptions end with it or
// with the router, whichever goes first.
#include "client/ui/main/frame/noticerouter.h"

#include <gtest/gtest.h>

#include <memory>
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
    router.Route({c.kind, c.subKind}, c.value);
    EXPECT_EQ(heard, c.heard);
  }

  router.Unsubscribe(second);
  heard.clear();
  router.Route({nkPlayers, pnRaceName}, 4);
  EXPECT_EQ(heard, std::vector<std::string>{"race1:4"});
}

TEST(NoticeRouter, AHandlerAddingASubscriptionChangesOnlyTheNextRouting) {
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
  router.Route({nkMain, mnFocus}, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  heard.clear();
  router.Route({nkMain, mnFocus}, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"second", "late"}));
  EXPECT_NE(late, 0);
}

// A handler may delete a window whose handler comes later for the same
// notice: that one must not run (it would use the deleted window).
TEST(NoticeRouter, AHandlerRemovedWhileANoticeIsRoutedDoesNotRun) {
  TNoticeRouter router;
  std::vector<std::string> heard;
  auto later = std::make_unique<TNoticeSubscriptions>();
  router.Subscribe(nkMain, mnFocus, [&](intptr_t) {
    heard.push_back("deleter");
    later.reset();
  });
  later->Add(&router, nkMain, {mnFocus}, [&](uint8_t, intptr_t) { heard.push_back("deleted"); });
  router.Subscribe(nkMain, mnFocus, [&](intptr_t) { heard.push_back("after"); });
  router.Route({nkMain, mnFocus}, 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"deleter", "after"}));
}

TEST(NoticeSubscriptions, EndWithTheirHolderOrWithTheRouter) {
  std::vector<std::string> heard;
  auto note = [&heard](uint8_t subKind, intptr_t value) {
    heard.push_back(std::to_string(subKind) + ":" + std::to_string(value));
  };
  TNoticeRouter router;
  {
    TNoticeSubscriptions window;
    window.Add(&router, nkPlayers, {pnRaceName, pnEmblem}, note);
    window.Add(nullptr, nkPlayers, {pnScores}, note);  // no main window: nothing
    router.Route({nkPlayers, pnEmblem}, 1);
    router.Route({nkPlayers, pnRaceName}, 2);
    router.Route({nkPlayers, pnScores}, 3);
    EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(pnEmblem) + ":1", std::to_string(pnRaceName) + ":2"}));
  }
  heard.clear();
  router.Route({nkPlayers, pnEmblem}, 4);
  EXPECT_TRUE(heard.empty());

  // The router goes first: the holder ends later without touching it (the
  // sanitizer reports any use of the gone router).
  auto window = std::make_unique<TNoticeSubscriptions>();
  {
    TNoticeRouter shortLived;
    window->Add(&shortLived, nkMain, {mnFocus}, note);
    shortLived.Route({nkMain, mnFocus}, 5);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(mnFocus) + ":5"}));
  window.reset();
}

}  // namespace
