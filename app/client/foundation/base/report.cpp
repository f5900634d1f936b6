/*
 * Formats reports and brings them to the program's report hook on one thread. LogMessage formats
 * and beeps, then CallReportHook either shows the text at once or, on another thread, queues it
 * under a mutex and wakes the user interface through the notifier. DeliverQueuedReports later
 * empties that queue on the user-interface thread. The end-of-program mark is kept here as well,
 * in atomics that any thread may read, next to two small rectangle helpers.
 */
#include "client/foundation/base/report.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/text/codepage.h"

namespace Game {

namespace {

std::atomic<bool> g_Ending{false};
std::atomic<int> g_EndCode{0};
// The texts whose boxes are open now, innermost last (user-interface thread).
std::vector<std::string>& Showing() {
  // A local static is built at first use, so a report made during static initialisation already
  // finds it.
  static std::vector<std::string> texts;
  return texts;
}

// Its own small lock: a reporting thread may hold any of the process-wide
// sections, so the queue must not take one of them.
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
// A queued text and how many times it was reported while it waited.
struct TQueued {
  std::string text;
  int times;
};
std::deque<TQueued>& Queue() {
  static std::deque<TQueued> q;
  return q;
}
// Reports that found the queue full, shown as one line after the rest.
int leftOut = 0;
std::function<void()>& Notifier() {
  static std::function<void()> n;
  return n;
}

std::mutex uiThreadMutex;
bool uiThreadSet = false;
std::thread::id uiThread;

bool StartsWithNoCase(const char* text, const char* word) {
  for (; *word; ++word, ++text) {
    if (!*text) return false;
    // Only the text is folded to upper case, so word must be given in capitals.
    if (Platform::ToUpperChar(*text) != *word) return false;
  }
  return true;
}

// Shows a text through the hook unless a box of the same text is open.
int ShowReport(const char* text) {
  std::vector<std::string>& showing = Showing();
  if (std::find(showing.begin(), showing.end(), text) != showing.end()) return 0;
  showing.emplace_back(text);
  // Boxes nest, so the last entry is this call's own when the hook returns; the destructor removes
  // it on an exception too.
  struct TDone {
    std::vector<std::string>& showing;
    ~TDone() { showing.pop_back(); }
  } done{showing};
  const TProgramState* program = InstalledProgram();
  return program != nullptr && program->ReportHook != nullptr ? program->ReportHook(text) : 0;
}

}  // namespace

void SetReportUiThread() {
  std::lock_guard<std::mutex> lock(uiThreadMutex);
  uiThread = std::this_thread::get_id();
  uiThreadSet = true;
}

bool IsReportUiThread() {
  std::lock_guard<std::mutex> lock(uiThreadMutex);
  // Unless the start-up has named the thread, the first caller claims the role for good.
  if (!uiThreadSet) {
    uiThread = std::this_thread::get_id();
    uiThreadSet = true;
  }
  return uiThread == std::this_thread::get_id();
}

bool IsBeepingReport(const char* text) {
  return text && (StartsWithNoCase(text, "ERROR") || StartsWithNoCase(text, "WARNING"));
}

void LogMessage(const char* format, ...) {
  char buffer[kReportBufferSize];
  va_list args;
  va_start(args, format);
  // A null format leaves this empty string; a longer text is cut to 1023 bytes and its NUL.
  buffer[0] = '\0';
  if (format != nullptr) std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The beep sounds on the reporting thread, before any queueing, so a repeated text beeps each
  // time.
  if (IsBeepingReport(buffer)) Platform::MessageBeep(0xFFFFFFFFu);
  CallReportHook(buffer);
}

void LogDetail(const char* format, ...) {
  char buffer[kReportBufferSize];
  va_list args;
  va_start(args, format);
  buffer[0] = '\0';
  if (format != nullptr) std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::fprintf(stderr, "%s\n", Platform::ToUtf8(buffer).c_str());
}

int CallReportHook(const char* text) {
  const TProgramState* program = InstalledProgram();
  // Without a hook the text is dropped here, not kept for a later one.
  if (program == nullptr || !program->ReportHook || !text) return 0;
  if (IsReportUiThread()) return ShowReport(text);
  std::function<void()> notifier;
  {
    // A network thread in trouble repeats itself: each text waits once, with a
    // count, and the player gets a bounded number of boxes.
    std::lock_guard<std::mutex> lock(QueueMutex());
    bool queued = false;
    for (TQueued& waiting : Queue()) {
      if (waiting.text == text) {
        ++waiting.times;
        queued = true;
        break;
      }
    }
    if (!queued) {
      // With 20 texts waiting, 5 further different ones leave the queue alone and raise leftOut to
      // 5.
      if (Queue().size() < kMaxQueuedReports) Queue().push_back({text, 1});
      else ++leftOut;
    }
    // Copied under the lock but called after it is released, so the notifier may itself ask for
    // QueuedReportCount.
    notifier = Notifier();
  }
  if (notifier) notifier();
  return 0;
}

int DeliverQueuedReports() {
  int shown = 0;
  // The lock is taken anew for each text and released before its box opens, so other threads can
  // go on reporting; what they add meanwhile is shown in this same call.
  for (;;) {
    std::string text;
    {
      std::lock_guard<std::mutex> lock(QueueMutex());
      if (!Queue().empty()) {
        const TQueued& first = Queue().front();
        text = first.text;
        if (first.times > 1) text += " (" + std::to_string(first.times) + " times)";
        // first refers into the queue, so its text and count must be used before this.
        Queue().pop_front();
      } else if (leftOut > 0) {
        text = "Warning " + std::to_string(leftOut) + " more reports were left out";
        leftOut = 0;
      } else {
        break;
      }
    }
    const TProgramState* program = InstalledProgram();
    if (program != nullptr && program->ReportHook) ShowReport(text.c_str());
    ++shown;
  }
  return shown;
}

int QueuedReportCount() {
  std::lock_guard<std::mutex> lock(QueueMutex());
  // The left-out line counts as one, however many reports it stands for.
  return static_cast<int>(Queue().size()) + (leftOut > 0 ? 1 : 0);
}

void SetReportQueuedNotifier(std::function<void()> notifier) {
  std::lock_guard<std::mutex> lock(QueueMutex());
  Notifier() = std::move(notifier);
}

int StderrReportHook(const char* text) {
  std::string line = Platform::ToUtf8(text ? text : "");
  std::fprintf(stderr, "%s\n", line.c_str());
  return 0;
}

void EndProgram(int code) {
  // The exchange lets a single caller through: after EndProgram(1), a call with 2 changes neither
  // the code nor runs the hook again.
  const bool first = !g_Ending.exchange(true);
  if (!first) return;
  g_EndCode = code;
  const TProgramState* program = InstalledProgram();
  if (program != nullptr && program->EndProgramHook) program->EndProgramHook(code);
}

bool ProgramEnding() { return g_Ending; }
int ProgramEndCode() { return g_EndCode; }

void ResetProgramEnding() {
  g_Ending = false;
  g_EndCode = 0;
}

void OffsetRectangle(TRect& rect, int32_t dx, int32_t dy) {
  rect.left += dx;
  rect.right += dx;
  rect.top += dy;
  rect.bottom += dy;
}

// Each side moves outward, so the width grows by twice dx: left 10 and right 20 with dx 2 become 8
// and 22. Negative amounts shrink it.
void InflateRectangle(TRect& rect, int32_t dx, int32_t dy) {
  rect.left -= dx;
  rect.top -= dy;
  rect.right += dx;
  rect.bottom += dy;
}

}  // namespace Game
