/*
 * Checks how a logged message is formatted, whether it beeps, and when it reaches the report hook.
 * A message logged on the thread named by SetReportUiThread goes to the hook at once. One logged
 * on a worker thread beeps but waits in a queue until DeliverQueuedReports is called. The fixture
 * records hook calls and beeps, and puts the shared handlers back after each test.
 */
#include "client/foundation/base/report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/thread.h"
#include "platform/kernel/kernel.h"
#include "support/freshgame.h"

namespace {

std::vector<std::string> reported;
// The 7 is a mark: LongTextsAreCutAt1023 looks for it to see that CallReportHook passes on the
// hook's own result.
int HookRecorder(const char* text) {
  reported.emplace_back(text);
  return 7;
}

class ReportTest : public ::testing::Test {
 protected:
  TestSupport::TFreshGame m_Game;

  void SetUp() override {
    Game::SetReportUiThread();
    reported.clear();
    beeps = 0;
    Platform::SetBeepHandler([this](uint32_t type) {
      EXPECT_EQ(type, 0xFFFFFFFFu);
      ++beeps;
    });
    m_Game.Program.ReportHook = HookRecorder;
  }
  // The beep handler holds this fixture's address and a notifier may hold a test's locals, so both
  // must go before those objects die. Emptying the queue keeps a leftover report out of the next
  // test.
  void TearDown() override {
    Platform::SetBeepHandler(nullptr);
    Game::SetReportQueuedNotifier(nullptr);
    Game::DeliverQueuedReports();
  }
  // Atomic because a report from a worker thread beeps before delivery, while the test thread also
  // uses the counter.
  std::atomic<int> beeps{0};
};

}  // namespace

TEST_F(ReportTest, BeepsForErrorsAndWarningsInAnyCase) {
  struct Case {
    const char* text;
    bool beeps;
  };
  const Case cases[] = {
      {"Error create cache %s", true},
      {"ERROR", true},
      {"eRrOr x", true},
      {"Warning TNetIStream::Read() bad out parameters", true},
      {"wArNiNg", true},
      {"Err", false},
      {"Warn", false},
      {" Error", false},
      {"Removed 1 bad language label", false},
      {"", false},
  };
  for (const Case& c : cases) {
    beeps = 0;
    // The text goes in as an argument, so the "%s" inside the first case is not expanded. The word
    // must stand at the very start: " Error" with a leading space stays silent, yet it is still
    // reported.
    Game::LogMessage("%s", c.text);
    EXPECT_EQ(beeps, c.beeps ? 1 : 0) << c.text;
  }
  EXPECT_EQ(reported.size(), std::size(cases));
  EXPECT_EQ(reported[0], "Error create cache %s");
}

TEST_F(ReportTest, WithoutAHookOnlyBeeps) {
  m_Game.Program.ReportHook = nullptr;
  Game::LogMessage("ERROR nothing shown");
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(Game::CallReportHook("x"), 0);
}

TEST_F(ReportTest, LongTextsAreCutAt1023) {
  std::string longText(3000, 'q');
  Game::LogMessage("%s%s", longText.c_str(), "tail");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], std::string(1023, 'q'));
  EXPECT_EQ(Game::CallReportHook("direct"), 7);
}

TEST_F(ReportTest, WorkerReportWhileHoldingALockIsQueuedWithoutWaiting) {
  std::promise<void> notified;
  Game::SetReportQueuedNotifier([&] { notified.set_value(); });
  std::promise<void> done;
  std::thread worker([&] {
    // The UI thread may itself need this lock. If LogMessage waited for the UI thread while the
    // worker holds it, neither could go on.
    Game::TCriticalSection::TLock lock(Game::Program().SendQueueLock);
    Game::LogMessage("Error from the network thread %d", 5);
    done.set_value();
  });
  // The worker must finish on its own while the UI thread shows nothing.
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  worker.join();
  ASSERT_EQ(notified.get_future().wait_for(std::chrono::seconds(1)), std::future_status::ready);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(Game::QueuedReportCount(), 1);
  EXPECT_EQ(Game::DeliverQueuedReports(), 1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], "Error from the network thread 5");
  EXPECT_EQ(Game::QueuedReportCount(), 0);
}

