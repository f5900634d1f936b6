#include "client/ui/main/frame/dockedwindow.h"

#include <QVBoxLayout>

namespace Game {

TDockedWindowFactory MailFormFactory = nullptr;
TDockedWindowFactory EventsFormFactory = nullptr;

TDockedWindow::TDockedWindow(QWidget* owner) : QWidget(owner) {}

void TDockedWindow::SetDockParent(QWidget* sheet) {
  if (!sheet) return;
  auto* layout = qobject_cast<QVBoxLayout*>(sheet->layout());
  if (!layout) {
    delete sheet->layout();
    layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  setParent(sheet);
  layout->addWidget(this);
  show();
}

}  // namespace Game
