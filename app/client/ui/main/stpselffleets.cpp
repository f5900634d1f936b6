/*
 * Defines a bare dialog and the global pointer to it, initially null.
 */
#include "client/ui/main/stpselffleets.h"

namespace Game {

TDlgSelfFleets* DlgSelfFleets = nullptr;

TDlgSelfFleets::TDlgSelfFleets(QWidget* owner) : QDialog(owner) { setObjectName("DlgSelfFleets"); }

}  // namespace Game
