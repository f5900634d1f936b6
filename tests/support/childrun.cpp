/*
 * Runs a test's body in a forked child and carries its lines back through a pipe, which NextLine
 * reads into a buffer and cuts at newlines. The child's status can be collected once, so Ended and
 * Wait share m_Reaped and m_Status, and Kill heeds the same flag. The functions at the end measure
 * processor time and memory.
 */
#include "support/childrun.h"

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC through __SANITIZE_ADDRESS__; where both hold, the
// identical second define is legal.
#define ORVANE_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_TEST_ASAN 1
#endif
#ifdef ORVANE_TEST_ASAN
// The sanitizer's count of the bytes in live allocations (GCC ships no
// header that declares it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace TestSupport {

namespace {

// Stays -1 in the parent, where Say therefore does nothing.
int g_ChildWrite = -1;

// A pipe may take part of the data, so the rest is offered again; an error other than EINTR drops
// it silently.
void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

ChildRun::ChildRun(const std::function<int()>& body, const Around& around) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  // Text still buffered at the fork would be copied into the child and written twice.
  std::fflush(nullptr);
  const std::function<void()> fork = [&] {
    m_Pid = ::fork();
    // The parent, or a failed fork, returns to the caller here; the child goes on and leaves
    // through _exit.
    if (m_Pid != 0) return;
    ::close(fds[0]);
    g_ChildWrite = fds[1];
    const int code = body();
    std::fflush(nullptr);
    ::_exit(code);
  };
  if (around) around(fork);
  else fork();
  ::close(fds[1]);
  // Also true when around never called its fork.
  if (m_Pid < 0) {
    ::close(fds[0]);
    return;
  }
  // With the parent's write end closed, the child's closing shows as end of file instead of a wait
  // until the timeout.
  m_Read = fds[0];
}

ChildRun::~ChildRun() {
  // Ended reaps a child that has finished; one still running is killed and waited for, so no
  // zombie stays.
  if (m_Pid > 0 && !Ended()) {
    Kill();
    Wait();
  }
  if (m_Read >= 0) ::close(m_Read);
}

void ChildRun::Say(const std::string& line) {
  if (g_ChildWrite < 0) return;
  std::string text = line;
  // The newline is the separator: "a\nb" sent as it is would arrive as two lines.
  for (char& c : text)
    if (c == '\n') c = ' ';
  text += '\n';
  WriteAll(g_ChildWrite, text.data(), text.size());
}

bool ChildRun::NextLine(std::string& line, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (true) {
    // Buffered lines come first, even after the pipe has closed. After "one\ntwo" the call returns
    // "one", and "two" waits for its newline.
    const size_t newline = m_Buffer.find('\n');
    if (newline != std::string::npos) {
      line = m_Buffer.substr(0, newline);
      m_Buffer.erase(0, newline + 1);
      return true;
    }
    if (m_Read < 0) return false;
    // Counted anew each pass, so interruptions and partial lines don't lengthen the wait. With ms
    // 0 the pipe is not read at all.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{m_Read, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char chunk[4096];
    const ssize_t n = ::read(m_Read, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(m_Read);
      m_Read = -1;
      continue;
    }
    m_Buffer.append(chunk, static_cast<size_t>(n));
  }
}

void ChildRun::Kill() {
  // Once reaped, the number may belong to another process.
  if (m_Pid > 0 && !m_Reaped) ::kill(m_Pid, SIGKILL);
}

bool ChildRun::Ended() {
  if (m_Pid <= 0 || m_Reaped) return true;
  int status = 0;
  if (::waitpid(m_Pid, &status, WNOHANG) != m_Pid) return false;
  m_Reaped = true;
  m_Status = status;
  return true;
}

int ChildRun::Wait() {
  if (m_Pid <= 0) return -1;
  if (!m_Reaped) {
    int status = 0;
    while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_Reaped = true;
    m_Status = status;
  }
  // Exit code 3 gives 3; death by SIGKILL gives -9.
  if (WIFEXITED(m_Status)) return WEXITSTATUS(m_Status);
  if (WIFSIGNALED(m_Status)) return -WTERMSIG(m_Status);
  return -1;
}

bool ReadProcessFigures(pid_t pid, ProcessFigures& figures) {
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream stat(base + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  // The fields after the command's closing parenthesis: state is field 3,
  // utime 14, stime 15, rss 24 (in pages).
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return false;
  // The command may itself hold spaces and parentheses, hence the last one; + 2 skips it and the
  // space.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  uint64_t utime = 0, stime = 0, rss = 0;
  for (int i = 3; i <= 24 && fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
    if (i == 24) rss = std::stoull(field);
  }
  const long tick = ::sysconf(_SC_CLK_TCK);
  // Multiplied before dividing to keep part seconds: 250 ticks at 100 a second are 2500 ms.
  figures.processorMs = tick > 0 ? (utime + stime) * 1000 / static_cast<uint64_t>(tick) : 0;
  figures.residentBytes = rss * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
  return true;
}

uint64_t OwnProcessorMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return static_cast<uint64_t>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

uint64_t LiveHeapBytes() {
#ifdef ORVANE_TEST_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = ::mallinfo2();
  // Large blocks that malloc maps separately are counted in hblkhd, not in uordblks.
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace TestSupport
