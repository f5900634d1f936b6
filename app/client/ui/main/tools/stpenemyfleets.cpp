/*
 * Defines a dialog's global pointer, null until set, and its constructor.
 */
#include "client/ui/main/tools/stpenemyfleets.h"

namespace Game {

TDlgEnemyFleets* DlgEnemyFleets = nullptr;

TDlgEnemyFleets::TDlgEnemyFleets(QWidget* owner) : QDialog(owner) { setObjectName("DlgEnemyFleets"); }

}  // namespace Game
