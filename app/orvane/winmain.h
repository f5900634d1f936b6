// The program start and shut-down: report hook, start-up settings, the
// long-lived model objects, the 26 windows in their fixed order, the event loop,
// and what is written to "STARTUP.INI" at the end.
#pragma once
#include <functional>

class QWidget;

namespace Game {

// Points where a test or the demo launcher can watch, drive or disturb a run;
// the client's own program passes none.
struct TStartupHooks {
  // The application object exists and the report hook is installed.
  std::function<void()> applicationCreated;
  // A window of the start-up order (1 to 26) has been created; may throw.
  std::function<void(int position, QWidget* window)> formCreated;
  // The event loop is running; called once from inside it.
  std::function<void()> running;
};

// Runs the client. Returns -1 when the start-up settings cannot be loaded (no
// window is created and nothing written), 1 after an end by an exception (which
// writes Crush = 1 and nothing else), 0 after a normal end (which writes the
// main window's placement), and the code asked for when the program was ended
// (EndProgram: -1 after a missing picture of the game's catalogue).
int WinMain(int argc, char** argv, const TStartupHooks* hooks = nullptr);

// The report hook of the running program: a modal message box with the caption
// of entry F00 of the Common labels, on the user-interface thread. Reports made
// on other threads are queued and shown from the event loop.
int ReportErrorHook(const char* text);

}  // namespace Game
