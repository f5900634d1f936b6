// The message report: every error, warning and notice of the program goes
// through LogMessage to one replaceable hook.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "client/foundation/base/programstate.h"

namespace Game {

// The hook is the program's (Program().ReportHook): null until the start-up
// installs it, and a report then only beeps.

constexpr int kReportBufferSize = 1024;

// printf-style; beeps for texts that begin with "ERROR" or "WARNING" in any case.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line for the program's log (standard error) only: details such as the
// trace of a message that could not be read, which mean nothing to the player.
void LogDetail(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Calls the report hook on the user-interface thread; a text that is being shown
// already (its box is still open: the box's own event loop runs the code that
// reports again) is not shown a second time. On any other thread the text is
// queued for the user-interface thread and 0 is returned at once: the caller may
// hold a lock the user-interface thread is waiting for. A text already waiting
// is not queued again but counted, and at most kMaxQueuedReports texts wait;
// the ones after that are only counted.
int CallReportHook(const char* text);
constexpr size_t kMaxQueuedReports = 20;

// True when the text starts a report that beeps.
bool IsBeepingReport(const char* text);

// The thread that owns the report dialogs: by default the first thread that
// reports or calls this; the start-up calls it from main.
void SetReportUiThread();
bool IsReportUiThread();

// Shows the reports queued by other threads through the report hook, oldest first,
// a repeated one with " (N times)" added, and then, when any were left out,
// "Warning N more reports were left out"; called by the user-interface thread
// when it is idle. Returns how many it showed.
int DeliverQueuedReports();
int QueuedReportCount();

// Called (on the reporting thread) after a report is queued, so the user
// interface can wake up and deliver it; must not block.
void SetReportQueuedNotifier(std::function<void()> notifier);

// A hook for a program without windows: the line goes to standard error.
int StderrReportHook(const char* text);

// Ends the program with the exit code, after the reason has been reported:
// the program start installs the hook, which leaves the event loop. From the
// call on ProgramEnding() answers true, so that nothing more is loaded,
// connected or written meanwhile. Without a hook (Program().EndProgramHook)
// only that mark is set.
void EndProgram(int code);
bool ProgramEnding();
int ProgramEndCode();
// Clears the mark (a new run of the program start).
void ResetProgramEnding();

// Windows RECT layout: left, top, right, bottom.
struct TRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  bool operator==(const TRect&) const = default;
};

void OffsetRectangle(TRect& rect, int32_t dx, int32_t dy);
void InflateRectangle(TRect& rect, int32_t dx, int32_t dy);

}  // namespace Game
