// Kernel services the client needs from the operating system: tick counter,
// sleep, the desktop beep and thread identity.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick counter.
uint32_t GetTickCount();

// Suspends the calling thread.
void Sleep(uint32_t milliseconds);

// The beep the report path and dialogs sound. 0xFFFFFFFF is the simple beep,
// 0x40 the "information" sound. The default writes BEL to standard error when it
// is a terminal; the user-interface layer routes it to the desktop with SetBeepHandler.
void MessageBeep(uint32_t type);
using BeepHandler = std::function<void(uint32_t)>;
void SetBeepHandler(BeepHandler handler);  // an empty handler restores the default

// Memory the process frees stays with it for its next allocations, large
// blocks included, instead of going back to the system at once: a page the
// system gives again must be cleared and mapped anew, which costs more than the
// work done in it when a burst (a first login) builds and drops large buffers.
// Called once at the program's start; without effect under a sanitizer's
// allocator.
void KeepFreedMemory();

// A large block of zeroed memory straight from the system, on huge pages where
// the system offers them: a grid of many megabytes is then mapped in a few
// steps instead of one per 4 KB page, which on a first login costs more than
// filling it. Null when the system has no memory left (or bytes is 0); freed
// with the same size.
void* AllocateLargeZeroed(size_t bytes);
void FreeLargeZeroed(void* block, size_t bytes);

// Names a runtime folder for the desktop libraries (XDG_RUNTIME_DIR) when the
// environment names none, as a session started without a desktop login (su, a
// terminal of another machine) leaves it: a private folder of the user's in the
// temporary folder, which the libraries would make themselves, but with a
// warning at every start. A folder there that is not the user's own and private
// is left alone and nothing is named, so that the libraries still report it.
// The folder named, or empty when the environment named one or none was made.
std::string PrepareRuntimeFolder();

// Kernel thread id of the calling thread (what a priority change acts on).
int32_t CurrentThreadId();

// Win32-style thread priorities (-15 idle .. 15 time-critical) mapped onto the
// thread's nice value as far as an unprivileged process can; false when refused.
bool SetThreadPriority(int32_t threadId, int priority);

}  // namespace Platform
