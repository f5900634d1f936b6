/*
 * Defines the dialog's constructor and its global pointer, initially null.
 */
#include "client/ui/main/tools/stpfsmove.h"

namespace Game {

TDlgFSMove* DlgFSMove = nullptr;

TDlgFSMove::TDlgFSMove(QWidget* owner) : QDialog(owner) { setObjectName("DlgFSMove"); }

}  // namespace Game
