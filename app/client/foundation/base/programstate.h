// The program's part of the game state: the hooks by which the program start
// (or a test) connects the foundation to what sits above it, the few values
// of the run that the foundation's code shares, and the locks every thread
// shares. Its owner (the game object, a test's fresh game) installs it first
// and removes it last, so that it outlives every thread that takes its locks;
// the code, on every thread alike, reaches it through Program().
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "client/foundation/base/installedpart.h"
#include "client/foundation/base/thread.h"

namespace Game {

// Shows a report; the answer is the box's (0 when there is none).
using TReportHook = int (*)(const char* text);
// Leaves the program's running loops with the exit code.
using TEndProgramHook = void (*)(int code);
// Turns a clear secret into the store's text; false when it cannot.
using TProtectSecret = bool (*)(const std::string& clear, std::string& stored);
// Turns the store's text back into the secret; false when it is not one of its own.
using TUnprotectSecret = bool (*)(const std::string& stored, std::string& clear);
// A dialog of the start-up's load (the language choice, the repair of the files).
using TStartupDialogHook = void (*)();
// The cursor around the repair dialog: Remember before the dialog (the cursor
// in force then), Hourglass once it has closed.
enum class TStartupCursor : uint8_t { Remember, Hourglass };
using TStartupCursorHook = void (*)(TStartupCursor step);
// Called on a network thread each time a received block has been queued, so
// that the thread that works the queue off can take it up at once instead of
// at its next look; it must not block.
using TBlockArrivedHook = void (*)();

// The user's own secret store, the default of the secret hooks.
bool ProtectInUserStore(const std::string& clear, std::string& stored);
bool UnprotectInUserStore(const std::string& stored, std::string& clear);

struct TProgramState {
  // Null until the start-up installs it; a report then only beeps (report.h).
  TReportHook ReportHook = nullptr;
  // Null: EndProgram only marks the end (report.h).
  TEndProgramHook EndProgramHook = nullptr;
  // The store of the secrets the session keeps in its files; while one is
  // null no secret can be protected (secrets.h).
  TProtectSecret ProtectSecretHook = ProtectInUserStore;
  TUnprotectSecret UnprotectSecretHook = UnprotectInUserStore;
  // The start-up's dialogs and cursor; null shows nothing (startup.h).
  TStartupCursorHook StartupCursorHook = nullptr;
  TStartupDialogHook ChooseLanguageHook = nullptr;
  TStartupDialogHook RepairFilesHook = nullptr;
  // Null: no thread is told of a received block. Set and cleared by the
  // program start on the window thread while the network threads read it, so
  // atomic.
  std::atomic<TBlockArrivedHook> BlockArrivedHook{nullptr};
  // The Windows font character set of the language in use (1 the default
  // set); its code page is the one of every 8-bit text of this run.
  int32_t DefaultCharSet = 1;
  // The platform identifier the star-map painters read; 2 is a platform whose
  // drawing takes the full coordinate range.
  uint32_t PlatformId = 2;
  // The 9-byte table of the login's key exchange (loginkey.h), the built-in
  // one unless the start-up settings name another; read and written under
  // ClientLock.
  uint8_t LoginKeyTable[9] = {0x5A, 0xC3, 0x17, 0x8E, 0x64, 0xB9, 0x2D, 0xF0, 0x41};
  // The game session's drain counter: its update step counts the received
  // messages of one pass in it and ends the pass when it exceeds 100.
  int32_t DrainCounter = 0;

  // The sections the window thread, the network threads (the login
  // session's and the server list's queries) and the database save share.
  // Order, binding everywhere: ClientLock, then SendListLock, then
  // SendQueueLock; and ClientLock, then a received stream's file lock, then
  // StreamLock. Nothing is locked while StreamLock is held. Every thread that
  // takes one is joined before the part goes.
  TCriticalSection StreamLock;     // every received-message stream
  TCriticalSection SendQueueLock;  // every send-block queue
  TCriticalSection ClientLock;     // network clients' state; database save; daily roll
  TCriticalSection SendListLock;   // hand-over of outgoing blocks

  // Where it is installed (TSlot::TInstall) and found (Program()). Any
  // thread may read it: the report reaches it from any thread, while a
  // program start in a test installs and removes its game around them.
  using TSlot = TPartSlot<TProgramState, TSlotReaders::AnyThread>;
};

// The installed part; there is always one while the program runs (the game
// object installs it first thing), and asking without one is a fault.
TProgramState& Program();

// The installed part or null: for the report and the program's end, which
// may be reached before a game is installed or after it is gone, and then
// behave as without hooks.
TProgramState* InstalledProgram();

}  // namespace Game
