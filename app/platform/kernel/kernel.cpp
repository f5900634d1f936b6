#include "platform/kernel/kernel.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

void KeepFreedMemory() {
  // Blocks up to the largest size the allocator takes from its heap (32 MB on
  // 64-bit systems) no longer get a mapping of their own, which the system
  // would take back at their release; the heap's free top is kept up to 256 MB.
  ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  ::mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

uint32_t GetTickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(uint32_t milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

namespace {
std::mutex beepMutex;
BeepHandler beepHandler;
}  // namespace

void MessageBeep(uint32_t type) {
  BeepHandler handler;
  {
    std::lock_guard<std::mutex> lock(beepMutex);
    handler = beepHandler;
  }
  if (handler) {
    handler(type);
  } else if (isatty(STDERR_FILENO)) {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
}

void SetBeepHandler(BeepHandler handler) {
  std::lock_guard<std::mutex> lock(beepMutex);
  beepHandler = std::move(handler);
}

int32_t CurrentThreadId() { return static_cast<int32_t>(syscall(SYS_gettid)); }

bool SetThreadPriority(int32_t threadId, int priority) {
  int nice;
  if (priority <= -15) nice = 19;      // idle
  else if (priority <= -2) nice = 10;  // lowest
  else if (priority == -1) nice = 5;   // below normal
  else if (priority == 0) nice = 0;    // normal
  else if (priority == 1) nice = -5;   // above normal
  else if (priority < 15) nice = -10;  // highest
  else nice = -20;                     // time-critical
  return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0;
}

}  // namespace Platform
