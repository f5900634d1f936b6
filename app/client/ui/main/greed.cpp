/*
 * Gives the dialog its object name; the global pointer starts null.
 */
#include "client/ui/main/greed.h"

namespace Game {

TDlgGreed* DlgGreed = nullptr;

TDlgGreed::TDlgGreed(QWidget* owner) : QDialog(owner) { setObjectName("DlgGreed"); }

}  // namespace Game
