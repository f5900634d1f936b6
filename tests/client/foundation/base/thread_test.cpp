/*
 * Runs small thread bodies through start, wait, stop and restart, and checks that critical
 * sections can be entered again by their owner but not by another thread. Stopping is cooperative:
 * a body has to poll StopRequested, and Stop then waits and returns what Execute returned. Tests
 * wait for a body's own flag or state before they rely on it running or being finished.
 */
#include "client/foundation/base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "client/foundation/base/programstate.h"
#include "platform/kernel/kernel.h"
#include "support/capturedreports.h"

namespace {

class TPollingThread : public Game::TThread {
 public:
  // Stopping here, not in the base destructor, ends the body while this class's members and its
  // Execute still exist.
  ~TPollingThread() override { Stop(-1); }
  int32_t Execute() override {
    started = true;
    while (!StopRequested()) Platform::Sleep(5);
    return 0;
  }
  std::atomic<bool> started{false};
};

class TShortThread : public Game::TThread {
 public:
  ~TShortThread() override { Stop(-1); }
  int32_t Execute() override {
    ++runs;
    return 0;
  }
  std::atomic<int> runs{0};
};

}  // namespace

TEST(TThread, NeverStartedThreadEndsAtOnce) {
  auto begin = std::chrono::steady_clock::now();
  {
    Game::TThread t;
    EXPECT_EQ(t.State(), Game::TThread::tsNotStarted);
    EXPECT_EQ(t.GetState(), Game::TThread::tsNoThread);
    // With no thread to wait for, even an endless wait must return at once, with -1. The time
    // limit below guards that.
    EXPECT_EQ(t.Wait(-1), -1);
    EXPECT_EQ(t.Stop(-1), -1);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(100));
}

TEST(TThread, StopEndsAPollingBody) {
  TPollingThread t;
  ASSERT_TRUE(t.Start());
  EXPECT_EQ(t.State(), Game::TThread::tsRunning);
  while (!t.started) Platform::Sleep(1);
  EXPECT_EQ(t.GetState(), Game::TThread::tsRunning);
  EXPECT_TRUE(t.SetPriority(-1));
  // A timed-out wait must not use up the thread: Stop below still collects the body's result of 0.
  // After that the handle is gone and Wait gives -1 again.
  EXPECT_EQ(t.Wait(20), Game::TThread::kWaitTimeout);  // still running: the handle stays
  EXPECT_EQ(t.Stop(-1), 0);
  EXPECT_EQ(t.GetState(), Game::TThread::tsNoThread);
  EXPECT_EQ(t.Wait(-1), -1);
}

TEST(TThread, FinishedThreadReportsStateAndCanRunAgain) {
  TShortThread t;
  ASSERT_TRUE(t.Start());
  while (t.GetState() != Game::TThread::tsFinished) Platform::Sleep(1);
  // Starting again needs no Wait in between once the body has finished. The counter belongs to the
  // object, so it reaches 2.
  ASSERT_TRUE(t.Start());
  EXPECT_EQ(t.Wait(-1), 0);
  EXPECT_EQ(t.runs, 2);
}

TEST(TThread, StartOnARunningThreadIsRefusedAndLeavesItRunning) {
  TestSupport::CapturedReports reports{Game::Program()};
  TPollingThread t;
  ASSERT_TRUE(t.Start());
  while (!t.started) Platform::Sleep(1);
  EXPECT_FALSE(t.Start());
  EXPECT_TRUE(reports.Has("Error TThread::Start() the thread is still running"));
  EXPECT_EQ(t.GetState(), Game::TThread::tsRunning);
  EXPECT_EQ(t.Stop(-1), 0);  // the first body still sees its own stop request
  EXPECT_TRUE(t.Start());    // and once it has ended, the object runs again
  EXPECT_EQ(t.Stop(-1), 0);
}

TEST(TCriticalSection, IsRecursiveAndExcludesOtherThreads) {
  Game::TCriticalSection section;
  Game::TCriticalSection::TLock outer(section);
  {
    Game::TCriticalSection::TLock inner(section);  // the same thread enters again
    // The attempt must come from another thread, since the owner's own TryEnter would succeed.
    auto other = std::async(std::launch::async, [&] { return section.TryEnter(); });
    EXPECT_FALSE(other.get());
  }
  auto other = std::async(std::launch::async, [&] { return section.TryEnter(); });
  EXPECT_FALSE(other.get());  // still held once by the outer lock
}

// Each section is entered twice by one thread. A section that was not recursive would hang here,
// so reaching the end is the test.
TEST(TCriticalSection, TheFourSectionsAreRecursive) {
  Game::TCriticalSection::TLock a(Game::Program().ClientLock), b(Game::Program().ClientLock);
  Game::TCriticalSection::TLock c(Game::Program().SendListLock), d(Game::Program().SendListLock);
  Game::TCriticalSection::TLock e(Game::Program().SendQueueLock), f(Game::Program().SendQueueLock);
  Game::TCriticalSection::TLock g(Game::Program().StreamLock), h(Game::Program().StreamLock);
  SUCCEED();
}
