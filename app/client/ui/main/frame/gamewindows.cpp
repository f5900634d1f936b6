/*
 * An application-wide event filter keeps the modal windows and pop-ups in the order they were
 * shown, and both close methods walk a copy of that list from its end. Until Install has run the
 * list stays empty and nothing is closed. A window closed here is marked with a property that
 * ClosedWithGame reads, and showing it again clears the mark.
 */
#include "client/ui/main/frame/gamewindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <algorithm>

namespace Game {

namespace {

// The window that opens the next game: it and what it opened stay.
constexpr char kServerList[] = "FServers";
constexpr char kClosedWithGame[] = "ClosedWithGame";

bool Noted(const QWidget* w) { return w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup); }

}  // namespace

TGameWindows::TGameWindows(QObject* owner) : QObject(owner) {}

TGameWindows::~TGameWindows() {
  if (m_Installed && qApp != nullptr) qApp->removeEventFilter(this);
}

void TGameWindows::Install() {
  if (m_Installed || qApp == nullptr) return;
  qApp->installEventFilter(this);
  m_Installed = true;
}

bool TGameWindows::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->isWindow()) {
      // Done on a show as well as a hide, so a window shown again moves to the end and never
      // stands in the list twice.
      Forget(w);
      if (type == QEvent::Show && Noted(w)) {
        w->setProperty(kClosedWithGame, false);
        m_Shown.emplace_back(w);
      }
    }
  }
  return false;
}

void TGameWindows::Forget(QWidget* window) {
  m_Shown.erase(std::remove_if(m_Shown.begin(), m_Shown.end(),
                               [window](const QPointer<QWidget>& p) { return p.isNull() || p.data() == window; }),
                m_Shown.end());
}

std::vector<QWidget*> TGameWindows::Shown() const {
  std::vector<QWidget*> shown;
  for (const QPointer<QWidget>& p : m_Shown)
    if (!p.isNull() && p->isVisible()) shown.push_back(p.data());
  return shown;
}

bool TGameWindows::ClosedWithGame(const QWidget* window) {
  return window != nullptr && window->property(kClosedWithGame).toBool();
}

int TGameWindows::CloseGameWindows() {
  const std::vector<QWidget*> shown = Shown();
  // With A, FServers and B shown, keepFrom becomes 1 and only A is closed; without the server list
  // it stays 3 and all three go.
  size_t keepFrom = shown.size();
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i]->objectName() == QLatin1String(kServerList)) {
      keepFrom = i;
      break;
    }
  int closed = 0;
  // Topmost first, so that each loop is told to end before the one below it.
  for (size_t i = keepFrom; i-- > 0;) {
    QPointer<QWidget> w = shown[i];
    if (w.isNull() || !w->isVisible()) continue;
    // Set before the close, since reject() runs the connected handlers at once and they may
    // already ask ClosedWithGame.
    w->setProperty(kClosedWithGame, true);
    if (auto* menu = qobject_cast<QMenu*>(w.data())) menu->close();
    else if (auto* dialog = qobject_cast<QDialog*>(w.data())) dialog->reject();
    else w->hide();
    // A window that would not go (it refused the close) is hidden all the same.
    if (!w.isNull() && w->isVisible()) w->hide();
    ++closed;
  }
  return closed;
}

int TGameWindows::CloseAll() {
  int closed = 0;
  // Closing one window can bring up another that this round's copy lacks; the limit of four rounds
  // keeps windows that go on reappearing from looping forever.
  for (int round = 0; round < 4; ++round) {
    const std::vector<QWidget*> shown = Shown();
    if (shown.empty()) break;
    for (size_t i = shown.size(); i-- > 0;) {
      QPointer<QWidget> w = shown[i];
      if (w.isNull() || !w->isVisible()) continue;
      w->setProperty(kClosedWithGame, true);
      if (auto* dialog = qobject_cast<QDialog*>(w.data())) dialog->reject();
      else w->close();
      if (!w.isNull() && w->isVisible()) w->hide();
      ++closed;
    }
  }
  return closed;
}

}  // namespace Game
