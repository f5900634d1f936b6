/*
 * Defines a dialog's global pointer, null until set, and its constructor.
 */
#include "client/ui/main/tools/stpfrace.h"

namespace Game {

TDlgFRace* DlgFRace = nullptr;

TDlgFRace::TDlgFRace(QWidget* owner) : QDialog(owner) { setObjectName("DlgFRace"); }

}  // namespace Game
