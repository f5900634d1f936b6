// Reports raised inside the platform layer (a missing control, a picture that
// does not load) go to one hook that the program connects to its own report
// path; the platform layer knows nothing of the client above it.
#pragma once

namespace Platform {

using ReportHook = void (*)(const char* text);

// A null hook drops reports (the default until the program connects one).
void SetReportHook(ReportHook hook);

// printf-style, formatted into 1024 bytes (longer texts are cut at 1023).
void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Platform
