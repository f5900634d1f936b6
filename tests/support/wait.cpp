/*
 * Both loops call back, sleep 5 ms and repeat until a steady-clock deadline, then call once more
 * for the final answer.
 */
#include "support/wait.h"

#include <chrono>
#include <thread>

#include "client/foundation/base/programstate.h"
#include "client/foundation/base/thread.h"

namespace TestSupport {

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    {
      // Scoped to this block so that the lock is free during the sleep and other threads can take
      // it.
      Game::TCriticalSection::TLock lock(Game::Program().ClientLock);
      if (condition()) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Game::TCriticalSection::TLock lock(Game::Program().ClientLock);
  return condition();
}

bool PollUntil(const std::function<bool()>& step, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    if (step()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Even with timeoutMs 0 the step runs once, and one that becomes done during the last sleep
  // still counts.
  return step();
}

}  // namespace TestSupport
