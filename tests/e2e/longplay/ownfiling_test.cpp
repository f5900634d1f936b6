// What the client files by itself, played through the real program against
// the demo server and cut short by a kill: the yearly check of the own
// planets, killed after it has filed its events and before a save, again and
// again; and the registration, killed at every file step it takes. A start
// after any of these finds one check's events once, and a registration it
// understands (none, or a whole one), without a box.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/base/bytes.h"
#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/model/mail/mailstate.h"
#include "client/model/mail/usermail.h"
#include "client/session/gserver.h"
#include "client/session/racefile.h"
#include "client/session/universe.h"
#include "e2e/demoprogram.h"
#include "e2e/longplay/storedevents.h"
#include "platform/kernel/filewrite.h"
#include "support/childrun.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using namespace Game;
using TestSupport::ChildRun;

using StoredEvents::EventsByContent;

std::string GameFolderOf(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder + "/DATA", ec))
    if (entry.is_directory() && fs::exists(entry.path() / "PLAYER.INI")) return entry.path().string();
  return {};
}

class OwnFiling : public TestSupport::DemoProgramTest {
 protected:
  OwnFiling() {
    options.galaxy = {1, 600};
    options.tickMs = 50;
  }

  // One run in a child: in the game, and once a yearly check later than
  // checkedAfter has run (the first one, at the start, comes before the
  // login's planets) and a few ticks have passed since (its events are in the
  // log's count), it says so; the test kills it then, or it ends itself when
  // last.
  static int YearlyRun(bool last, uint32_t checkedAfter) {
    TWatch watch;
    watch.limit = std::chrono::seconds(90);
    uint32_t clock = 0;
    int ticksSince = -1;
    bool said = false;
    watch.step = [&](const std::function<void()>& finish) {
      const bool inGame = Session().GServer != nullptr && Session().GServer->IsLoggedIn() &&
                          (Server().UniverseState & usLoaded) && Mail().MailStore != nullptr &&
                          Session().Universe != nullptr;
      if (!inGame || Session().Universe->LastAging() <= checkedAfter || said) return;
      // The check's events count once a pass over the server's messages
      // has committed them: two ticks later they have.
      if (Server().ServerParams.ModelTime != clock) {
        clock = Server().ServerParams.ModelTime;
        ++ticksSince;
      }
      if (ticksSince < 2) return;
      said = true;
      ChildRun::Say("checked " + std::to_string(Server().ServerParams.UnitsPerYear));
      if (last) finish();
    };
    return RunWatched(watch);
  }

  // A run that registers (the folder holds no game) and is ended by the file
  // step n after the registration was sent; n 0: not ended, the run goes on
  // until it is in the game.
  static int RegistrationRun(uint64_t n) {
    TWatch watch;
    watch.limit = std::chrono::seconds(90);
    // The steps arm the count once the registration's session is made; the
    // idle pass that sees the login accepted writes the race file, and on a
    // busy machine it can come before a tick of the usual period does. A
    // step is a few reads.
    watch.tickMs = 1;
    // Tells the step the race file's write ended at, and passes on to the
    // program's own listener.
    struct TRaceWritten : TRaceFileListener {
      TRaceFileListener* next = nullptr;
      bool armed = false;
      void RaceFileLoaded(const std::string& name) override {
        if (next != nullptr) next->RaceFileLoaded(name);
      }
      void RaceFileSaved(const std::string& path) override {
        if (armed && path.find("PLAYER.INI") != std::string::npos)
          ChildRun::Say("race " + std::to_string(Platform::FileStepCount()));
        if (next != nullptr) next->RaceFileSaved(path);
      }
    } listener;
    bool armed = false;
    watch.step = [&](const std::function<void()>& finish) {
      if (!armed && Session().Universe != nullptr && Session().GServer != nullptr &&
          !(Server().UniverseState & usLoaded)) {
        armed = listener.armed = true;
        if (RaceFileListener() != &listener) {
          listener.next = RaceFileListener();
          SetRaceFileListener(&listener);
        }
        Platform::ArmFileFault(n, n != 0 ? Platform::TFileFault::End : Platform::TFileFault::None);
      }
      if (Session().GServer != nullptr && Session().GServer->IsLoggedIn() && (Server().UniverseState & usLoaded) &&
          Mail().MailStore != nullptr) {
        if (n == 0) ChildRun::Say("steps " + std::to_string(Platform::FileStepCount()));
        finish();
      }
    };
    const int code = RunWatched(watch);
    if (RaceFileListener() == &listener) SetRaceFileListener(listener.next);
    for (std::string box : watch.modals) {
      std::replace(box.begin(), box.end(), '\n', ' ');
      ChildRun::Say("box " + box);
    }
    return code;
  }
};

// Case: the yearly check ran from the idle loop outside any server message,
// so the store's replay guard never saw it; after a kill before a save the
// start ran it again and filed every event once more (14, 28, 42, ... at 600
// objects).
class YearlyCheckKilled : public OwnFiling {
 protected:
  // A game year (1440 ticks) in some seven seconds.
  YearlyCheckKilled() { options.tickMs = 5; }
};

