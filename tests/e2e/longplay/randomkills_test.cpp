// A play cut short again and again: the real program plays the demo game and
// is killed outright (SIGKILL) at a random moment of each run, then started
// again on the same program folder, until a last run ends by itself. The
// player writes a mail to the races every few hundred milliseconds (an order
// the server answers with a mail quoting it). After every run the game's
// files must hold no event and no mail twice, and at the end the server must
// have received every order once at most, and every order given well before a
// kill (or in the last run) once.
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/mail/usermail.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "e2e/demoprogram.h"
#include "support/childrun.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::ChildRun;

// Runs killed before the last one; the kill falls this long after the run is
// in the game, at random.
constexpr int kKilledRuns = 6;
constexpr int kKillAfterMinMs = 300;
constexpr int kKillAfterMaxMs = 4000;
// An order given this long before a kill has had time to leave the client.
constexpr auto kOrderSettles = std::chrono::milliseconds(2500);
constexpr int kLastRunOrders = 4;

struct TStoreSeen {
  std::vector<std::string> mail;  // received mail texts, in order
  // (time, template, target, text) -> count
  std::map<std::tuple<uint32_t, uint16_t, std::string, std::string>, int> events;
  uint32_t eventCount = 0;
};

// What the event and mail store holds on disk (its counts as written).
TStoreSeen ReadStore(const std::string& game) {
  TStoreSeen seen;
  const std::string log = TestSupport::ReadFileBytes(game + "/RMAIL.DAT");
  if (log.size() >= EventFileHeaderSize) {
    TByteReader in(log.data() + 5, log.size() - 5);
    uint32_t count = 0;
    in.U32(count);
    size_t at = EventFileHeaderSize;
    for (uint32_t n = 0; n < count && at + EventHeaderSize <= log.size(); ++n) {
      TByteReader head(log.data() + at, EventHeaderSize);
      bEMsg e;
      if (!ReadEventHeader(head, e) || at + EventHeaderSize + e.TextLength > log.size()) break;
      const std::string text(log.data() + at + EventHeaderSize, e.TextLength > 0 ? e.TextLength - 1u : 0u);
      // What an event names: its target's key, position and region as stored.
      const std::string target(log.data() + at + 7, 33);
      ++seen.events[{e.Time, static_cast<uint16_t>(e.Template | e.Extra << 8), target, text}];
      ++seen.eventCount;
      at += EventHeaderSize + e.TextLength;
    }
  }
  const std::string mail = TestSupport::ReadFileBytes(game + "/UMAIL.DAT");
  if (mail.size() >= 4) {
    const uint32_t count = GetLE32(reinterpret_cast<const uint8_t*>(mail.data()));
    for (uint32_t n = 1; n <= count && TUserMail::UserMailOffset(n) + UMailRecordSize <= mail.size(); ++n) {
      const char* text = mail.data() + TUserMail::UserMailOffset(n) + 7;
      seen.mail.emplace_back(text, strnlen(text, 500));
    }
  }
  return seen;
}

class RandomKills : public TestSupport::DemoProgramTest {
 protected:
  RandomKills() {
    options.galaxy = {5, 300};
    options.tickMs = 50;
    options.moveEvery = 3;
  }
  void SetUp() override {
    DemoProgramTest::SetUp();
    // Saved every minute, as a player who set it so.
    TestSupport::WriteFileBytes(folder + "/STARTUP.INI",
                                "[Public]\nRootPath=" + folder + "\nLangPath=" + folder + "/TEXT/ENG\nAutoSave=1\n");
  }

  // One run in a child process: in the game, a mail order every 300 ms; the
  // last run ends itself after a few orders once they are all sent.
  static int PlayRun(int run, bool last) {
    TWatch watch;
    watch.limit = std::chrono::seconds(90);
    bool ready = false;
    int given = 0;
    auto lastOrder = std::chrono::steady_clock::now();
    watch.step = [&](const std::function<void()>& finish) {
      const bool inGame = GServer != nullptr && GServer->IsLoggedIn() && TUniverse::CanSendCommands() &&
                          (UniverseState & usLoaded) && MailStore != nullptr && Universe != nullptr;
      if (!ready) {
        if (!inGame) return;
        ready = true;
        ChildRun::Say("ready");
      }
      const auto now = std::chrono::steady_clock::now();
      const bool drained = Universe != nullptr &&
                           Universe->Outgoing().MemoryCount() + Universe->Outgoing().FileCount() == 0 &&
                           Universe->Outgoing().Pending() == nullptr;
      if (last && given >= kLastRunOrders) {
        if (drained && Universe->Received().IsEmpty()) finish();
        return;
      }
      if (!inGame || now - lastOrder < std::chrono::milliseconds(300)) return;
      lastOrder = now;
      const std::string text = "Order " + std::to_string(run) + "-" + std::to_string(given);
      if (MailStore->SendMail(0, text.c_str())) {
        ++given;
        ChildRun::Say("order " + text);
      }
    };
    return RunWatched(watch);
  }
};

