/*
 * Formats each report into a stack buffer and passes it to an atomically replaceable hook, or to
 * standard error while none is set.
 */
#include "platform/kernel/report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace Platform {

namespace {
std::atomic<ReportHook> reportHook{nullptr};
}  // namespace

void SetReportHook(ReportHook hook) { reportHook.store(hook); }

void Report(const char* format, ...) {
  char buffer[kReportBufferSize];
  va_list args;
  va_start(args, format);
  buffer[0] = '\0';
  if (format != nullptr) std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // Read once, so a concurrent SetReportHook cannot turn it null between test and call.
  ReportHook hook = reportHook.load();
  if (hook != nullptr) {
    hook(buffer);
  } else {
    std::fprintf(stderr, "%s\n", buffer);
  }
}

}  // namespace Platform
