// The platform layer's own report path. Platform code cannot call the client's
// message report (platform is the lowest layer), so it formats its errors here
// and hands each line to one hook that the client connects to its report.
#pragma once

namespace Platform {

using ReportHook = void (*)(const char* text);

// Sets the hook every report goes to; null restores the default, which writes
// the line to standard error.
void SetReportHook(ReportHook hook);

constexpr int kReportBufferSize = 1024;

// printf-style; the text is cut to kReportBufferSize - 1 bytes.
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Platform
