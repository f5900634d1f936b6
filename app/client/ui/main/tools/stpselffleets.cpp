/*
 * Defines a dialog's global pointer, null until set, and its constructor.
 */
#include "client/ui/main/tools/stpselffleets.h"

namespace Game {

TDlgSelfFleets* DlgSelfFleets = nullptr;

TDlgSelfFleets::TDlgSelfFleets(QWidget* owner) : QDialog(owner) { setObjectName("DlgSelfFleets"); }

}  // namespace Game