// A worker stuck in a loop of errors must not bury the player in boxes: each
// text waits once with its count, and past the cap one line says how many went.
TEST_F(ReportTest, WorkerReportsAreCoalescedAndCapped) {
  std::thread worker([] {
    for (int i = 0; i < 500; ++i) Game::LogMessage("Error TNetSendBlocks::Block() fCache.Seek");
    // The repeated text takes one place, leaving kMaxQueuedReports - 1 for the steps. Of
    // kMaxQueuedReports + 5 steps, 6 find no room, and the line that says so comes on top of the
    // cap.
    for (size_t i = 0; i < Game::kMaxQueuedReports + 5; ++i) Game::LogMessage("Error step %zu", i);
  });
  worker.join();
  EXPECT_EQ(Game::QueuedReportCount(), static_cast<int>(Game::kMaxQueuedReports) + 1);
  EXPECT_EQ(Game::DeliverQueuedReports(), static_cast<int>(Game::kMaxQueuedReports) + 1);
  ASSERT_EQ(reported.size(), Game::kMaxQueuedReports + 1);
  EXPECT_EQ(reported.front(), "Error TNetSendBlocks::Block() fCache.Seek (500 times)");
  EXPECT_EQ(reported[1], "Error step 0");
  EXPECT_EQ(reported[Game::kMaxQueuedReports - 1], "Error step " + std::to_string(Game::kMaxQueuedReports - 2));
  EXPECT_EQ(reported.back(), "Warning 6 more reports were left out");
  // Once shown, the queue starts afresh.
  reported.clear();
  std::thread again([] { Game::LogMessage("Error TNetSendBlocks::Block() fCache.Seek"); });
  again.join();
  EXPECT_EQ(Game::DeliverQueuedReports(), 1);
  EXPECT_EQ(reported, std::vector<std::string>{"Error TNetSendBlocks::Block() fCache.Seek"});
}

// A box's own event loop runs code that may report again while the box is
// open: the same text opens no second box; another text does, and the same
// text once the first box is closed does too.
TEST_F(ReportTest, NoSecondBoxOfATextWhoseBoxIsOpen) {
  // Static because the hook is a lambda without captures and can reach no locals of the test.
  static std::vector<std::string>* shown;
  static int depth;
  std::vector<std::string> boxes;
  shown = &boxes;
  depth = 0;
  m_Game.Program.ReportHook = [](const char* text) {
    shown->emplace_back(text);
    // The first box runs at depth 1 and opens "Other 1", that one "Other 2", then "Other 3". At
    // depth 4 the hook reports nothing more and the boxes close, bringing depth back to 0.
    if (++depth < 4) {  // while "open", the loop reports both texts again
      Game::LogMessage("Cannot create the file X");
      Game::LogMessage("Other %d", depth);
    }
    --depth;
    return 0;
  };
  Game::LogMessage("Cannot create the file X");
  EXPECT_EQ(boxes, (std::vector<std::string>{"Cannot create the file X", "Other 1", "Other 2", "Other 3"}));
  boxes.clear();
  // Starting at 3 makes the hook reach 4 at once, so it reports nothing itself and the one box
  // seen comes from the call below.
  depth = 3;
  Game::LogMessage("Cannot create the file X");
  EXPECT_EQ(boxes, (std::vector<std::string>{"Cannot create the file X"}));
}

// A negative inflation shrinks: each edge moves in by 2, so 10 becomes 12 and 20 becomes 18. An
// offset moves both corners alike and keeps the size.
TEST(Rectangle, OffsetAndInflate) {
  Game::TRect r{10, 10, 20, 20};
  Game::InflateRectangle(r, -2, -2);
  EXPECT_EQ(r, (Game::TRect{12, 12, 18, 18}));
  Game::TRect o{10, 10, 20, 20};
  Game::OffsetRectangle(o, 5, -5);
  EXPECT_EQ(o, (Game::TRect{15, 5, 25, 15}));
}
