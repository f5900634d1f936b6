// The star map's drawing threads: every part asked for is drawn once, the
// first on the asking thread and each other one always on the same worker
// (its canvas and laid-out texts belong to that thread), and the asking
// thread goes on only when all are done.
#include "client/ui/main/map/drawpool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace {

using Game::TDrawPool;

TEST(DrawPool, EachPartRunsOnceOnItsOwnThreadAndAllAreDoneOnReturn) {
  TDrawPool pool(4);
  ASSERT_EQ(pool.Threads(), 4u);
  const std::thread::id asking = std::this_thread::get_id();
  std::vector<std::thread::id> first(4);
  for (int round = 0; round < 50; ++round) {
    for (unsigned count : {4u, 3u, 1u, 9u}) {
      std::mutex lock;
      std::vector<int> runs(4, 0);
      std::vector<std::thread::id> seen(4);
      std::atomic<int> done{0};
      pool.Run(count, [&](unsigned i) {
        // A slow part: the asking thread must still wait for it.
        if (i == count - 1 && i > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::lock_guard<std::mutex> hold(lock);
        ++runs[i];
        seen[i] = std::this_thread::get_id();
        ++done;
      });
      const unsigned expected = std::min(count, 4u);
      EXPECT_EQ(done.load(), static_cast<int>(expected)) << "round " << round << ", " << count << " parts";
      for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(runs[i], i < expected ? 1 : 0) << "part " << i;
        if (i >= expected) continue;
        if (i == 0) EXPECT_EQ(seen[i], asking);
        else EXPECT_NE(seen[i], asking) << "part " << i;
        if (first[i] == std::thread::id()) first[i] = seen[i];
        EXPECT_EQ(seen[i], first[i]) << "part " << i << " moved to another thread";
      }
    }
  }
}

// A part that throws (a picture that found no memory) leaves Run only once
// every other part is done with the caller's function, and the failure
// reaches the caller whichever thread met it; the pool draws on afterwards.
TEST(DrawPool, AFailingPartStillWaitsForTheOthersAndIsThrownOn) {
  TDrawPool pool(4);
  for (unsigned failing : {0u, 2u}) {
    std::atomic<int> finished{0};
    const std::function<void(unsigned)> work = [&](unsigned i) {
      if (i == failing) throw std::bad_alloc();
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ++finished;
    };
    EXPECT_THROW(pool.Run(4, work), std::bad_alloc) << "part " << failing << " failing";
    EXPECT_EQ(finished.load(), 3) << "Run left before its workers were done, part " << failing << " failing";
  }
  std::atomic<int> runs{0};
  pool.Run(4, [&](unsigned) { ++runs; });
  EXPECT_EQ(runs.load(), 4);
}

// A shared round: the asking thread's call always runs, a worker's only if
// it takes the round up in time, each at most once and on its own thread;
// every call that began is done when Share returns.
TEST(DrawPool, ASharedRoundWaitsForTheCallsThatBeganAndRunsEachOnce) {
  TDrawPool pool(4);
  const std::thread::id asking = std::this_thread::get_id();
  std::vector<std::thread::id> first(4);
  for (int round = 0; round < 30; ++round) {
    std::mutex lock;
    std::vector<int> began(4, 0), ended(4, 0);
    std::vector<std::thread::id> seen(4);
    std::atomic<int> joined{0};
    pool.Share([&](unsigned i) {
      {
        std::lock_guard<std::mutex> hold(lock);
        ++began[i];
        seen[i] = std::this_thread::get_id();
      }
      if (i == 0) {
        // The asking thread's share lasts until a worker has begun (at most
        // two seconds on a machine too busy to run one).
        for (int wait = 0; wait < 2000 && joined.load() == 0; ++wait)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      } else {
        ++joined;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
      }
      std::lock_guard<std::mutex> hold(lock);
      ++ended[i];
    });
    EXPECT_EQ(began[0], 1);
    EXPECT_EQ(seen[0], asking);
    int workers = 0;
    for (unsigned i = 0; i < 4; ++i) {
      EXPECT_LE(began[i], 1) << "part " << i;
      EXPECT_EQ(ended[i], began[i]) << "Share left before part " << i << " was done";
      if (i == 0 || began[i] == 0) continue;
      ++workers;
      EXPECT_NE(seen[i], asking);
      if (first[i] == std::thread::id()) first[i] = seen[i];
      EXPECT_EQ(seen[i], first[i]) << "part " << i << " moved to another thread";
    }
    EXPECT_GE(workers, 1) << "round " << round;
  }
  // Every thread still answers a round that needs them all.
  std::atomic<int> runs{0};
  pool.Run(4, [&](unsigned) { ++runs; });
  EXPECT_EQ(runs.load(), 4);
}

TEST(DrawPool, OneThreadRunsOnTheAskingOne) {
  TDrawPool pool(1);
  EXPECT_EQ(pool.Threads(), 1u);
  std::thread::id seen;
  int runs = 0;
  pool.Run(3, [&](unsigned) {
    ++runs;
    seen = std::this_thread::get_id();
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, std::this_thread::get_id());
  EXPECT_GE(TDrawPool::DefaultThreads(8), 1u);
  EXPECT_LE(TDrawPool::DefaultThreads(8), std::max(1u, std::thread::hardware_concurrency()));
  EXPECT_EQ(TDrawPool::DefaultThreads(1), 1u);
}

}  // namespace
