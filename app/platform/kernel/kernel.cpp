#include "platform/kernel/kernel.h"

#include <malloc.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

// Under AddressSanitizer (GCC says so with a macro, clang through
// __has_feature) the leak check must see the pointers held in the large
// blocks, which it does not scan by itself: what the star map's sector grid
// holds would otherwise show as leaked while the grid is in use.
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define ORVANE_LEAK_CHECKED 1
#endif
#endif
#ifdef ORVANE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace Platform {

void KeepFreedMemory() {
  // Blocks up to the largest size the allocator takes from its heap (32 MB on
  // 64-bit systems) no longer get a mapping of their own, which the system
  // would take back at their release; the heap's free top is kept up to 256 MB.
  ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  ::mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
}

namespace {
constexpr size_t kHugePage = size_t{2} << 20;
// From a quarter of a huge page on, the block is rounded to whole huge pages:
// the memory a last part page leaves unused costs less than the page faults
// of 4 KB pages, about 10 µs each on some virtual machines. Smaller blocks are
// rounded to whole pages only.
size_t LargeBlockSize(size_t bytes) {
  const size_t unit = bytes >= kHugePage / 4 ? kHugePage : static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return (bytes + unit - 1) / unit * unit;
}

void* Scanned(void* block, size_t size) {
#ifdef ORVANE_LEAK_CHECKED
  if (block != nullptr) __lsan_register_root_region(block, size);
#else
  (void)size;
#endif
  return block;
}
}  // namespace

void* AllocateLargeZeroed(size_t bytes) {
  if (bytes == 0) return nullptr;
  const size_t size = LargeBlockSize(bytes);
  if (size < kHugePage) {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : Scanned(block, size);
  }
  // A huge page must start on its own boundary: map one more, keep the aligned part.
  void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHugePage - 1) & ~(uintptr_t{kHugePage} - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const uintptr_t end = aligned + size;
  if (start + size + kHugePage > end) ::munmap(reinterpret_cast<void*>(end), start + size + kHugePage - end);
  // Only advice: without huge pages the block is ordinary memory.
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
  return Scanned(reinterpret_cast<void*>(aligned), size);
}

void FreeLargeZeroed(void* block, size_t bytes) {
  if (block == nullptr || bytes == 0) return;
#ifdef ORVANE_LEAK_CHECKED
  __lsan_unregister_root_region(block, LargeBlockSize(bytes));
#endif
  ::munmap(block, LargeBlockSize(bytes));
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

std::string PrepareRuntimeFolder() {
  const char* named = std::getenv("XDG_RUNTIME_DIR");
  if (named != nullptr && *named != '\0') return std::string();
  const char* temp = std::getenv("TMPDIR");
  const std::string folder = std::string(temp != nullptr && *temp != '\0' ? temp : "/tmp") + "/runtime-" +
                             std::to_string(static_cast<unsigned long>(getuid()));
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() || (st.st_mode & 0777) != 0700)
    return std::string();
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  return folder;
}

}  // namespace Platform
