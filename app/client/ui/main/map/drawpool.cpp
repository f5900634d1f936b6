#include "client/ui/main/map/drawpool.h"

#include <algorithm>
#include <exception>

namespace Game {

TDrawPool::TDrawPool(unsigned threads) {
  for (unsigned i = 1; i < std::max(threads, 1u); ++i) m_Workers.emplace_back([this, i] { Loop(i); });
}

TDrawPool::~TDrawPool() {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Stop = true;
  }
  m_Start.notify_all();
  for (std::thread& worker : m_Workers) worker.join();
}

unsigned TDrawPool::DefaultThreads(unsigned most) {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores, 1u, std::max(most, 1u));
}

void TDrawPool::Run(unsigned count, const std::function<void(unsigned)>& work) { RunRound(count, work, false); }

void TDrawPool::Share(const std::function<void(unsigned)>& work) { RunRound(Threads(), work, true); }

void TDrawPool::RunRound(unsigned count, const std::function<void(unsigned)>& work, bool shared) {
  count = std::min(count, Threads());
  if (count == 0) return;
  if (count == 1) return work(0);
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_pWork = &work;
    m_Count = count;
    m_Shared = shared;
    m_Open = true;
    // Shared, a worker counts itself in as it takes the round up.
    m_Busy = shared ? 0 : count - 1;
    m_Failure = nullptr;
    ++m_Round;
  }
  m_Start.notify_all();
  // The workers hold the caller's function until they are done with it: a
  // share of this thread that fails (a picture that found no memory) still
  // waits for theirs before the failure goes up.
  std::exception_ptr failure;
  try {
    work(0);
  } catch (...) {
    failure = std::current_exception();
  }
  std::unique_lock<std::mutex> lock(m_Mutex);
  m_Open = false;
  m_Done.wait(lock, [this] { return m_Busy == 0; });
  m_pWork = nullptr;
  if (!failure) failure = m_Failure;
  m_Failure = nullptr;
  lock.unlock();
  if (failure) std::rethrow_exception(failure);
}

void TDrawPool::Loop(unsigned index) {
  uint64_t seen = 0;
  for (;;) {
    const std::function<void(unsigned)>* work = nullptr;
    {
      std::unique_lock<std::mutex> lock(m_Mutex);
      m_Start.wait(lock, [&] { return m_Stop || (m_Round != seen && index < m_Count); });
      if (m_Stop) return;
      seen = m_Round;
      // A shared round the asking thread has finished without this worker
      // is left to it.
      if (m_Shared && !m_Open) continue;
      if (m_Shared) ++m_Busy;
      work = m_pWork;
    }
    std::exception_ptr failure;
    try {
      (*work)(index);
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A worker's failure goes to the asking thread, as its own would.
    if (failure && !m_Failure) m_Failure = failure;
    if (--m_Busy == 0) m_Done.notify_one();
  }
}

}  // namespace Game
