/*
 * Runs a virtual body on its own std::thread and lets the owner stop, await or prioritise it.
 * Start creates a handle shared with the new thread; Entry marks it finished under its mutex, and
 * Wait sleeps on that mark, then joins and releases the handle. Stopping is cooperative: the base
 * Terminate only sets a flag, which the body has to poll.
 */
#include "client/foundation/base/thread.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "client/foundation/base/report.h"
#include "platform/kernel/kernel.h"

namespace Game {

struct TThread::THandle {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable ended;
  bool finished = false;
  std::atomic<int32_t> kernelId{0};
};

TThread::TThread() : m_ThreadId(0), m_State(tsNotStarted), m_Stop(0) {}

TThread::~TThread() {
  // Virtual calls here reach the base Terminate: the derived part is gone.
  Stop(-1);
  if (m_pHandle && m_pHandle->thread.joinable()) m_pHandle->thread.detach();
}

void TThread::Terminate() { m_Stop = 1; }

int32_t TThread::Execute() { return -1; }

void TThread::Entry(TThread* self, THandle* handle) {
  handle->kernelId = Platform::CurrentThreadId();
  self->Execute();
  std::lock_guard<std::mutex> lock(handle->mutex);
  handle->finished = true;
  handle->ended.notify_all();
}

bool TThread::Start() {
  // The running body still uses its handle and the stop request: a second
  // thread cannot be started beside it.
  if (m_pHandle && GetState() == tsRunning) {
    LogMessage("Error TThread::Start() the thread is still running");
    return false;
  }
  // Cleared before the new thread exists, so that a stop request made once it runs is not wiped.
  m_Stop = 0;
  if (m_pHandle) {
    m_State = GetState();
    // The body has ended, but destroying a std::thread that is still joinable would end the
    // process.
    if (m_pHandle->thread.joinable()) m_pHandle->thread.join();
    m_pHandle.reset();
  }
  auto handle = std::make_shared<THandle>();
  try {
    handle->thread = std::thread(&TThread::Entry, this, handle.get());
  } catch (...) {
    m_State = tsNoThread;
    return false;
  }
  m_pHandle = handle;
  m_ThreadId = static_cast<uint32_t>(std::hash<std::thread::id>{}(handle->thread.get_id()));
  m_State = tsRunning;
  return true;
}

int32_t TThread::Wait(int32_t timeoutMs) {
  if (!m_pHandle || m_State != tsRunning) return -1;
  {
    std::unique_lock<std::mutex> lock(m_pHandle->mutex);
    auto done = [&] { return m_pHandle->finished; };
    if (timeoutMs < 0) {
      m_pHandle->ended.wait(lock, done);
    } else if (!m_pHandle->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), done)) {
      return kWaitTimeout;
    }
  }
  // The lock is released by now, since the mutex dies with the handle; the join covers what Entry
  // still does after setting finished.
  if (m_pHandle->thread.joinable()) m_pHandle->thread.join();
  m_pHandle.reset();
  return 0;
}

int32_t TThread::Stop(int32_t timeoutMs) {
  Terminate();
  return Wait(timeoutMs);
}

// Asks the handle, not m_State, which only the constructor and Start write: 3 for an ended body
// nobody has waited for, 4 without a handle.
uint8_t TThread::GetState() const {
  if (!m_pHandle) return tsNoThread;
  std::lock_guard<std::mutex> lock(m_pHandle->mutex);
  return m_pHandle->finished ? tsFinished : tsRunning;
}

bool TThread::SetPriority(int priority) {
  if (!m_pHandle) return false;
  // The kernel id is known once the body has started; wait the moment it takes.
  for (int i = 0; i < 1000 && m_pHandle->kernelId == 0; ++i) Platform::Sleep(1);
  int32_t id = m_pHandle->kernelId;
  return id != 0 && Platform::SetThreadPriority(id, priority);
}

void SignalWake(int fd) {
  // An eventfd takes 8-byte writes and adds the value to its counter.
  const uint64_t one = 1;
  if (fd >= 0) (void)!::write(fd, &one, sizeof one);
}

}  // namespace Game
