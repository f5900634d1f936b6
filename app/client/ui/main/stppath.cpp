/*
 * Provides a plain named dialog and a global pointer starting as null.
 */
#include "client/ui/main/stppath.h"

namespace Game {

TDlgPath* DlgPath = nullptr;

TDlgPath::TDlgPath(QWidget* owner) : QDialog(owner) { setObjectName("DlgPath"); }

}  // namespace Game
