#include "client/ui/main/map/drawpool.h"

#include <algorithm>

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

void TDrawPool::Run(unsigned count, const std::function<void(unsigned)>& work) {
  count = std::min(count, Threads());
  if (count == 0) return;
  if (count > 1) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_pWork = &work;
    m_Count = count;
    m_Busy = count - 1;
    ++m_Round;
  }
  if (count > 1) m_Start.notify_all();
  work(0);
  if (count == 1) return;
  std::unique_lock<std::mutex> lock(m_Mutex);
  m_Done.wait(lock, [this] { return m_Busy == 0; });
  m_pWork = nullptr;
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
      work = m_pWork;
    }
    (*work)(index);
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (--m_Busy == 0) m_Done.notify_one();
  }
}

}  // namespace Game
