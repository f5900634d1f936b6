// A hostile server, through the real program start: after the login it
// floods the client with LZW bombs, each some 15 KB on the wire and 20 MB
// expanded (within what the format allows), of one-byte messages that do
// nothing. The client holds at most its received queue's bound of them
// unread, then ends the link and tells the player why in his language; its
// memory stays within that bound, the journal within its own, and the window
// answers all the while.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QMessageBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/foundation/config/gamefiles.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/sessionstate.h"
#include "client/foundation/net/encrypt.h"
#include "client/foundation/net/netclient.h"
#include "client/foundation/net/netistream.h"
#include "client/foundation/text/labels.h"
#include "client/session/gserver.h"
#include "client/session/universe.h"
#include "e2e/demoprogram.h"
#include "support/childrun.h"

namespace {

using namespace Game;
using Clock = std::chrono::steady_clock;

// The bounds of this run: smaller than the program's own, so that the run
// stays short; the mechanism is the same.
constexpr uint64_t kQueue = 120ull << 20;
constexpr uint64_t kJournal = 200ull << 20;
constexpr uint64_t kMB = 1ull << 20;

class FloodRun : public TestSupport::DemoProgramTest {
 protected:
  FloodRun() { options.floodBombBytes = TDecode::kMaxLength; }
  void SetUp() override {
    TNetIStream::SetDefaultLimits(kQueue, kJournal);
    DemoProgramTest::SetUp();
  }
  void TearDown() override {
    DemoProgramTest::TearDown();
    TNetIStream::SetDefaultLimits(TNetIStream::kQueueLimit, TNetIStream::kJournalLimit);
  }
};

TEST_F(FloodRun, TheClientEndsTheLinkAtItsBoundAndAnswersThroughout) {
  struct {
    int step = 0;
    Clock::time_point lastTick, ended;
    int64_t longestGapMs = 0;
    uint64_t heapAtLogin = 0, heapPeak = 0, queuedPeak = 0, journalPeak = 0;
    uint64_t residentAtLogin = 0, residentPeak = 0;
    std::string journal;
    std::vector<std::string> boxes;
  } seen;
  TWatch run;
  run.limit = std::chrono::seconds(60);
  // The reason is shown in a message box: its text is noted and the box closed.
  run.plays = [&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) return false;
    seen.boxes.push_back(box->text().toStdString());
    box->close();
    return true;
  };
  run.step = [&](const std::function<void()>& finish) {
    const Clock::time_point now = Clock::now();
    if (seen.step > 0) {
      seen.longestGapMs = std::max<int64_t>(
          seen.longestGapMs, std::chrono::duration_cast<std::chrono::milliseconds>(now - seen.lastTick).count());
    }
    seen.lastTick = now;
    if (Session().Universe != nullptr && seen.step > 0) {
      seen.queuedPeak = std::max(seen.queuedPeak, Session().Universe->Received().QueuedBytes());
      std::error_code ignored;
      const uintmax_t size = std::filesystem::file_size(seen.journal, ignored);
      if (!ignored) seen.journalPeak = std::max<uint64_t>(seen.journalPeak, size);
    }
    seen.heapPeak = std::max(seen.heapPeak, TestSupport::LiveHeapBytes());
    TestSupport::ProcessFigures figures;
    if (TestSupport::ReadProcessFigures(::getpid(), figures))
      seen.residentPeak = std::max(seen.residentPeak, figures.residentBytes);
    switch (seen.step) {
      case 0:  // logged in, the game open: the flood begins
        if (Session().GServer == nullptr || !Session().GServer->IsLoggedIn() || Session().Universe == nullptr ||
            !(Server().UniverseState & usLoaded))
          return;
        seen.heapAtLogin = TestSupport::LiveHeapBytes();
        seen.heapPeak = seen.heapAtLogin;
        seen.residentAtLogin = seen.residentPeak;
        seen.journal = GameFilePath(kReceiveCacheFile).c_str();
        seen.step = 1;
        return;
      case 1:  // until the client has ended the link
        if (Session().GServer != nullptr && Session().GServer->RequestState() != TCursor::rsFinished) return;
        seen.ended = now;
        seen.step = 2;
        return;
      case 2:  // and a while after it: nothing more arrives, the window goes on
        if (now - seen.ended < std::chrono::seconds(2)) return;
        seen.step = 3;
        return finish();
    }
  };
  EXPECT_EQ(RunWatched(run), 0);
  ASSERT_EQ(seen.step, 3) << "the link was not ended; " << server->BombsSent() << " bombs sent";

  const std::string reason = lblCommonF[18].c_str();
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(seen.boxes, std::vector<std::string>{reason});
  // The queue stopped at its bound, the journal within its own, and the
  // memory by what the queue holds (and a block on its way) above the login's.
  const uint64_t bomb = TDecode::kMaxLength;
  EXPECT_GE(seen.queuedPeak, kQueue - bomb);
  EXPECT_LE(seen.queuedPeak, kQueue);
  EXPECT_LE(seen.journalPeak, kJournal);
  EXPECT_LE(seen.heapPeak, seen.heapAtLogin + kQueue + 2 * bomb + 32 * kMB);
  // The window answered: its 50 ms timer never waited long. The sanitized
  // build on a small, busy machine stretches the waits of a sound run past a
  // second; a window held behind the decoding of the flood waits far longer.
  EXPECT_LT(seen.longestGapMs, 2500);
  std::printf(
      "flood: %u bombs sent; queue peak %.1f MB (bound %.0f MB); journal peak %.1f MB (bound %.0f MB); "
      "live heap %.1f MB at login, %.1f MB at most; resident %.1f MB at login, %.1f MB at most; "
      "longest wait between two ticks of a 50 ms timer %lld ms\n",
      server->BombsSent(), seen.queuedPeak / double(kMB), kQueue / double(kMB), seen.journalPeak / double(kMB),
      kJournal / double(kMB), seen.heapAtLogin / double(kMB), seen.heapPeak / double(kMB),
      seen.residentAtLogin / double(kMB), seen.residentPeak / double(kMB), static_cast<long long>(seen.longestGapMs));
}

}  // namespace
