#include "orvane/orderlyend.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdlib>
#include <utility>

namespace Game {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kEndSignalCount = static_cast<int>(sizeof kEndSignals / sizeof kEndSignals[0]);

// The pipe from the signal handler to the event loop; -1 while none is open.
int g_Pipe[2] = {-1, -1};
struct sigaction g_Former[kEndSignalCount];
bool g_Installed = false;
TOrderlyEnd* g_pEnd = nullptr;
// The main loop runs (a lost display may save only then).
bool g_LoopRunning = false;
bool g_AtExitRegistered = false;

void RestoreSignals() {
  if (!g_Installed) return;
  g_Installed = false;
  for (int i = 0; i < kEndSignalCount; ++i) ::sigaction(kEndSignals[i], &g_Former[i], nullptr);
}

}  // namespace

void TOrderlyEnd::OnSignal(int number) {
  // Only what a signal handler may do: one byte into the pipe.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  if (g_Pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t written = ::write(g_Pipe[1], &byte, 1);
  }
  errno = saved;
}

void TOrderlyEnd::AtExit() {
  if (g_pEnd == nullptr || !g_LoopRunning) return;
  g_LoopRunning = false;
  if (g_pEnd->m_SaveWithoutDisplay) g_pEnd->m_SaveWithoutDisplay();
}

TOrderlyEnd::TOrderlyEnd(std::function<void()> close, std::function<void()> saveWithoutDisplay)
    : m_Close(std::move(close)), m_SaveWithoutDisplay(std::move(saveWithoutDisplay)) {
  g_pEnd = this;
  if (::pipe2(g_Pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    m_pNotifier = new QSocketNotifier(g_Pipe[0], QSocketNotifier::Read);
    QObject::connect(m_pNotifier, &QSocketNotifier::activated, [this] { TakeSignal(); });
    struct sigaction action = {};
    action.sa_handler = &TOrderlyEnd::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < kEndSignalCount; ++i) ::sigaction(kEndSignals[i], &action, &g_Former[i]);
    g_Installed = true;
  } else {
    g_Pipe[0] = g_Pipe[1] = -1;
  }
  // The session manager asks before a logout; the close saves everything.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    m_CommitData =
        QObject::connect(app, &QGuiApplication::commitDataRequest, app, [this](QSessionManager&) { RequestClose(); });
}

TOrderlyEnd::~TOrderlyEnd() {
  QObject::disconnect(m_CommitData);
  RestoreSignals();
  delete m_pNotifier;
  m_pNotifier = nullptr;
  for (int& end : g_Pipe) {
    if (end >= 0) ::close(end);
    end = -1;
  }
  g_LoopRunning = false;
  if (g_pEnd == this) g_pEnd = nullptr;
}

void TOrderlyEnd::LoopStarted() {
  // Registered once, as late as the first loop: the exit handlers run newest
  // first, so this one runs before what the libraries registered up to now
  // is torn down.
  if (!g_AtExitRegistered) g_AtExitRegistered = std::atexit(&TOrderlyEnd::AtExit) == 0;
  g_LoopRunning = true;
}

void TOrderlyEnd::LoopEnded() { g_LoopRunning = false; }

void TOrderlyEnd::TakeSignal() {
  unsigned char bytes[16];
  while (g_Pipe[0] >= 0 && ::read(g_Pipe[0], bytes, sizeof bytes) > 0) {
  }
  RequestClose();
}

void TOrderlyEnd::RequestClose() {
  if (m_CloseAsked) return;
  m_CloseAsked = true;
  // A second signal ends a close that hangs the way the signal always did.
  RestoreSignals();
  if (m_Close) m_Close();
}

}  // namespace Game
