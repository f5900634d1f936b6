// A part of a test played in a child process of its own, so that the test can
// kill it outright (SIGKILL: no closing sequence, no destructor runs), with a
// channel of text lines from the child back to the test. The child is a fork
// of the test process: it sees the test's state as it was at the fork, and
// what it needs of the parent afterwards (a server the parent runs) it asks
// for in a line. It ends with _exit, so nothing of the parent's is torn down
// twice.
//
// Figures of a process: its resident set and processor time read from /proc,
// and the bytes its heap holds live (under AddressSanitizer the sanitizer's
// own count, which leaves out the freed memory it keeps in quarantine).
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace TestSupport {

class ChildRun {
 public:
  // Forks; the child runs body and ends with _exit(body's result). Call
  // before the test process makes its QApplication. A test with threads of
  // its own (a server) passes around, which makes the fork it is given while
  // they stand still: a thread inside the heap at the fork leaves its lock
  // taken in the child for ever.
  using Around = std::function<void(const std::function<void()>& fork)>;
  explicit ChildRun(const std::function<int()>& body, const Around& around = {});
  ~ChildRun();
  ChildRun(const ChildRun&) = delete;
  ChildRun& operator=(const ChildRun&) = delete;

  pid_t Pid() const { return m_Pid; }
  bool Started() const { return m_Pid > 0; }

  // In the child: one line to the parent (a newline inside is replaced).
  static void Say(const std::string& line);

  // In the parent: the next whole line, waiting up to ms; false when none
  // came in that time or the child has closed its end.
  bool NextLine(std::string& line, int ms);
  // Kills the child outright (SIGKILL).
  void Kill();
  // Whether the child has ended; reaps it and keeps its status.
  bool Ended();
  // Waits for the end: the exit code, or minus the signal that ended it.
  int Wait();

 private:
  pid_t m_Pid = -1;
  int m_Read = -1;
  std::string m_Buffer;
  bool m_Reaped = false;
  int m_Status = 0;
};

struct ProcessFigures {
  uint64_t residentBytes = 0;
  uint64_t processorMs = 0;  // user and system time
};
// False when the process is gone.
bool ReadProcessFigures(pid_t pid, ProcessFigures& figures);
// Processor time of this process so far (all threads), in ms.
uint64_t OwnProcessorMs();
// Bytes the heap holds in live allocations now.
uint64_t LiveHeapBytes();

}  // namespace TestSupport
