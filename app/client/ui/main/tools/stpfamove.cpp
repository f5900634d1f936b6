/*
 * Defines the dialog's constructor and its global pointer, initially null.
 */
#include "client/ui/main/tools/stpfamove.h"

namespace Game {

TDlgFAMove* DlgFAMove = nullptr;

TDlgFAMove::TDlgFAMove(QWidget* owner) : QDialog(owner) { setObjectName("DlgFAMove"); }

}  // namespace Game
