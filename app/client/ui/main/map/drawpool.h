// A few threads that live with the star map's view and draw parts of one
// picture side by side while the thread that asked waits: the world is only
// changed on that thread, so it stands still while they read it.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Game {

class TDrawPool {
 public:
  // `threads` counts the asking thread too: 1 runs everything on it.
  explicit TDrawPool(unsigned threads);
  ~TDrawPool();
  TDrawPool(const TDrawPool&) = delete;
  TDrawPool& operator=(const TDrawPool&) = delete;

  unsigned Threads() const { return static_cast<unsigned>(m_Workers.size()) + 1; }
  // Runs work(i) for each i below count (at most Threads()): 0 on the asking
  // thread, i on worker i, always the same one, so that what a worker keeps
  // for its part (a canvas, its laid-out texts) is only ever used by it.
  // Returns when every part is done, also when one of them throws: then
  // the first failure is thrown on once all are done.
  void Run(unsigned count, const std::function<void(unsigned)>& work);
  // Runs work(0) on the asking thread and work(i) on each worker i that
  // takes the round up before the asking thread is done with its own call:
  // for work the calls share out among themselves (each takes what is
  // left), so that a worker the system has not run yet (a busy machine)
  // is not waited for. Returns when every call that began is done; a
  // failure is thrown on as by Run.
  void Share(const std::function<void(unsigned)>& work);

  // The threads a view draws with: the processor's, at most `most`, at least 1.
  static unsigned DefaultThreads(unsigned most);

 private:
  void RunRound(unsigned count, const std::function<void(unsigned)>& work, bool shared);
  void Loop(unsigned index);

  std::mutex m_Mutex;
  std::condition_variable m_Start, m_Done;
  std::vector<std::thread> m_Workers;
  const std::function<void(unsigned)>* m_pWork = nullptr;
  unsigned m_Count = 0;
  uint64_t m_Round = 0;
  unsigned m_Busy = 0;
  bool m_Shared = false;         // the round is one of Share's
  bool m_Open = false;           // workers may still take the round up
  std::exception_ptr m_Failure;  // a worker's, of the round under way
  bool m_Stop = false;
};

}  // namespace Game