TEST_F(RandomKills, KilledAtRandomMomentsThePlayLosesAndDoublesNothing) {
  const unsigned seed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfter(kKillAfterMinMs, kKillAfterMaxMs);
  std::printf("random kills: seed %u\n", seed);

  struct TOrder {
    std::string text;
    std::chrono::steady_clock::time_point givenAt;
    std::chrono::steady_clock::time_point runEnd;
    bool mustArrive = false;
  };
  std::vector<TOrder> orders;
  std::string game;
  int kills = 0;
  size_t maxEvents = 0;

  for (int run = 0; run <= kKilledRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const bool last = run == kKilledRuns;
    ChildRun child([run, last] { return PlayRun(run, last); }, ServerStandingStill());
    ASSERT_TRUE(child.Started());
    const size_t firstOrder = orders.size();
    std::chrono::steady_clock::time_point readyAt{};
    std::chrono::milliseconds wait(killAfter(random));
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool killed = false;
    while (std::chrono::steady_clock::now() < limit) {
      std::string line;
      if (child.NextLine(line, 20)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "ready") {
          readyAt = std::chrono::steady_clock::now();
        } else if (what == "order") {
          std::string rest;
          std::getline(words, rest);
          orders.push_back({rest.substr(1), std::chrono::steady_clock::now(), {}, last});
        }
      } else if (child.Ended()) {
        break;
      }
      if (!last && readyAt.time_since_epoch().count() != 0 && std::chrono::steady_clock::now() - readyAt >= wait) {
        child.Kill();
        killed = true;
        ++kills;
        break;
      }
    }
    const int code = child.Wait();
    const auto end = std::chrono::steady_clock::now();
    for (size_t i = firstOrder; i < orders.size(); ++i) {
      orders[i].runEnd = end;
      if (!last) orders[i].mustArrive = end - orders[i].givenAt > kOrderSettles;
    }
    EXPECT_NE(readyAt.time_since_epoch().count(), 0) << "the run never entered the game";
    if (last) EXPECT_EQ(code, 0);
    else EXPECT_TRUE(killed);

    // The game's files after the run: nothing twice.
    if (game.empty()) {
      for (const auto& entry : fs::directory_iterator(folder + "/DATA"))
        if (entry.is_directory() && fs::exists(entry.path() / "PLAYER.INI")) game = entry.path().string();
    }
    ASSERT_FALSE(game.empty());
    const TStoreSeen store = ReadStore(game);
    std::map<std::string, int> mails;
    for (const std::string& text : store.mail) ++mails[text];
    for (const auto& [text, n] : mails) EXPECT_EQ(n, 1) << "mail stored " << n << " times: " << text;
    for (const auto& [key, n] : store.events)
      EXPECT_EQ(n, 1) << "event stored " << n << " times: " << std::get<3>(key) << " (time " << std::get<0>(key) << ")";
    maxEvents = std::max<size_t>(maxEvents, store.eventCount);
  }

  // The server's side: each order once at most, and every settled one.
  std::map<std::string, int> arrived;
  for (const auto& mail : server->Mail()) ++arrived[mail.text];
  int duplicates = 0, lost = 0, mustArrive = 0;
  for (const auto& [text, n] : arrived)
    if (n > 1) {
      ++duplicates;
      ADD_FAILURE() << "order sent " << n << " times: " << text;
    }
  for (const TOrder& order : orders) {
    if (!order.mustArrive) continue;
    ++mustArrive;
    if (arrived.count(order.text) == 0) {
      ++lost;
      ADD_FAILURE() << "order lost: " << order.text;
    }
  }
  const TStoreSeen store = ReadStore(game);
  std::printf(
      "random kills: %d kills, %zu orders given (%d settled before a kill or in the last run), %zu arrived; "
      "duplicates: %d, lost: %d; store: %u events, %zu mails\n",
      kills, orders.size(), mustArrive, arrived.size(), duplicates, lost, store.eventCount, store.mail.size());
  EXPECT_EQ(kills, kKilledRuns);
  EXPECT_GE(mustArrive, kLastRunOrders);
  EXPECT_GE(store.mail.size(), 3u);  // the galaxy's greetings at least
}

}  // namespace
