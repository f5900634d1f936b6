#include "platform/kernel/report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace Platform {

namespace {
std::atomic<ReportHook> g_Hook{nullptr};
}

void SetReportHook(ReportHook hook) { g_Hook.store(hook); }

void Report(const char* format, ...) {
  const ReportHook hook = g_Hook.load();
  if (hook == nullptr || format == nullptr) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  hook(text);
}

}  // namespace Platform
