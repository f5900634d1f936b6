/*
 * Defines the dialog's constructor and its global pointer, initially null.
 */
#include "client/ui/main/tools/stppath.h"

namespace Game {

TDlgPath* DlgPath = nullptr;

TDlgPath::TDlgPath(QWidget* owner) : QDialog(owner) { setObjectName("DlgPath"); }

}  // namespace Game
