/*
 * Places a docked window in an action page's sheet and forwards subscribed notices to it while the
 * command area shows.
 */
#include "client/ui/main/frame/dockedwindow.h"

#include <QVBoxLayout>

#include "client/ui/main/frame/mainservices.h"

namespace Game {

TDockedWindow::TDockedWindow(QWidget* owner) : QWidget(owner) {}

void TDockedWindow::SetDockParent(QWidget* sheet) {
  if (!sheet) return;
  auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
  if (!layout) {
    // A widget holds only one layout, so another kind must go first.
    delete sheet->layout();
    layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  setParent(sheet);
  layout->addWidget(this);
  // Changing the parent hides the widget, so it must be shown again.
  show();
}

void TDockedWindow::Subscribe(TMainServices* main, uint8_t kind, std::initializer_list<uint8_t> subKinds) {
  if (main == nullptr) return;
  // The subscriptions go with the main window's router, so `main` outlives every call.
  m_Notices.Add(&main->Notices(), kind, subKinds, [this, main, kind](uint8_t subKind, intptr_t value) {
    if (main->CommandAreaShown()) OnNotify(kind, subKind, value);
  });
}

}  // namespace Game