TEST_F(YearlyCheckKilled, ItsEventsAreFiledOnceHoweverOftenItRunsAgain) {
  constexpr int kRuns = 4;
  const uint32_t checkedAfter = server->Galaxy().StartTime() + TestSupport::DemoGalaxy::UnitsPerYear;
  std::string game;
  uint32_t year = 0;
  size_t checkEvents = 0;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const bool last = run == kRuns - 1;
    ChildRun child([last, checkedAfter] { return YearlyRun(last, checkedAfter); }, ServerStandingStill());
    ASSERT_TRUE(child.Started());
    bool checked = false;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!checked && std::chrono::steady_clock::now() < limit && !child.Ended()) {
      std::string line;
      if (!child.NextLine(line, 50)) continue;
      if (line.rfind("checked ", 0) == 0) {
        checked = true;
        year = static_cast<uint32_t>(std::stoul(line.substr(8)));
      }
    }
    ASSERT_TRUE(checked) << "the run never ran its yearly check";
    if (last) EXPECT_EQ(child.Wait(), 0);
    else child.Kill();
    child.Wait();

    if (game.empty()) game = GameFolderOf(folder);
    ASSERT_FALSE(game.empty());
    ASSERT_GT(year, 0u);
    checkEvents = 0;
    for (auto& [content, times] : EventsByContent(game)) {
      if (!StoredEvents::YearlyCheckKind(std::get<0>(content))) continue;
      std::sort(times.begin(), times.end());
      checkEvents += times.size();
      for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], year) << "filed again within the year: " << std::get<2>(content);
    }
    EXPECT_GT(checkEvents, 0u) << "the check filed nothing: the galaxy tests nothing here";
  }
  std::printf("yearly check: %d runs (%d killed after the check), %zu check events, 0 twice\n", kRuns, kRuns - 1,
              checkEvents);
}

// Case: the race file was created empty before its atomic write, and the
// server list that names the game folder was saved later still: a kill
// between left a start that asked "Registering a new race replaces it". Killed
// at every file step of the registration, the next start logs in to a whole
// registration or registers anew, without a box, and the game opens.
TEST_F(OwnFiling, ARegistrationKilledAtAnyStepLeavesNoneOrAWholeOne) {
  uint64_t steps = 0, race = 0;
  {
    ChildRun clean([] { return RegistrationRun(0); }, ServerStandingStill());
    std::string line;
    while (clean.NextLine(line, 60000)) {
      if (line.rfind("steps ", 0) == 0) steps = std::stoull(line.substr(6));
      if (line.rfind("race ", 0) == 0) race = std::stoull(line.substr(5));
    }
    EXPECT_EQ(clean.Wait(), 0);
  }
  ASSERT_GT(steps, 4u);
  ASSERT_GT(race, 0u) << "the registration wrote no race file";
  std::fprintf(stderr, "registration: %llu steps, the race file written by step %llu\n",
               static_cast<unsigned long long>(steps), static_cast<unsigned long long>(race));
  // The steps around the race file's write: the write itself, the list's
  // right after it, and a few either side. The network thread's journal
  // writes interleave with the registration's own steps as the server's
  // blocks arrive, so a killed run may reach the race file's write later than
  // the clean run did: the sweep goes on until a kill has come after it.
  int whole = 0, none = 0;
  uint64_t swept = 0;
  for (uint64_t n = race > 7 ? race - 7 : 1; (n <= race + 8 || whole == 0) && n <= steps; ++n) {
    ++swept;
    SCOPED_TRACE("killed at step " + std::to_string(n) + " of " + std::to_string(steps));
    fs::remove_all(folder);
    LayOutFolder();
    {
      ChildRun killed([n] { return RegistrationRun(n); }, ServerStandingStill());
      EXPECT_EQ(killed.Wait(), Platform::kFileFaultExitCode);
    }
    const bool registered = !GameFolderOf(folder).empty();
    ChildRun next([] { return RegistrationRun(0); }, ServerStandingStill());
    std::vector<std::string> boxes;
    bool inGame = false;
    std::string line;
    while (next.NextLine(line, 60000)) {
      if (line.rfind("box ", 0) == 0) boxes.push_back(line.substr(4));
      if (line.rfind("steps ", 0) == 0) inGame = true;
    }
    EXPECT_EQ(next.Wait(), 0);
    EXPECT_TRUE(inGame) << "the next start did not reach the game";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    std::fprintf(stderr, "registration killed at step %llu: %s before, %s after%s\n",
                 static_cast<unsigned long long>(n), registered ? "whole" : "none", inGame ? "in the game" : "not in",
                 boxes.empty() ? "" : (", box: " + boxes.front()).c_str());
    (registered ? whole : none) += 1;
  }
  std::printf("registration: %llu kills, %d left a whole registration, %d none\n",
              static_cast<unsigned long long>(swept), whole, none);
  EXPECT_GT(whole, 0);
}

}  // namespace
