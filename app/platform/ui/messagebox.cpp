/*
 * Sends each box through one function, which answers at once while boxes are refused and otherwise
 * holds a modal scope around the box's own event loop. The bracket is a borrowed pointer, so
 * whoever installs it must take it back before it dies. Scopes can nest, as each keeps the mark it
 * found.
 */
#include "platform/ui/messagebox.h"

#include <QWidget>

namespace Platform {

namespace {

TModalBracket* g_Bracket = nullptr;
// A count rather than a flag, so boxes stay refused until the last TRefuseBoxes is gone.
int g_Refusals = 0;

}  // namespace

TModalBracket* ModalBracket() { return g_Bracket; }

void SetModalBracket(TModalBracket* bracket) { g_Bracket = bracket; }

TModalScope::TModalScope() {
  if (g_Bracket != nullptr) m_Saved = g_Bracket->Enter();
}

// The bracket may have been taken away while the box ran its loop, hence a null check of its own.
TModalScope::~TModalScope() {
  if (g_Bracket != nullptr) g_Bracket->Leave(m_Saved);
}

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title,
                                           const QString& text, QMessageBox::StandardButtons buttons) {
  const QMessageBox::StandardButton none =
      (buttons & QMessageBox::Cancel) ? QMessageBox::Cancel : QMessageBox::NoButton;
  if (g_Refusals > 0) return none;
  QMessageBox box(icon, title, text, buttons, owner);
  box.setTextFormat(Qt::PlainText);
  const TModalScope modal;
  const int result = box.exec();
  // Closed without one of its buttons (rejected from outside, or by Escape
  // where no button answers it): the answer that changes nothing.
  const auto answer = static_cast<QMessageBox::StandardButton>(result);
  if (answer != QMessageBox::NoButton && (buttons & answer)) return answer;
  return none;
}

bool AskOkCancel(QWidget* owner, const QString& title, const QString& text) {
  return ShowMessageBox(owner, QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel) ==
         QMessageBox::Ok;
}

void TellPlayer(QWidget* owner, const QString& title, const QString& text, QMessageBox::Icon icon) {
  ShowMessageBox(owner, icon, title, text, QMessageBox::Ok);
}

TRefuseBoxes::TRefuseBoxes() { ++g_Refusals; }
TRefuseBoxes::~TRefuseBoxes() { --g_Refusals; }
bool BoxesRefused() { return g_Refusals > 0; }

}  // namespace Platform
