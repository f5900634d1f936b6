/*
 * Carries model notifications to the main window and on to the other top-level windows. The
 * constructor registers two deliveries, one that sends at once and one that queues; both wrap the
 * parameter and value in a TNotifyEvent, which event() handles itself before forwarding copies.
 * FMain links the two sides, so the destructor withdraws the deliveries before clearing it.
 */
#include "client/ui/main/main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "client/foundation/base/notify.h"
#include "client/foundation/config/settings.h"
#include "platform/ui/skin.h"

namespace Game {

TFMain* FMain = nullptr;
bool FormsCreated = false;

namespace {

void SendToMain(uint32_t param, TNotifyValue value) {
  if (!FMain) return;
  TNotifyEvent e(param, value);
  QCoreApplication::sendEvent(FMain, &e);
}

void PostToMain(uint32_t param, TNotifyValue value) {
  if (!FMain) return;
  // The event queue takes ownership of a posted event and deletes it after delivery, so this one
  // must be on the heap.
  QCoreApplication::postEvent(FMain, new TNotifyEvent(param, value));
}

}  // namespace

TFMain::TFMain(QWidget* owner) : QMainWindow(owner) {
  setObjectName("FMain");
  setWindowTitle(QApplication::applicationDisplayName());
  Platform::ApplySkin(SkinName.c_str(), HueOffset, Saturation);
  if (MainFormPlacement.IsMaximized) {
    setWindowState(Qt::WindowMaximized);
  } else {
    move(MainFormPlacement.Left, MainFormPlacement.Top);
    resize(MainFormPlacement.Width, MainFormPlacement.Height);
  }
  FMain = this;
  SetNotifyDelivery(SendToMain, PostToMain);
}

TFMain::~TFMain() {
  // If another main window has since taken over FMain, its deliveries must stay in place.
  if (FMain == this) {
    SetNotifyDelivery(nullptr, nullptr);
    FMain = nullptr;
  }
}

void TFMain::ReadPlacement(int32_t& isMaximized, int32_t& left, int32_t& top, int32_t& width,
                           int32_t& height) const {
  const Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
  isMaximized = (windowState() & notNormal) ? 1 : 0;
  left = x();
  top = y();
  width = this->width();
  height = this->height();
}

bool TFMain::event(QEvent* e) {
  if (e->type() == TNotifyEvent::Type) {
    if (!FormsCreated) return QMainWindow::event(e);
    const auto& n = static_cast<const TNotifyEvent&>(*e);
    OnNotify(n.Kind(), n.SubKind(), n.Value());
    ForwardNotify(n);
    return true;
  }
  return QMainWindow::event(e);
}

void TFMain::closeEvent(QCloseEvent* e) {
  QMainWindow::closeEvent(e);
  // Qt ends the loop by itself when the last visible window closes; quitting here ends it even
  // while others are open.
  if (e->isAccepted()) QCoreApplication::quit();
}

TWaitCursor::TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

TWaitCursor::~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }

void TFMain::OnNotify(uint8_t, uint8_t, TNotifyValue) {}

void TFMain::ForwardNotify(const TNotifyEvent& n) {
  // Every other window that exists, shown or hidden; a handler may close or
  // delete a window meanwhile, so each one is checked before it is sent to.
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this) windows.emplace_back(w);
  for (const QPointer<QWidget>& w : windows) {
    if (!w) continue;
    // A fresh event for each window keeps the accepted flag one handler leaves from reaching the
    // next.
    TNotifyEvent copy(n.Param(), n.Value());
    QCoreApplication::sendEvent(w.data(), &copy);
  }
}

}  // namespace Game
