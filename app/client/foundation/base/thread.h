// Worker threads and the recursive lock they share data under.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Game {

// A recursive lock, as the Windows critical section it stands in for: a thread
// that holds it may enter it again.
class TCriticalSection {
 public:
  TCriticalSection() = default;
  TCriticalSection(const TCriticalSection&) = delete;
  TCriticalSection& operator=(const TCriticalSection&) = delete;

  void Enter() { m_Mutex.lock(); }
  void Leave() { m_Mutex.unlock(); }
  bool TryEnter() { return m_Mutex.try_lock(); }

  // Enters on construction, leaves on destruction.
  class TLock {
   public:
    explicit TLock(TCriticalSection& section) : m_pSection(&section) { m_pSection->Enter(); }
    explicit TLock(TCriticalSection* section) : m_pSection(section) { m_pSection->Enter(); }
    ~TLock() { m_pSection->Leave(); }
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

   private:
    TCriticalSection* m_pSection;
  };

 private:
  std::recursive_mutex m_Mutex;
};

// The four sections every thread shares are the program part's
// (programstate.h: Program().ClientLock, ...), which says their order.

// Base of the worker threads. A derived class must stop its thread in its own
// destructor (Stop(-1)) before its members go away: the base destructor can only
// wait for a body that no longer touches the derived part.
class TThread {
 public:
  enum : uint8_t { tsNotStarted = 0, tsRunning = 1, tsFinished = 3, tsNoThread = 4 };
  static constexpr int32_t kWaitTimeout = 258;

  TThread();
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  virtual void Terminate();
  virtual int32_t Execute();

  // Creates the thread; true when it runs (state 1), else state 4. A thread
  // that still runs is not started again: that is reported and answers false,
  // and the running one goes on untouched.
  bool Start();
  // -1 without a running thread; 0 once it has ended (the handle is then
  // released); kWaitTimeout when a finite time-out passed first.
  int32_t Wait(int32_t timeoutMs);
  int32_t Stop(int32_t timeoutMs);
  uint8_t GetState() const;
  bool SetPriority(int priority);

  uint32_t ThreadId() const { return m_ThreadId; }
  uint8_t State() const { return m_State; }
  bool StopRequested() const { return m_Stop.load() != 0; }

 private:
  struct THandle;
  static void Entry(TThread* self, THandle* handle);

  uint32_t m_ThreadId;
  std::shared_ptr<THandle> m_pHandle;
  uint8_t m_State;
  std::atomic<uint8_t> m_Stop;
};

// Counts one wake-up on the eventfd a thread waits on (nothing for -1).
void SignalWake(int fd);

}  // namespace Game
