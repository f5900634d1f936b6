/*
 * Defines a bare named dialog and its global pointer, initially null.
 */
#include "client/ui/main/stpenemyfleets.h"

namespace Game {

TDlgEnemyFleets* DlgEnemyFleets = nullptr;

TDlgEnemyFleets::TDlgEnemyFleets(QWidget* owner) : QDialog(owner) { setObjectName("DlgEnemyFleets"); }

}  // namespace Game
