/*
 * Defines a dialog that sets just its name, and a global pointer.
 */
#include "client/ui/main/stpfsmove.h"

namespace Game {

TDlgFSMove* DlgFSMove = nullptr;

TDlgFSMove::TDlgFSMove(QWidget* owner) : QDialog(owner) { setObjectName("DlgFSMove"); }

}  // namespace Game
